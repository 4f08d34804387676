#pragma once
// Dates as the formula language writes and reads them: the formats of ТЕКСТ and the two forms of ДАТАЗНАЧ.

#include <string>
#include <string_view>

#include "cuDateTime.h"

namespace nuvra {

// AFormat with every "ГГГГ" replaced by the four-digit year, "ГГ" by its last two digits, "ММММ" by the full
// month name of the system language, "ММ" by the two-digit month, "М" by the month, "ДД" by the two-digit day
// and "Д" by the day; longer forms first, case-sensitive, a month name never read again. Everything else stays.
std::string FormatFormulaDate(TDateTime ADate, std::string_view AFormat);

// A date written "ГГГГ.ММ.ДД" or "ДД.ММ.ГГГГ" (tried in that order); false for any other text or an impossible
// date.
bool TryReadFormulaDate(std::string_view AText, TDateTime& ADate);

}  // namespace nuvra
