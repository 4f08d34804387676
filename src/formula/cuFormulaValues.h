#pragma once
// The values of formula evaluation and their conversions. A value is a TVariant of one of four kinds: empty
// (null), logical (Boolean), number (a float, or an integer where a function gives whole numbers) and text.
// A date is a number of days since 30 December 1899 with the time of day as the fraction.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cuVariant.h"

namespace nuvra {

inline constexpr std::string_view cFaTrueText = "ИСТИНА";
inline constexpr std::string_view cFaFalseText = "ЛОЖЬ";
// The longest text, in UTF-16 code units, that a formula may make.
inline constexpr std::size_t cFaMaxTextLength = 1000000;

// Empty "", logical "ИСТИНА"/"ЛОЖЬ", a number its shortest form of at most 15 significant digits with "."
// (exponent form from 1E15 and below 1E-4), a text itself.
std::string FaText(const TVariant& AValue);
// Empty 0, logical 1/0, a number itself, "ИСТИНА" 1, "ЛОЖЬ" 0, another text read as a decimal number with ".";
// a text that does not read raises EFormula.
double FaNumber(const TVariant& AValue);
// Empty 0, logical 1/0, an integer itself; any other value is read from its text in the system number format
// ("ИСТИНА" 1, "ЛОЖЬ" 0, else a whole number), failing with EFormula.
std::int64_t FaInteger(const TVariant& AValue);
// The number of the value is not 0.
bool FaLogical(const TVariant& AValue);

// AValue when it is finite; an overflow (infinity or NaN) raises EFormula.
double FaFiniteNumber(double AValue);
// A whole-valued number as an integer result; one outside the 64-bit range raises EFormula.
TVariant FaIntegerResult(double AValue);
// AText as a text result; one longer than cFaMaxTextLength raises EFormula.
TVariant FaTextResult(std::string AText);
// Raises EFormula: a text would be longer than cFaMaxTextLength.
[[noreturn]] void RaiseFaTextTooLong();

[[noreturn]] void RaiseFaDivisionByZero();
// Raises EFormula "Не удается преобразовать "<text>" в число".
[[noreturn]] void RaiseFaNotNumber(std::string_view AText);

}  // namespace nuvra
