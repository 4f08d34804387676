/*
 * Knows the product's languages from a fixed table and keeps the process language in one atomic
 * value. Lookups scan the table in order, so for an ISO code shared by several entries the first
 * entry is the one found. The first read or write of the process language sets its initial value
 * from the locale environment variables.
 */
#include "cuProcessLanguage.h"

#include <atomic>
#include <cstdlib>

namespace nuvra {

namespace {

// Entries are searched front to back. "en" therefore finds 1033 before 2057, and "pt" finds 2070
// before 1046.
constexpr TLanguageInfo cKnownLanguages[] = {
    {1049, "RUS", "ru"}, {1033, "ENU", "en"}, {2057, "ENG", "en"}, {1058, "UKR", "uk"}, {1059, "BEL", "be"},
    {1087, "KKZ", "kk"}, {1091, "UZB", "uz"}, {1088, "KYR", "ky"}, {1067, "HYE", "hy"}, {1079, "KAT", "ka"},
    {1068, "AZE", "az"}, {1064, "TAJ", "tg"}, {1090, "TUK", "tk"}, {1062, "LVI", "lv"}, {1063, "LTH", "lt"},
    {1061, "ETI", "et"}, {1031, "DEU", "de"}, {1036, "FRA", "fr"}, {3082, "ESN", "es"}, {1040, "ITA", "it"},
    {1045, "PLK", "pl"}, {1029, "CSY", "cs"}, {1026, "BGR", "bg"}, {1048, "ROM", "ro"}, {1055, "TRK", "tr"},
    {2070, "PTG", "pt"}, {1046, "PTB", "pt"}, {2052, "CHS", "zh"}, {1041, "JPN", "ja"}, {1042, "KOR", "ko"},
    {1037, "HEB", "he"}, {1025, "ARA", "ar"},
};

// Only ASCII letters change case, so abbreviations match without Latin case and any other byte
// must be equal.
char AsciiUpper(char ACh) { return (ACh >= 'a' && ACh <= 'z') ? static_cast<char>(ACh - 'a' + 'A') : ACh; }

bool SameAbbreviation(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (AsciiUpper(A[i]) != AsciiUpper(B[i])) return false;
  return true;
}

// The language of a locale name such as "ru_RU.UTF-8": its leading letters looked up by ISO code.
TLanguageID LanguageOfLocaleName(std::string_view ALocale) {
  // The code is the text before the first "_", "." or "@": "ru_RU.UTF-8" gives "ru", and "C" or
  // "POSIX" give themselves and match nothing. The comparison is case-sensitive.
  const std::string_view code = ALocale.substr(0, ALocale.find_first_of("_.@"));
  for (const auto& language : cKnownLanguages)
    if (language.IsoCode == code) return language.LanguageID;
  return 0;
}

TLanguageID LanguageOfEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const TLanguageID language = LanguageOfLocaleName(value);
    // Only the first variable that is set and not empty decides. When it names an unknown language
    // the result is English; the later variables are not consulted.
    return language != 0 ? language : cLanguageEnglish;
  }
  return cLanguageEnglish;
}

std::atomic<TLanguageID>& CurrentProcessLanguage() {
  // A function-local static is initialized once, on first use, even when several threads call at
  // the same moment. Being atomic, later loads and stores need no further locking.
  static std::atomic<TLanguageID> language{LanguageOfEnvironment()};
  return language;
}

}  // namespace

std::span<const TLanguageInfo> KnownLanguages() { return cKnownLanguages; }

// "rus", "Rus" and "RUS" all give 1049. Because lengths must match, a two-letter ISO code never
// matches here.
TLanguageID LanguageByAbbreviation(std::string_view AAbbreviation) {
  for (const auto& language : cKnownLanguages)
    if (SameAbbreviation(language.Abbreviation, AAbbreviation)) return language.LanguageID;
  return 0;
}

std::string_view LanguageAbbreviation(TLanguageID ALanguage) {
  for (const auto& language : cKnownLanguages)
    if (language.LanguageID == ALanguage) return language.Abbreviation;
  // An unknown identifier, 0 included, gives an empty view.
  return {};
}

TLanguageID ProcessLanguage() { return CurrentProcessLanguage().load(); }

void SetProcessLanguage(TLanguageID ALanguage) { CurrentProcessLanguage().store(ALanguage); }

}  // namespace nuvra
