#pragma once
// The numeric field kinds: integer (with percent, colour and enumeration), float and currency.

#include <cstdint>
#include <functional>
#include <memory>

#include "cuCurrency.h"
#include "cuTypedColumns.h"
#include "unEnum.h"
#include "unNuvraNullableField.h"
#include "unRowValueCodes.h"

namespace nuvra {

class TNuvraStringField;

// 32-bit integers with a has-value flag. Knot form: decimal, empty when null.
class TNuvraCustomIntegerField
    : public TNuvraNullableValueField<TIntegerColumn, std::int32_t, std::equal_to<std::int32_t>, true> {
 public:
  using TNuvraNullableValueField::TNuvraNullableValueField;
  std::string FieldType() const override { return "Integer"; }
  int MinValue() const { return FMinValue; }
  int MaxValue() const { return FMaxValue; }
  void SetMinValue(int AValue) { FMinValue = AValue; }
  void SetMaxValue(int AValue) { FMaxValue = AValue; }
  // Clears for 0, else sets.
  void SetValueAutoClear(std::int32_t AValue);
  // Empty when null (unless dvoNoSkipEmpty); grouped in threes, plain with dvoNativeNumbers or foIntegerIsYear.
  std::string AsDisplayText(TNuvraDisplayValueOptions AOptions = {}) override;
  // 12-digit zero-padded; negative values "!" and (value + 2147483647) padded to 11 digits.
  std::string AsSortValue() override;

 protected:
  TNuvraAlignment DefaultAlignment() const override;
  TVariant ToVariant(std::int32_t AValue) const override { return TVariant(AValue); }
  std::int32_t FromVariant(const TVariant& AValue) const override;
  std::string KnotForm(std::int32_t AValue) const override;
  std::int32_t ParseKnotForm(std::string_view AText) const override;
  void WriteColumnBlock(TCodecWriter& AStream, const std::vector<std::int32_t>& AValues,
                        const TBooleanArray& ANulls) const override {
    WriteIntegerBlock(AStream, AValues, ANulls);
  }
  TNullableColumn<TIntegerArray> ReadColumnBlock(TCodecReader& AStream, std::size_t AMaxCount) const override {
    return ReadIntegerBlock(AStream, AMaxCount);
  }
  std::int32_t ReadRowValue(TCodecReader& AStream, std::uint8_t ACode) const override {
    return ReadRowInteger(AStream, ACode);
  }

 private:
  int FMinValue = 0;
  int FMaxValue = 0;
};

class TNuvraIntegerField : public TNuvraCustomIntegerField {
 public:
  using TNuvraCustomIntegerField::TNuvraCustomIntegerField;
  int SummaryKind() const override { return 1; }
};

// Percent values; the display text ends with "%".
class TNuvraPercentField final : public TNuvraCustomIntegerField {
 public:
  using TNuvraCustomIntegerField::TNuvraCustomIntegerField;
  std::string FieldType() const override { return "Percent"; }
  int SummaryKind() const override { return 1; }
  std::string AsDisplayText(TNuvraDisplayValueOptions AOptions = {}) override;
};

// A colour (red in the lowest byte) held as an integer.
class TNuvraColorField final : public TNuvraCustomIntegerField {
 public:
  using TNuvraCustomIntegerField::TNuvraCustomIntegerField;
  std::string FieldType() const override { return "Color"; }
  TColor ValueColor() { return Value(); }
  void SetValueColor(TColor AValue) { SetValue(AValue); }
};

// The id of an item of its own enumeration.
class TNuvraEnumField final : public TNuvraCustomIntegerField {
 public:
  using TNuvraCustomIntegerField::TNuvraCustomIntegerField;
  std::string FieldType() const override { return "Enum"; }
  TEnum& Enum() { return FEnum; }
  // The caption of the item with the value's id; the plain number when no item matches.
  std::string AsDisplayText(TNuvraDisplayValueOptions AOptions = {}) override;
  // A text that is not an integer is looked up among the captions; raises "Name "%s" not found in enum field".
  void SetAsOleVariant(const TVariant& AValue) override;
  TVariant GetAsFormulaValue() override { return TVariant(AsDisplayText()); }
  // Active when the field is active and the item's module test passes.
  bool ItemActive(const TEnumItem& AItem, const TModuleCodes& AEnabledModules) const;

 protected:
  TNuvraAlignment DefaultAlignment() const override { return TNuvraAlignment::taLeftJustify; }

 private:
  TEnum FEnum;
};

// Doubles with a has-value flag. Knot form: the general float text with ".", empty when null.
class TNuvraCustomFloatField : public TNuvraNullableValueField<TFloatColumn, double, std::equal_to<double>, true> {
 public:
  using TNuvraNullableValueField::TNuvraNullableValueField;
  std::string FieldType() const override { return "Float"; }
  int SummaryKind() const override { return 1; }
  std::string AsDisplayText(TNuvraDisplayValueOptions AOptions = {}) override;
  // The general text with "." and a 7-digit fraction, padded with zeros to 21 characters when shorter.
  std::string AsSortValue() override;

 protected:
  TNuvraAlignment DefaultAlignment() const override { return TNuvraAlignment::taRightJustify; }
  TVariant ToVariant(double AValue) const override { return TVariant(AValue); }
  double FromVariant(const TVariant& AValue) const override { return AValue.AsFloat(); }
  std::string KnotForm(double AValue) const override;
  double ParseKnotForm(std::string_view AText) const override;
  void WriteColumnBlock(TCodecWriter& AStream, const std::vector<double>& AValues,
                        const TBooleanArray& ANulls) const override {
    WriteFloatBlock(AStream, AValues, ANulls);
  }
  TNullableColumn<TFloatArray> ReadColumnBlock(TCodecReader& AStream, std::size_t AMaxCount) const override {
    return ReadFloatBlock(AStream, AMaxCount);
  }
  double ReadRowValue(TCodecReader& AStream, std::uint8_t ACode) const override { return ReadRowFloat(AStream, ACode); }
};

class TNuvraFloatField final : public TNuvraCustomFloatField {
 public:
  using TNuvraCustomFloatField::TNuvraCustomFloatField;
};

// Money with four decimals and a has-value flag. Knot form: the amount with "." (empty when null); reading
// rounds to the nearest ten-thousandth, halves to even.
class TNuvraCurrencyField final
    : public TNuvraNullableValueField<TCurrencyColumn, TCurrency, std::equal_to<TCurrency>, true> {
 public:
  using TNuvraNullableValueField::TNuvraNullableValueField;
  std::string FieldType() const override { return "Currency"; }
  int SummaryKind() const override { return 1; }
  // The field naming the currency of each record, or nullptr (then the application's currency text).
  TNuvraStringField* CurrencyNameField() const { return FCurrencyNameField; }
  void SetCurrencyNameField(TNuvraStringField* AField) { FCurrencyNameField = AField; }
  // Rounded to 2 decimals, grouped with U+00A0, "," as separator; cents shown always when the application
  // shows cents or with foForceShowCurrencyCents, otherwise only when not zero; then U+00A0 and the
  // currency text unless dvoEditControl or dvoMacroValue. dvoNativeNumbers: the rounded amount with ".".
  std::string AsDisplayText(TNuvraDisplayValueOptions AOptions = {}) override;
  // The amount with "." and no grouping, left-padded with zeros to 12 characters after any minus sign.
  std::string AsSortValue() override;

 protected:
  TNuvraAlignment DefaultAlignment() const override { return TNuvraAlignment::taRightJustify; }
  TVariant ToVariant(TCurrency AValue) const override { return TVariant(AValue); }
  TCurrency FromVariant(const TVariant& AValue) const override { return AValue.AsCurrency(); }
  std::string KnotForm(TCurrency AValue) const override { return CurrencyToStr(AValue); }
  TCurrency ParseKnotForm(std::string_view AText) const override;
  // Currency blocks carry the amounts as ten-thousandths.
  void WriteColumnBlock(TCodecWriter& AStream, const std::vector<TCurrency>& AValues,
                        const TBooleanArray& ANulls) const override;
  TNullableColumn<std::vector<TCurrency>> ReadColumnBlock(TCodecReader& AStream, std::size_t AMaxCount) const override;
  TCurrency ReadRowValue(TCodecReader& AStream, std::uint8_t ACode) const override {
    return ReadRowCurrency(AStream, ACode);
  }

 private:
  std::string CurrencyText();
  TNuvraStringField* FCurrencyNameField = nullptr;
};

// Zero-padded text of the decimal digits of AText after any minus sign, to AWidth characters in all.
std::string PadNumberText(std::string_view AText, std::size_t AWidth);

}  // namespace nuvra
