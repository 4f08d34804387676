#pragma once
// The amount in words that currency macros with moCurrToText show.

#include <string>

namespace nuvra {

// The general settings of amounts in words: no unit words at all, and "00" written for a zero fraction.
struct TMacroAmountSettings {
  bool PrintCurrTextNoCurrName = false;
  bool PrintCurrTextForceEmptyCents = false;
};

// AAmount in words with the unit of the application's currency text: roubles and kopecks for "₽" and "р.",
// otherwise the currency text itself as the unit and no fraction words.
std::string MacroAmountInWords(double AAmount, const TMacroAmountSettings& ASettings);

}  // namespace nuvra
