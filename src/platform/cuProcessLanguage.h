#pragma once
// The process language: the languages the product knows, each with its Windows language identifier and
// three-letter abbreviation, and the language the process currently runs in.

#include <cstdint>
#include <span>
#include <string_view>

namespace nuvra {

// A Windows language identifier (1049 Russian, 1033 English, ...); 0 means none.
using TLanguageID = std::uint16_t;

inline constexpr TLanguageID cLanguageRussian = 1049;
inline constexpr TLanguageID cLanguageEnglish = 1033;

// One known language.
struct TLanguageInfo {
  TLanguageID LanguageID;
  std::string_view Abbreviation;  // three letters, upper case: "RUS", "ENU", ...
  std::string_view IsoCode;       // the two-letter code of locale names: "ru", "en", ...
};

// The languages the product knows; the first entry of each ISO code is its main language.
std::span<const TLanguageInfo> KnownLanguages();

// The language whose three-letter abbreviation is AAbbreviation (compared without Latin case); 0 when none.
TLanguageID LanguageByAbbreviation(std::string_view AAbbreviation);
// The three-letter abbreviation of ALanguage; empty for an unknown language.
std::string_view LanguageAbbreviation(TLanguageID ALanguage);

// The process language: initially taken from the environment's locale (LC_ALL, LC_MESSAGES, LANG, the first
// that is set), English when that names no known language. Changing it is seen by every thread.
TLanguageID ProcessLanguage();
void SetProcessLanguage(TLanguageID ALanguage);

}  // namespace nuvra
