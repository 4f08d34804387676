#pragma once
// An amount of money written in Russian words, as the formula function СУММАПРОПИСЬЮ and the amount macros
// write it.

#include <string>

namespace nuvra {

// The word forms of the unit and of its hundredth part, for 1, for 2-4 and for 5 or more ("рубль", "рубля",
// "рублей"). Without Unit1 no unit words are written at all.
struct TAmountWordForms {
  std::string Unit1, Unit2, Unit5;
  std::string Sub1, Sub2, Sub5;
};

// AAmount in words ("Сто двадцать три рубля 45 копеек"); AForceCents writes a zero fraction as "00". An
// amount of 10^12 or more gives "".
std::string AmountInWords(double AAmount, const TAmountWordForms& AForms, bool AForceCents);

}  // namespace nuvra
