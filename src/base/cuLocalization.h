#pragma once
// Localized texts: user-facing messages kept as an English and a Russian text, and the process-wide
// TLocalization that decides which of the two is shown.

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "cuItfObject.h"
#include "cuProcessLanguage.h"

namespace nuvra {

// One message in the two languages of the product, kept as constant data.
struct TLocalizedText {
  std::string_view English;
  std::string_view Russian;
};

// Chooses the language of localized texts. Setting the active or the default language to a different value
// notifies the listeners with code cLanguageChangedNotify.
class TLocalization : public TItfObject {
 public:
  static constexpr std::intptr_t cLanguageChangedNotify = 1;

  TLanguageID ActiveLanguage() const { return FActiveLanguage; }
  void SetActiveLanguage(TLanguageID ALanguage);
  TLanguageID DefaultLanguage() const { return FDefaultLanguage; }
  void SetDefaultLanguage(TLanguageID ALanguage);
  const std::string& ApplicationOriginalTitle() const { return FApplicationOriginalTitle; }
  void SetApplicationOriginalTitle(std::string ATitle) { FApplicationOriginalTitle = std::move(ATitle); }

  // The active language, chosen first when none is: Russian by default, or the known language whose
  // three-letter abbreviation a command-line argument "Language=..." names.
  TLanguageID ChosenLanguage();

  // The text of APair in the chosen language (Russian for 1049, English otherwise); when that text is empty,
  // the text of the default language if that differs from the active one.
  std::string GetLocalizedText(const TLocalizedText& APair);

 private:
  std::atomic<TLanguageID> FDefaultLanguage{0};
  std::atomic<TLanguageID> FActiveLanguage{0};
  std::string FApplicationOriginalTitle;
};

// The one instance of the process.
TLocalization& Localization();

// The text of APair in the process's language.
std::string GetLocalizedText(const TLocalizedText& APair);
// AText with, for i = 1, 2, ... up to the number of arguments, the first "%i" replaced by the i-th argument.
// Inserted arguments are not searched again.
std::string ReplacePercentArguments(std::string_view AText, const std::vector<std::string>& AArgs);
// The text of APair in the process's language, formatted with AArgs.
std::string FormatLocalizedText(const TLocalizedText& APair, const std::vector<std::string>& AArgs);
// Raises Exception with the formatted localized text as its message.
[[noreturn]] void RaiseLocalizedText(const TLocalizedText& APair, const std::vector<std::string>& AArgs = {});

}  // namespace nuvra
