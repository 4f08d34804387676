#pragma once
// The string-based field kinds: plain and memo texts, phones, comma-separated lists, table names, price
// lists and formulas. A string-based field is null when its text is empty.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cuStringColumns.h"
#include "unNuvraField.h"
#include "unNuvraFieldColumns.h"

namespace nuvra {

class TNuvraBooleanField;
class TFieldFormula;

// Normalises a text typed by a user by the options foUpperCase, foLowerCase, foTrimLeft, foTrimRight,
// foRemoveDoubleSpaces and foRemoveAllSpaces, in that order.
std::string TransformEditingString(std::string_view AText, TNuvraFieldOptions AOptions);

// Texts in a string column (an interning column with foDuplicatedValues; compared without case with
// foNoCaseSensitive). With foPassword the stored form of the password is kept.
class TNuvraCustomStringBasedField : public TNuvraField {
 public:
  using TNuvraField::TNuvraField;
  ~TNuvraCustomStringBasedField() override;
  std::string FieldType() const override { return "String"; }

  std::string Value();
  // Applies TransformValue, then stores; an aggregate field passes the write to its set-value field.
  void SetValue(std::string_view AValue);
  // Whether the record holds a text.
  virtual bool ValueStored(int ARecordIndex);
  // What every stored text goes through (the password form here, the length limit of string fields).
  virtual void TransformValue(std::string& AValue);

  bool GetIsNull() override;
  void Clear() override { SetValue({}); }
  // Null for the empty text, else the text.
  TVariant GetAsVariant() override;
  void SetAsVariant(const TVariant& AValue) override;
  bool DoValueEqualsRecord(int ARecordIndex) override;
  void DoCopyValueFromRecord(int ARecordIndex) override;
  int IndexOf(const TVariant& AValue, int AFromIndex) override;
  std::string AsSortValue() override { return Value(); }
  void LoadValue(const TKnot& AKnot) override;
  void SaveValue(TKnot& AKnot) override { AKnot.WriteStr(FieldName(), Value()); }
  void SaveColumnValues(TCodecWriter& AStream, const TBooleanArray* ARecordsToSave, TTextIndex& ATextIndex,
                        TTextArray& AStrings) override;
  // Each text passes TransformValue before it is stored.
  void LoadColumnValues(int ABeginIndex, int ARecordCount, const TBooleanArray* ARecordsToLoad,
                        const TTextArray& AStrings, TCodecReader& AStream) override;
  // Texts pass TransformValue when stored; the empty text extracts as Null.
  std::vector<TVariant> ExtractColumnValues(TCodecReader& AStream, const TTextArray& AStrings,
                                            std::size_t AMaxCount) override;
  void ReadValue(TCodecReader& AStream, std::uint8_t ACode, const TTextArray& AStrings) override;

 protected:
  std::string StoredText(int ARecordIndex) const;

 private:
  TCustomStringColumn& EnsureColumn();
  // Created on the first text, held by the column store, deleted (and so detached) with the field.
  TCustomStringColumn* FColumn = nullptr;
};

// A text typed by people: its display and edit variants go through TransformEditingString.
class TNuvraCustomStringField : public TNuvraCustomStringBasedField {
 public:
  using TNuvraCustomStringBasedField::TNuvraCustomStringBasedField;
  TVariant GetAsDisplayVariant() override;
  void SetAsDisplayVariant(const TVariant& AValue) override;
};

// A text with an optional length limit (MaxLength, in UTF-16 code units; 0 = unlimited) and suggested values.
class TNuvraStringField : public TNuvraCustomStringField {
 public:
  using TNuvraCustomStringField::TNuvraCustomStringField;
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int AValue) { FMaxLength = AValue; }
  std::vector<std::string>& PredefinedValues() { return FPredefinedValues; }
  // Cuts to MaxLength, never splitting a surrogate pair.
  void TransformValue(std::string& AValue) override;

 private:
  int FMaxLength = 0;
  std::vector<std::string> FPredefinedValues;
};

// A long text.
class TNuvraMemoField final : public TNuvraCustomStringField {
 public:
  using TNuvraCustomStringField::TNuvraCustomStringField;
  std::string FieldType() const override { return "Memo"; }
};

// A phone number. Display: with a FullSpecifiedField that is False, a national number of 10 characters
// (after dropping a leading "+7" of 12 or the first of 11 characters) shows as "+7 ddd ddd-dd-dd". For
// macros a leading "+7" becomes "8" and "-", "(" and ")" become single spaces.
class TNuvraPhoneField final : public TNuvraStringField {
 public:
  using TNuvraStringField::TNuvraStringField;
  std::string FieldType() const override { return "Phone"; }
  TNuvraBooleanField* FullSpecifiedField() const { return FFullSpecifiedField; }
  void SetFullSpecifiedField(TNuvraBooleanField* AField) { FFullSpecifiedField = AField; }
  std::string AsDisplayText(TNuvraDisplayValueOptions AOptions = {}) override;

 private:
  TNuvraBooleanField* FFullSpecifiedField = nullptr;
};

// A list of texts joined with "," by strict delimiting.
class TNuvraCommaSeparatedStringField final : public TNuvraCustomStringBasedField {
 public:
  using TNuvraCustomStringBasedField::TNuvraCustomStringBasedField;
  std::string FieldType() const override { return "CommaSeparatedString"; }
  std::vector<std::string> Values();
  void SetValues(const std::vector<std::string>& AValues);
  std::string ValueStr() { return Value(); }
};

// The name of a table.
class TNuvraTableNameField final : public TNuvraStringField {
 public:
  using TNuvraStringField::TNuvraStringField;
  std::string FieldType() const override { return "TableName"; }
};

enum class TNuvraPricesFieldMode : std::uint8_t { pfmDays, pfmHours, pfmThings, pfmMonths };

// A price list text; its value on a date or period is evaluated by the price logic.
class TNuvraPricesField final : public TNuvraCustomStringBasedField {
 public:
  using TNuvraCustomStringBasedField::TNuvraCustomStringBasedField;
  std::string FieldType() const override { return "Prices"; }
  int SummaryKind() const override { return 1; }
  TNuvraPricesFieldMode Mode() const { return FMode; }
  void SetMode(TNuvraPricesFieldMode AValue) { FMode = AValue; }

 private:
  TNuvraPricesFieldMode FMode = TNuvraPricesFieldMode::pfmDays;
};

// A formula text with one compiled formula per record, compiled on demand against the links table.
class TNuvraFormulaField final : public TNuvraStringField {
 public:
  using TNuvraStringField::TNuvraStringField;
  std::string FieldType() const override { return "Formula"; }
  // The table the formula's names refer to; the field's own table when none is set.
  TNuvraTable* LinksTable() const;
  void SetLinksTable(TNuvraTable* ATable) { FLinksTable = ATable; }
  // The compiled formula of the current record (nullptr for an empty text); raises EFormulaNotAvailable
  // while no formula language is registered.
  TFieldFormula* GetFormulaObject();

 private:
  TNuvraTable* FLinksTable = nullptr;
  TFieldColumn<TObjectColumn> FFormulas;  // owning column of compiled formulas
};

}  // namespace nuvra
