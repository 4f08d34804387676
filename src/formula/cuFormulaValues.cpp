#include "cuFormulaValues.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>

#include "cuFormula.h"
#include "cuNumberText.h"
#include "cuText.h"

namespace nuvra {

namespace {

constexpr const char* cNotNumber = "Не удается преобразовать \"%s\" в число";
constexpr const char* cNotInteger = "Не удается преобразовать \"%s\" в целое число";
constexpr std::string_view cDivisionByZero = "Деление на ноль";
constexpr std::string_view cOverflow = "Переполнение при вычислении формулы";
constexpr std::string_view cTextTooLong = "Превышена длина текста в формуле (1000000 символов)";

// 2^63: doubles from here on do not fit a 64-bit integer.
constexpr double cInt64Bound = 9223372036854775808.0;
// Whole numbers below this are written in the general format as their plain digits.
constexpr double cPlainWholeBound = 1e15;

// A logical text: "ИСТИНА" 1, "ЛОЖЬ" 0 (exactly so written); false for any other text.
bool TryLogicalText(std::string_view AText, std::int64_t& AValue) {
  if (AText != cFaTrueText && AText != cFaFalseText) return false;
  AValue = AText == cFaTrueText ? 1 : 0;
  return true;
}

// A float in the system number format: the general form with the system's decimal separator ",".
std::string SystemNumberText(double AValue) {
  std::string text = FloatToStrGeneral(AValue);
  std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::int64_t IntegerFromText(const std::string& AText) {
  std::int64_t result = 0;
  if (TryLogicalText(AText, result) || TryStrToInt64(AText, result)) return result;
  throw EFormula(fmt::sprintf(cNotInteger, AText));
}

}  // namespace

std::string FaText(const TVariant& AValue) {
  switch (AValue.VarType()) {
    case TVarType::vtNull: return {};
    case TVarType::vtBoolean: return std::string(AValue.AsBoolean() ? cFaTrueText : cFaFalseText);
    case TVarType::vtInteger: return IntToStr(AValue.AsInteger());
    case TVarType::vtFloat:
    case TVarType::vtCurrency:
    case TVarType::vtDateTime: return FloatToStrGeneral(AValue.AsFloat());
    default: return AValue.AsString();  // a text; an array raises the conversion error
  }
}

double FaNumber(const TVariant& AValue) {
  switch (AValue.VarType()) {
    case TVarType::vtNull: return 0;
    case TVarType::vtBoolean: return AValue.AsBoolean() ? 1 : 0;
    case TVarType::vtString: {
      const std::string text = AValue.AsString();
      std::int64_t logical = 0;
      if (TryLogicalText(text, logical)) return double(logical);
      double result = 0;
      if (!TryStrToFloat(text, result)) RaiseFaNotNumber(text);
      return result;
    }
    default: return AValue.AsFloat();  // a number; an array raises the conversion error
  }
}

std::int64_t FaInteger(const TVariant& AValue) {
  switch (AValue.VarType()) {
    case TVarType::vtNull: return 0;
    case TVarType::vtBoolean: return AValue.AsBoolean() ? 1 : 0;
    case TVarType::vtInteger: return AValue.AsInteger();
    case TVarType::vtString: return IntegerFromText(AValue.AsString());
    case TVarType::vtArray: return AValue.AsInteger();  // raises the conversion error
    default: {
      const double number = AValue.AsFloat();
      // The text of a whole number that short is its digits: the same integer, read without writing it.
      if (number == std::trunc(number) && std::fabs(number) < cPlainWholeBound)
        return static_cast<std::int64_t>(number);
      return IntegerFromText(SystemNumberText(number));
    }
  }
}

bool FaLogical(const TVariant& AValue) { return FaNumber(AValue) != 0; }

double FaFiniteNumber(double AValue) {
  if (!std::isfinite(AValue)) throw EFormula(std::string(cOverflow));
  return AValue;
}

TVariant FaIntegerResult(double AValue) {
  if (!(AValue >= -cInt64Bound && AValue < cInt64Bound)) throw EFormula(std::string(cOverflow));
  return TVariant(static_cast<std::int64_t>(AValue));
}

TVariant FaTextResult(std::string AText) {
  // A UTF-8 text never has more UTF-16 code units than bytes, so most texts need no count.
  if (AText.size() > cFaMaxTextLength && Utf16Length(AText) > cFaMaxTextLength) RaiseFaTextTooLong();
  return TVariant(std::move(AText));
}

void RaiseFaTextTooLong() { throw EFormula(std::string(cTextTooLong)); }

void RaiseFaDivisionByZero() { throw EFormula(std::string(cDivisionByZero)); }

void RaiseFaNotNumber(std::string_view AText) { throw EFormula(fmt::sprintf(cNotNumber, AText)); }

}  // namespace nuvra
