#pragma once
// Numbers to and from text. Stored and transported forms (knots, transactions, queries) use "." as the
// decimal separator and no grouping; display forms use "," and group the integer part in threes with a
// no-break space (U+00A0), whatever the language.

#include <cstdint>
#include <string>
#include <string_view>

namespace nuvra {

// The no-break space (U+00A0) that groups thousands in display texts, in UTF-8.
inline constexpr std::string_view NoBreakSpace = "\xC2\xA0";

// --- Integers --------------------------------------------------------------------------------------------
std::string IntToStr(std::int64_t AValue);
// Strict decimal: an optional sign and at least one digit, nothing else (no blanks). False on overflow.
bool TryStrToInt(std::string_view AText, int& AValue);
bool TryStrToInt64(std::string_view AText, std::int64_t& AValue);
// As above; a text that does not convert raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(std::string_view AText);
std::int64_t StrToInt64(std::string_view AText);
int StrToIntDef(std::string_view AText, int ADefault);
std::int64_t StrToInt64Def(std::string_view AText, std::int64_t ADefault);

// --- Floats ----------------------------------------------------------------------------------------------
// The general format: the shortest text with at most 15 significant digits that reads back to the value
// rounded to 15 digits, "." as separator, exponent form ("1E20", "1.5E-5", "-2.5E15") when the decimal
// exponent is below -4 or at least 15. Infinities and NaN give "INF", "-INF" and "NAN".
std::string FloatToStrGeneral(double AValue);
// Strict: optional sign, digits with an optional "." fraction (".5" and "5." are accepted), an optional
// exponent "e"/"E" with optional sign and digits; no blanks, no grouping, no infinities or NaN. False when
// the text does not convert or the value is out of the double range.
bool TryStrToFloat(std::string_view AText, double& AValue);
// As above; a text that does not convert raises EConvertError "'<text>' is not a valid floating point value".
double StrToFloat(std::string_view AText);
double StrToFloatDef(std::string_view AText, double ADefault);

// --- Display forms ---------------------------------------------------------------------------------------
// AText made of an optional "-" and decimal digits, grouped in threes from the right with U+00A0.
std::string GroupThousands(std::string_view ADigits);
// An integer for display: "-1 234 567" with U+00A0 between the groups.
std::string IntToDisplayText(std::int64_t AValue);
// A float for display: the general format with "," as separator and the integer part grouped; the
// exponent form is left ungrouped.
std::string FloatToDisplayText(double AValue);
// A float with exactly ADecimals decimals (halves away from zero) in display form ("1 234,50").
std::string FloatToFixedDisplayText(double AValue, int ADecimals);

}  // namespace nuvra
