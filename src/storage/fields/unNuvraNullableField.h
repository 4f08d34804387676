#pragma once
// TNuvraNullableValueField: the common shape of the field kinds that keep a value column beside a Boolean
// has-value column (integer, float, currency, date and time kinds): a record is null while its has-value
// flag is False, and reading a null value gives the zero value.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cuTable.h"
#include "unNuvraField.h"
#include "unNuvraFieldColumns.h"
#include "unNuvraFieldHost.h"

namespace nuvra {

// T is the value type held in column kind C and compared with TSame; ADifference gives the kind the
// difference form of transactions (field name + ".Difference" = current minus previous value).
template <class C, class T, class TSame, bool ADifference>
class TNuvraNullableValueField : public TNuvraField {
 public:
  using TNuvraField::TNuvraField;

  T Value() {
    const int record = BeforeValueAccess();
    return record < 0 ? T{} : StoredValue(record);
  }
  void SetValue(T AValue) {
    if (IsNullValue(AValue)) return Clear();
    const int record = ValueChanging();
    if (record < 0) return;
    if (StoredHasValue(record) && TSame()(StoredValue(record), AValue)) return;
    FHasValue.Ensure(ColumnStore()).SetValues(record, true);
    if (FValues.Get() != nullptr || !(AValue == T{})) FValues.Ensure(ColumnStore()).SetValues(record, AValue);
    ValueChanged();
  }

  bool GetIsNull() override {
    const int record = BeforeValueAccess();
    return record < 0 || !StoredHasValue(record);
  }
  void Clear() override {
    const int record = ValueChanging();
    if (record < 0 || !StoredHasValue(record)) return;
    FHasValue.Get()->SetValues(record, false);
    if (FValues.Get() != nullptr) FValues.Get()->SetValues(record, T{});
    ValueChanged();
  }

  TVariant GetAsVariant() override {
    const int record = BeforeValueAccess();
    if (record < 0 || !StoredHasValue(record)) return TVariant::Null();
    return ToVariant(StoredValue(record));
  }
  // Null and the empty text clear the value.
  void SetAsVariant(const TVariant& AValue) override {
    if (AValue.IsNull() || (AValue.IsString() && AValue.AsString().empty())) return Clear();
    SetValue(FromVariant(AValue));
  }

  bool DoValueEqualsRecord(int ARecordIndex) override {
    const int record = BeforeValueAccess();
    if (record < 0) return false;
    if (StoredHasValue(record) != StoredHasValue(ARecordIndex)) return false;
    return TSame()(StoredValue(record), StoredValue(ARecordIndex));
  }
  void DoCopyValueFromRecord(int ARecordIndex) override {
    DecodeDeferredData();
    if (!StoredHasValue(ARecordIndex)) return Clear();
    SetValue(StoredValue(ARecordIndex));
  }
  int IndexOf(const TVariant& AValue, int AFromIndex) override {
    BeforeAllValuesAccess();
    const bool wantNull = AValue.IsNull() || (AValue.IsString() && AValue.AsString().empty());
    std::optional<T> wanted;
    if (!wantNull) wanted = FromVariant(AValue);
    const int count = GetHost()->RecordCount();
    for (int record = std::max(AFromIndex, 0); record < count; ++record) {
      const bool hasValue = StoredHasValue(record);
      if (wantNull ? !hasValue : hasValue && TSame()(StoredValue(record), *wanted)) return record;
    }
    return -1;
  }

  void SaveValue(TKnot& AKnot) override { AKnot.WriteStr(FieldName(), IsNull() ? std::string() : KnotForm(Value())); }
  void LoadValue(const TKnot& AKnot) override {
    if (const std::optional<std::string> text = KnotText(AKnot)) return SetValue(ParseKnotForm(*text));
    LoadMissingValue([this] { SetValue(T{}); });
  }
  void SaveColumnValues(TCodecWriter& AStream, const TBooleanArray* ARecordsToSave, TTextIndex&, TTextArray&) override {
    BeforeAllValuesAccess();
    std::vector<T> values;
    TBooleanArray nulls;
    for (int record : RecordsToSave(ARecordsToSave)) {
      values.push_back(StoredValue(record));
      nulls.push_back(StoredHasValue(record) ? 0 : 1);
    }
    WriteColumnBlock(AStream, values, nulls);
  }
  void LoadColumnValues(int ABeginIndex, int ARecordCount, const TBooleanArray* ARecordsToLoad, const TTextArray&,
                        TCodecReader& AStream) override {
    DecodeDeferredData();
    const TNullableColumn<std::vector<T>> block =
        ReadColumnBlock(AStream, MaxBlockEntries(ARecordCount, ARecordsToLoad));
    ForEachLoadedEntry(block.Values.size(), ABeginIndex, ARecordCount, ARecordsToLoad,
                       [&](std::size_t AEntry, int ARecord) {
                         const bool hasValue = EntryHasValue(block, AEntry);
                         StoreAt(ARecord, hasValue ? block.Values[AEntry] : T{}, hasValue);
                       });
  }
  std::vector<TVariant> ExtractColumnValues(TCodecReader& AStream, const TTextArray&, std::size_t AMaxCount) override {
    const TNullableColumn<std::vector<T>> block = ReadColumnBlock(AStream, AMaxCount);
    std::vector<TVariant> values;
    values.reserve(block.Values.size());
    for (std::size_t entry = 0; entry < block.Values.size(); ++entry)
      values.push_back(EntryHasValue(block, entry) ? ToVariant(block.Values[entry]) : TVariant::Null());
    return values;
  }
  void ReadValue(TCodecReader& AStream, std::uint8_t ACode, const TTextArray&) override {
    SetValue(ReadRowValue(AStream, ACode));
  }
  void SaveValueDifference(TKnot& AKnot, const TVariant& APrevValue) override {
    if constexpr (ADifference) {
      const T previous = APrevValue.IsNull() ? T{} : FromVariant(APrevValue);
      AKnot.WriteStr(DifferenceName(), KnotForm(Value() - previous));
    } else {
      TNuvraField::SaveValueDifference(AKnot, APrevValue);
    }
  }
  void LoadValueDifference(const TKnot& AKnot) override {
    if constexpr (ADifference) {
      std::string text;
      if (!AKnot.FoundValue(DifferenceName(), text) || text.empty()) return;
      SetValue(Value() + ParseKnotForm(text));
    } else {
      TNuvraField::LoadValueDifference(AKnot);
    }
  }

 protected:
  // A value that stands for null (the date 0): setting it clears.
  virtual bool IsNullValue(T) const { return false; }
  virtual TVariant ToVariant(T AValue) const = 0;
  // Raises EConvertError (or ERangeError) for a value that does not convert.
  virtual T FromVariant(const TVariant& AValue) const = 0;
  virtual std::string KnotForm(T AValue) const = 0;
  // A text that does not parse gives the zero value.
  virtual T ParseKnotForm(std::string_view AText) const = 0;

  // The column block of the kind.
  virtual void WriteColumnBlock(TCodecWriter& AStream, const std::vector<T>& AValues,
                                const TBooleanArray& ANulls) const = 0;
  virtual TNullableColumn<std::vector<T>> ReadColumnBlock(TCodecReader& AStream, std::size_t AMaxCount) const = 0;
  // The payload of a "By rows" value of the code ACode (unRowValueCodes.h).
  virtual T ReadRowValue(TCodecReader& AStream, std::uint8_t ACode) const = 0;

  // Whether entry AEntry of a read block is a value: its null flag is not set and it is no value that stands
  // for null, so a file's date 0 is empty as it is when set.
  bool EntryHasValue(const TNullableColumn<std::vector<T>>& ABlock, std::size_t AEntry) const {
    return (ABlock.Nulls.empty() || ABlock.Nulls[AEntry] == 0) && !IsNullValue(ABlock.Values[AEntry]);
  }
  T StoredValue(int ARecordIndex) const {
    return FValues.Get() != nullptr ? FValues.Get()->GetValues(ARecordIndex) : T{};
  }
  bool StoredHasValue(int ARecordIndex) const {
    return FHasValue.Get() != nullptr && FHasValue.Get()->GetValues(ARecordIndex);
  }
  // Stores a value and its has-value flag into a record, creating columns only for non-default values.
  void StoreAt(int ARecordIndex, T AValue, bool AHasValue) {
    if (AHasValue || FHasValue.Get() != nullptr) FHasValue.Ensure(ColumnStore()).SetValues(ARecordIndex, AHasValue);
    if (!(AValue == T{}) || FValues.Get() != nullptr) FValues.Ensure(ColumnStore()).SetValues(ARecordIndex, AValue);
  }

 private:
  TFieldColumn<C> FValues;
  TFieldColumn<TBooleanColumn> FHasValue;
};

}  // namespace nuvra
