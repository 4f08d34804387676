/*
 * Text helpers for person data. They cover splitting a full name into last, first and patronymic
 * names, names with initials, and transliteration from Cyrillic through a table built once in both
 * cases. Further helpers split a passport number into series and number, shorten a passport kind,
 * give gender texts and the genitive of a director's post, and compute age in whole years.
 */
#include "unPersonTexts.h"

#include <array>
#include <utility>
#include <vector>

#include "cuText.h"

namespace nuvra {

namespace {

// Replaces every run of two spaces by one in a single left-to-right pass (three spaces leave two).
std::string HalveDoubleSpaces(std::string_view AText) {
  std::string result;
  result.reserve(AText.size());
  for (std::size_t i = 0; i < AText.size(); ++i) {
    result += AText[i];
    // Consuming the second space of a pair is what halves the runs.
    if (AText[i] == ' ' && i + 1 < AText.size() && AText[i + 1] == ' ') ++i;
  }
  return result;
}

// Cuts ARest at its first space: the text before it (the whole rest when there is none); the rest keeps
// what follows the space, trimmed.
std::string CutAtFirstSpace(std::string& ARest) {
  const std::size_t space = ARest.find(' ');
  std::string piece = ARest.substr(0, space);
  // The rest is trimmed, so leftover spaces do not yield empty pieces on later cuts.
  ARest = space == std::string::npos ? std::string() : Trim(std::string_view(ARest).substr(space + 1));
  return piece;
}

// Takes one UTF-16 unit, so a Cyrillic letter stays whole.
std::string FirstLetter(std::string_view AText) { return Utf16Left(AText, 1); }

// The lower-case letters of the transliteration table and their Latin texts.
constexpr std::array<std::pair<char16_t, std::string_view>, 33> cTranslit = {{
    {u'а', "a"},  {u'б', "b"}, {u'в', "v"}, {u'г', "g"},  {u'д', "d"},  {u'е', "e"},    {u'ё', "yo"},
    {u'ж', "zh"}, {u'з', "z"}, {u'и', "i"}, {u'й', "j"},  {u'к', "k"},  {u'л', "l"},    {u'м', "m"},
    {u'н', "n"},  {u'о', "o"}, {u'п', "p"}, {u'р', "r"},  {u'с', "s"},  {u'т', "t"},    {u'у', "u"},
    {u'ф', "f"},  {u'х', "h"}, {u'ц', "c"}, {u'ч', "ch"}, {u'ш', "sh"}, {u'щ', "shch"}, {u'ъ', ""},
    {u'ы', "y"},  {u'ь', ""},  {u'э', "e"}, {u'ю', "yu"}, {u'я', "ya"},
}};

// One letter of the table in both cases.
struct TTranslitLetter {
  char16_t Lower;
  char16_t Upper;
  std::string LowerLatin;
  std::string UpperLatin;
};

const std::vector<TTranslitLetter>& TranslitLetters() {
  static const std::vector<TTranslitLetter> letters = [] {
    std::vector<TTranslitLetter> result;
    for (const auto& [letter, latin] : cTranslit) {
      // The upper-case letter comes from round-tripping through UTF-8 upper-casing; each table
      // letter is one UTF-16 unit, so element 0 is it. For example, "ж" gives "Ж" with "ZH", so
      // "Жук" transliterates to "ZHuk".
      const char16_t upper = Utf8ToUtf16(UpperCase(Utf16ToUtf8(std::u16string(1, letter))))[0];
      result.push_back({letter, upper, std::string(latin), UpperCase(latin)});
    }
    return result;
  }();
  return letters;
}

// The Latin text of one UTF-16 character, or nothing when the table does not know it in either case.
const std::string* TranslitOf(char16_t ACharacter) {
  // A linear scan over 33 letters, trying lower case before upper case.
  for (const TTranslitLetter& letter : TranslitLetters()) {
    if (ACharacter == letter.Lower) return &letter.LowerLatin;
    if (ACharacter == letter.Upper) return &letter.UpperLatin;
  }
  return nullptr;
}

}  // namespace

TPersonName ExtractFIO(std::string_view AName) {
  // Only three words are kept. For example, "Иванов  Иван Иванович Оглы" gives "Иванов", "Иван"
  // and "Иванович"; "Оглы" is dropped.
  std::string rest = HalveDoubleSpaces(Trim(AName));
  TPersonName name;
  name.LastName = Trim(CutAtFirstSpace(rest));
  name.FirstName = Trim(CutAtFirstSpace(rest));
  name.PatroName = Trim(CutAtFirstSpace(rest));
  return name;
}

void ExtractFIO(std::string_view AName, std::string& ALastName, std::string& ANames) {
  std::string rest = HalveDoubleSpaces(Trim(AName));
  // Everything after the last name stays together, for example "Иван Иванович".
  ALastName = CutAtFirstSpace(rest);
  ANames = rest;
}

std::string NameWithInitials(const TPersonName& AName) {
  std::string result = AName.LastName;
  // For example, "Иванов", "Иван" and "Иванович" give "Иванов И.И."; no space is put between the
  // initials.
  if (!AName.FirstName.empty()) result += " " + FirstLetter(AName.FirstName) + ".";
  if (!AName.PatroName.empty()) result += FirstLetter(AName.PatroName) + ".";
  return result;
}

std::string Transliterate(std::string_view AText) {
  std::string result;
  for (const char16_t character : Utf8ToUtf16(AText)) {
    if (const std::string* latin = TranslitOf(character))
      result += *latin;
    else
      result += Utf16ToUtf8(std::u16string(1, character));
  }
  return result;
}

TPassportNumber ExtractPassportNumber(std::string_view APassportNumber) {
  const std::string value = Trim(APassportNumber);
  // The last space separates series from number. For example, "45 07 123456" gives series "45 07"
  // and number "123456"; without a space, the series is empty.
  const std::size_t space = value.rfind(' ');
  if (space == std::string::npos) return {std::string(), value};
  return {value.substr(0, space), value.substr(space + 1)};
}

std::string PassportKindShort(std::string_view APassportKind) {
  return APassportKind == "Паспорт гражданина Российской Федерации" ? std::string("Паспорт РФ")
                                                                    : std::string(APassportKind);
}

std::optional<TGenderTexts> GenderTexts(std::int64_t AGender) {
  // The codes 1 and 2 are those GenderByName returns; any other value gives nullopt.
  if (AGender == 1) return TGenderTexts{"М", "муж", "*", ""};
  if (AGender == 2) return TGenderTexts{"Ж", "жен", "", "*"};
  return std::nullopt;
}

std::optional<std::string> DirectorPostRP(std::string_view ADirectorPost) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> posts = {{
      {"Директор", "директора"},
      {"Генеральный директор", "генерального директора"},
      {"Руководитель", "руководителя"},
  }};
  for (const auto& [post, genitive] : posts)
    if (SameAsciiText(ADirectorPost, post)) return std::string(genitive);
  // Posts other than these three give nullopt.
  return std::nullopt;
}

std::int64_t AgeInYears(TDateTime ABirthday, TDateTime AOnDate) {
  // A year of 365.25 days in milliseconds. The integer division truncates to whole years.
  constexpr std::int64_t cMSecsPerAgeYear = MSecsPerDay * 36525 / 100;
  return MilliSecondsBetween(AOnDate, ABirthday) / cMSecsPerAgeYear;
}

}  // namespace nuvra
