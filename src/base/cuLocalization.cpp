/*
 * Looks up user-facing texts in the chosen language and fills their numbered "%i" placeholders.
 * The process has one TLocalization, created on first use. When no active language is set yet,
 * ChosenLanguage sets the default language to Russian and the active one from a "Language="
 * command-line argument, or Russian. GetLocalizedText takes the pair's text for the active
 * language and falls back to the default language when that text is empty. FormatLocalizedText and
 * RaiseLocalizedText then pass the result through ReplacePercentArguments.
 */
#include "cuLocalization.h"

#include <utility>

#include "cuCommandLine.h"
#include "cuException.h"
#include "cuText.h"

namespace nuvra {

namespace {

// Any language other than cLanguageRussian gets the English text.
std::string_view TextForLanguage(const TLocalizedText& APair, TLanguageID ALanguage) {
  return ALanguage == cLanguageRussian ? APair.Russian : APair.English;
}

// Strips one enclosing pair of double quotes, so Language="x" and Language=x name the same
// abbreviation; a single quote character is left as it is.
std::string_view WithoutSurroundingQuotes(std::string_view AValue) {
  const bool quoted = AValue.size() >= 2 && AValue.front() == '"' && AValue.back() == '"';
  return quoted ? AValue.substr(1, AValue.size() - 2) : AValue;
}

// The language named by a command-line argument "Language=<abbreviation>"; 0 when there is none.
TLanguageID LanguageFromCommandLine() {
  // Arguments are scanned from the first. The first one whose key is "Language" in any ASCII case
  // and whose abbreviation gives a nonzero language wins; an argument whose abbreviation gives 0
  // is skipped.
  for (int i = 1; i <= ParamCount(); ++i) {
    const std::string argument = ParamStr(i);
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) continue;
    const std::string_view key = std::string_view(argument).substr(0, equals);
    if (!SameAsciiText(key, "Language")) continue;
    const TLanguageID language =
        LanguageByAbbreviation(WithoutSurroundingQuotes(std::string_view(argument).substr(equals + 1)));
    if (language != 0) return language;
  }
  return 0;
}

}  // namespace

void TLocalization::SetActiveLanguage(TLanguageID ALanguage) {
  // exchange returns the previous value, so listeners are notified only on a real change; two
  // threads setting the same new value notify once.
  if (FActiveLanguage.exchange(ALanguage) != ALanguage) Notify(cLanguageChangedNotify, 0, 0);
}

void TLocalization::SetDefaultLanguage(TLanguageID ALanguage) {
  if (FDefaultLanguage.exchange(ALanguage) != ALanguage) Notify(cLanguageChangedNotify, 0, 0);
}

TLanguageID TLocalization::ChosenLanguage() {
  if (FActiveLanguage == 0) {
    // The default is set before the active language, so a first call can notify listeners twice,
    // once for each.
    SetDefaultLanguage(cLanguageRussian);
    const TLanguageID fromCommandLine = LanguageFromCommandLine();
    SetActiveLanguage(fromCommandLine != 0 ? fromCommandLine : cLanguageRussian);
  }
  return FActiveLanguage;
}

std::string TLocalization::GetLocalizedText(const TLocalizedText& APair) {
  const TLanguageID active = ChosenLanguage();
  std::string_view text = TextForLanguage(APair, active);
  const TLanguageID fallback = FDefaultLanguage;
  // For example, with English active, Russian as the default and an empty English text, the
  // Russian text is returned. With no default set, or the default equal to the active language,
  // the empty text is returned.
  if (text.empty() && fallback != 0 && fallback != active) text = TextForLanguage(APair, fallback);
  return std::string(text);
}

TLocalization& Localization() {
  static TLocalization localization;
  return localization;
}

std::string GetLocalizedText(const TLocalizedText& APair) { return Localization().GetLocalizedText(APair); }

// The template is split into pieces of its own text and inserted arguments; only its own pieces are
// searched, so an argument that holds "%2" stays as it is.
std::string ReplacePercentArguments(std::string_view AText, const std::vector<std::string>& AArgs) {
  struct TPiece {
    std::string Text;
    bool IsArgument;
  };
  std::vector<TPiece> pieces{{std::string(AText), false}};
  for (std::size_t i = 0; i < AArgs.size(); ++i) {
    const std::string marker = "%" + std::to_string(i + 1);
    // Each marker is searched only in the template's own pieces, and only its first occurrence is
    // replaced. For example, "%2-%1" with {"x", "y"} splits into "%2-", x, "" and then "", y, "-",
    // which gives "y-x".
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      if (pieces[p].IsArgument) continue;
      const std::size_t at = pieces[p].Text.find(marker);
      if (at == std::string::npos) continue;
      std::string after = pieces[p].Text.substr(at + marker.size());
      pieces[p].Text.resize(at);
      pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(p) + 1,
                    {TPiece{AArgs[i], true}, TPiece{std::move(after), false}});
      break;
    }
  }
  std::string result;
  for (const TPiece& piece : pieces) result += piece.Text;
  return result;
}

std::string FormatLocalizedText(const TLocalizedText& APair, const std::vector<std::string>& AArgs) {
  return ReplacePercentArguments(GetLocalizedText(APair), AArgs);
}

void RaiseLocalizedText(const TLocalizedText& APair, const std::vector<std::string>& AArgs) {
  throw Exception(FormatLocalizedText(APair, AArgs));
}

}  // namespace nuvra
