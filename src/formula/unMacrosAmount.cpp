/*
 * Writes a currency amount in words for macros. The session's currency string picks the unit
 * words: "₽" or "р." gets the ruble and kopeck forms, and any other string is used as every unit
 * form with no cents words. The settings can suppress the currency name or force empty cents.
 */
#include "unMacrosAmount.h"

#include <string_view>

#include "cuAmountInWords.h"
#include "unApplicationSession.h"

namespace nuvra {

namespace {

TAmountWordForms CurrencyWordForms(std::string_view ACurrencyString) {
  if (ACurrencyString == "₽" || ACurrencyString == "р.")
    return {"рубль", "рубля", "рублей", "копейка", "копейки", "копеек"};
  const std::string unit(ACurrencyString);
  return {unit, unit, unit, {}, {}, {}};
}

}  // namespace

std::string MacroAmountInWords(double AAmount, const TMacroAmountSettings& ASettings) {
  TAmountWordForms forms;
  if (!ASettings.PrintCurrTextNoCurrName) {
    // Without a session the currency string is empty, which gives empty unit words.
    const TApplicationSession* session = ApplicationSession();
    forms = CurrencyWordForms(session != nullptr ? session->CurrencyString() : std::string());
  }
  return AmountInWords(AAmount, forms, ASettings.PrintCurrTextForceEmptyCents);
}

}  // namespace nuvra
