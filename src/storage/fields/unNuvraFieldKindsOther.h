#pragma once
// The Boolean field kind and the binary (blob and image) kinds.

#include <string>
#include <string_view>

#include "cuObjectColumns.h"
#include "cuTypedColumns.h"
#include "unNuvraField.h"
#include "unNuvraFieldColumns.h"

namespace nuvra {

// Booleans, never null (a Boolean field always carries foRequired). Knot form "1" or "0", absent is False;
// display "+" for True and the empty text for False.
class TNuvraBooleanField final : public TNuvraField {
 public:
  TNuvraBooleanField(TNuvraCustomFieldsContainer* AOwner, std::string_view AFieldName, std::string_view ACaption,
                     TNuvraFieldOptions AOptions);
  std::string FieldType() const override { return "Boolean"; }
  int SummaryKind() const override { return 2; }

  bool Value();
  void SetValue(bool AValue);
  bool GetIsNull() override { return false; }
  void Clear() override { SetValue(false); }
  TVariant GetAsVariant() override { return TVariant(Value()); }
  // Null is False; a text by the rule of SetAsOleVariant.
  void SetAsVariant(const TVariant& AValue) override;
  // A text is True for "1", "+", "on", "true", "t", "yes", "y" (any case); a number when not 0.
  void SetAsOleVariant(const TVariant& AValue) override { SetAsVariant(AValue); }
  bool DoValueEqualsRecord(int ARecordIndex) override;
  void DoCopyValueFromRecord(int ARecordIndex) override;
  int IndexOf(const TVariant& AValue, int AFromIndex) override;
  std::string AsDisplayText(TNuvraDisplayValueOptions AOptions = {}) override { return Value() ? "+" : ""; }
  std::string AsSortValue() override { return Value() ? "1" : "0"; }
  void LoadValue(const TKnot& AKnot) override { SetValue(AKnot.ReadBool(FieldName(), false)); }
  void SaveValue(TKnot& AKnot) override { AKnot.WriteBool(FieldName(), Value()); }
  void SaveColumnValues(TCodecWriter& AStream, const TBooleanArray* ARecordsToSave, TTextIndex& ATextIndex,
                        TTextArray& AStrings) override;
  void LoadColumnValues(int ABeginIndex, int ARecordCount, const TBooleanArray* ARecordsToLoad,
                        const TTextArray& AStrings, TCodecReader& AStream) override;
  // Every row value code means True.
  std::vector<TVariant> ExtractColumnValues(TCodecReader& AStream, const TTextArray& AStrings,
                                            std::size_t AMaxCount) override;
  void ReadValue(TCodecReader& AStream, std::uint8_t ACode, const TTextArray& AStrings) override;

 protected:
  TNuvraAlignment DefaultAlignment() const override { return TNuvraAlignment::taCenter; }

 private:
  bool StoredValue(int ARecordIndex) const;
  TFieldColumn<TBooleanColumn> FValues;
};

// Whether a text reads as True for a Boolean field.
bool TextIsTrue(std::string_view AText);

// The bytes of one record of a binary field.
class TNuvraBlobValue final : public TColumnObject {
 public:
  explicit TNuvraBlobValue(std::string ABytes) : Bytes(std::move(ABytes)) {}
  std::string Bytes;
};

// Bytes per record, in an owning object column. Knot form: the bytes as hex, empty when none.
class TNuvraCustomBlobField : public TNuvraField {
 public:
  using TNuvraField::TNuvraField;
  std::string FieldType() const override { return "Blob"; }

  // The bytes of the current record (empty when none).
  std::string AsStream();
  // Stores a copy of the bytes; the empty stream clears.
  void SetAsStream(std::string_view ABytes);
  std::size_t StreamSize() { return AsStream().size(); }

  bool GetIsNull() override { return AsStream().empty(); }
  void Clear() override { SetAsStream({}); }
  // Null when empty, else the bytes as a text.
  TVariant GetAsVariant() override;
  void SetAsVariant(const TVariant& AValue) override { SetAsStream(AValue.AsString()); }
  bool DoValueEqualsRecord(int ARecordIndex) override;
  void DoCopyValueFromRecord(int ARecordIndex) override;
  int IndexOf(const TVariant& AValue, int AFromIndex) override;
  std::string AsDisplayText(TNuvraDisplayValueOptions AOptions = {}) override;
  void LoadValue(const TKnot& AKnot) override;
  void SaveValue(TKnot& AKnot) override;
  // A dictionary block of each record's bytes as uppercase hex text.
  void SaveColumnValues(TCodecWriter& AStream, const TBooleanArray* ARecordsToSave, TTextIndex& ATextIndex,
                        TTextArray& AStrings) override;
  // A text that is not hex gives no bytes.
  void LoadColumnValues(int ABeginIndex, int ARecordCount, const TBooleanArray* ARecordsToLoad,
                        const TTextArray& AStrings, TCodecReader& AStream) override;
  // Hex texts as in the column blocks; extracted as the bytes, Null when none.
  std::vector<TVariant> ExtractColumnValues(TCodecReader& AStream, const TTextArray& AStrings,
                                            std::size_t AMaxCount) override;
  void ReadValue(TCodecReader& AStream, std::uint8_t ACode, const TTextArray& AStrings) override;

 private:
  std::string StoredBytes(int ARecordIndex) const;
  void StoreBytesAt(int ARecordIndex, std::string_view ABytes);
  TFieldColumn<TObjectColumn> FValues;
};

// A picture with its largest allowed size.
class TNuvraImageField final : public TNuvraCustomBlobField {
 public:
  using TNuvraCustomBlobField::TNuvraCustomBlobField;
  std::string FieldType() const override { return "Image"; }
  int ImageMaxWidth() const { return FImageMaxWidth; }
  int ImageMaxHeight() const { return FImageMaxHeight; }
  void SetImageMaxSize(int AWidth, int AHeight) {
    FImageMaxWidth = AWidth;
    FImageMaxHeight = AHeight;
  }

 private:
  int FImageMaxWidth = 0;
  int FImageMaxHeight = 0;
};

}  // namespace nuvra
