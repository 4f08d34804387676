#pragma once
// The numbers of identity documents as a request gives them: written the one way the records keep them,
// and the kind of document a kept number shows.

#include <optional>
#include <string>
#include <string_view>

namespace nuvra {

// "№" and the first "Номер" (any case) become spaces, runs of spaces become one space, the text is trimmed; a leading
// "1-КВ" or "1КВ" (Latin or Cyrillic letters) becomes "IКВ". A birth certificate written with a Latin "I" series of
// three characters and a six-character number becomes that series, its Latin look-alike letters made Cyrillic and its
// "-" and "свидетельство" dropped, followed by the number: "I-КВ № 123456" gives "IКВ123456". Any other number is left
// as the first steps made it.
std::string NormalizeDocumentNumber(std::string_view ANumber);

// "Паспорт гражданина Российской Федерации" for ten digits (blanks aside); "Свидетельство о рождении" for a
// text beginning with "I" whose first space is its fourth character and whose rest is an integer; nothing
// for any other number.
std::optional<std::string> DocumentKindOfNumber(std::string_view ANumber);

}  // namespace nuvra
