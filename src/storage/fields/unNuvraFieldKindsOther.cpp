/*
 * Implements the Boolean and binary field kinds over per-field columns in the host's column store,
 * created only when a non-default value must be kept, so a missing column reads as False or as no
 * bytes. Single-value access goes through BeforeValueAccess or ValueChanging to get the current
 * record index, where a negative index means no record, and ValueChanged is called only after a
 * real change. Bulk paths call BeforeAllValuesAccess or DecodeDeferredData first. Column blocks
 * write one entry per record chosen by RecordsToSave and read them back through
 * ForEachLoadedEntry; blob bytes travel as hex text.
 */
#include "unNuvraFieldKindsOther.h"

#include <algorithm>
#include <array>
#include <memory>

#include "cuHexText.h"
#include "cuNumberText.h"
#include "cuText.h"
#include "unNuvraFieldHost.h"
#include "unRowValueCodes.h"

namespace nuvra {

// Lowercases, then matches exactly against the seven texts: "Yes" is True, but " yes" with a
// leading space and "2" are False.
bool TextIsTrue(std::string_view AText) {
  static constexpr std::array<std::string_view, 7> cTrueTexts = {"1", "+", "on", "true", "t", "yes", "y"};
  const std::string lower = LowerCase(AText);
  return std::find(cTrueTexts.begin(), cTrueTexts.end(), lower) != cTrueTexts.end();
}

// --- Boolean ----------------------------------------------------------------------------------------------

TNuvraBooleanField::TNuvraBooleanField(TNuvraCustomFieldsContainer* AOwner, std::string_view AFieldName,
                                       std::string_view ACaption, TNuvraFieldOptions AOptions)
    : TNuvraField(AOwner, AFieldName, ACaption, AOptions + TNuvraFieldOptions{TNuvraFieldOption::foRequired}) {}

// Without a column every record reads False, so no column is allocated until some record has to
// hold True.
bool TNuvraBooleanField::StoredValue(int ARecordIndex) const {
  return FValues.Get() != nullptr && FValues.Get()->GetValues(ARecordIndex);
}

// With no current record (negative index) the value is False rather than an error.
bool TNuvraBooleanField::Value() {
  const int record = BeforeValueAccess();
  return record >= 0 && StoredValue(record);
}

// ValueChanging runs even when the value turns out equal, but ValueChanged is skipped then.
// Setting False on a field without a column therefore allocates nothing.
void TNuvraBooleanField::SetValue(bool AValue) {
  const int record = ValueChanging();
  if (record < 0 || StoredValue(record) == AValue) return;
  FValues.Ensure(ColumnStore()).SetValues(record, AValue);
  ValueChanged();
}

// Null gives False, a text goes through TextIsTrue, and anything else through AsBoolean. For
// example, "off" gives False and "Y" gives True.
void TNuvraBooleanField::SetAsVariant(const TVariant& AValue) {
  if (AValue.IsNull()) return SetValue(false);
  if (AValue.IsString()) return SetValue(TextIsTrue(AValue.AsString()));
  SetValue(AValue.AsBoolean());
}

bool TNuvraBooleanField::DoValueEqualsRecord(int ARecordIndex) { return Value() == StoredValue(ARecordIndex); }

// StoredValue reads the column directly, without the access hooks, so deferred data is decoded
// before the source record is read.
void TNuvraBooleanField::DoCopyValueFromRecord(int ARecordIndex) {
  DecodeDeferredData();
  SetValue(StoredValue(ARecordIndex));
}

// The searched value is derived as in SetAsVariant. Without a column every record is False: a
// search for False returns the start index when it is a valid record, and a search for True
// returns -1. For example, with 5 records and AFromIndex -3, the start becomes 0 and a search for
// False returns 0.
int TNuvraBooleanField::IndexOf(const TVariant& AValue, int AFromIndex) {
  BeforeAllValuesAccess();
  const bool wanted = !AValue.IsNull() && (AValue.IsString() ? TextIsTrue(AValue.AsString()) : AValue.AsBoolean());
  const int from = std::max(AFromIndex, 0);
  if (FValues.Get() == nullptr) return !wanted && from < GetHost()->RecordCount() ? from : -1;
  return FValues.Get()->IndexOf(wanted, from);
}

void TNuvraBooleanField::SaveColumnValues(TCodecWriter& AStream, const TBooleanArray* ARecordsToSave, TTextIndex&,
                                          TTextArray&) {
  BeforeAllValuesAccess();
  TBooleanArray values;
  // One byte per selected record, 1 or 0, in the order RecordsToSave yields. The text index and
  // the string table go unused.
  for (int record : RecordsToSave(ARecordsToSave)) values.push_back(StoredValue(record) ? 1 : 0);
  WriteBooleanBlock(AStream, values);
}

void TNuvraBooleanField::LoadColumnValues(int ABeginIndex, int ARecordCount, const TBooleanArray* ARecordsToLoad,
                                          const TTextArray&, TCodecReader& AStream) {
  DecodeDeferredData();
  const TBooleanArray values = ReadBooleanBlock(AStream, MaxBlockEntries(ARecordCount, ARecordsToLoad));
  ForEachLoadedEntry(values.size(), ABeginIndex, ARecordCount, ARecordsToLoad, [&](std::size_t AEntry, int ARecord) {
    // A False entry creates no column, so a load of only False values leaves the field
    // column-free. Once a column exists, a False entry overwrites any earlier True.
    if (values[AEntry] != 0 || FValues.Get() != nullptr)
      FValues.Ensure(ColumnStore()).SetValues(ARecord, values[AEntry] != 0);
  });
}

// Converts the flags to Boolean variants without touching the field's own storage.
std::vector<TVariant> TNuvraBooleanField::ExtractColumnValues(TCodecReader& AStream, const TTextArray&,
                                                              std::size_t AMaxCount) {
  const TBooleanArray flags = ReadBooleanBlock(AStream, AMaxCount);
  std::vector<TVariant> values;
  values.reserve(flags.size());
  for (std::uint8_t flag : flags) values.emplace_back(flag != 0);
  return values;
}

// Reads nothing from the stream; the presence of a row value alone sets True.
void TNuvraBooleanField::ReadValue(TCodecReader&, std::uint8_t, const TTextArray&) { SetValue(true); }

// --- binary -----------------------------------------------------------------------------------------------

std::string TNuvraCustomBlobField::StoredBytes(int ARecordIndex) const {
  // A missing column and an empty slot both give empty bytes; the result is a copy.
  if (FValues.Get() == nullptr) return {};
  const auto* value = static_cast<const TNuvraBlobValue*>(FValues.Get()->GetValues(ARecordIndex));
  return value != nullptr ? value->Bytes : std::string();
}

std::string TNuvraCustomBlobField::AsStream() {
  const int record = BeforeValueAccess();
  return record < 0 ? std::string() : StoredBytes(record);
}

void TNuvraCustomBlobField::StoreBytesAt(int ARecordIndex, std::string_view ABytes) {
  if (ABytes.empty() && FValues.Get() == nullptr) return;
  // Empty bytes on a field without a column return early. Otherwise the column is made owning, and
  // the replacement is built before the old object is deleted. Empty bytes store nullptr, which
  // StoredBytes reads as no bytes.
  TObjectColumn& column = FValues.Ensure(ColumnStore());
  column.SetOwnsObjects(true);
  auto fresh = ABytes.empty() ? nullptr : std::make_unique<TNuvraBlobValue>(std::string(ABytes));
  delete column.GetValues(ARecordIndex);
  column.SetValues(ARecordIndex, fresh.release());
}

void TNuvraCustomBlobField::SetAsStream(std::string_view ABytes) {
  const int record = ValueChanging();
  // Same pattern as the Boolean setter: equal bytes skip both the store and ValueChanged.
  if (record < 0 || StoredBytes(record) == ABytes) return;
  StoreBytesAt(record, ABytes);
  ValueChanged();
}

void TNuvraCustomBlobField::SaveColumnValues(TCodecWriter& AStream, const TBooleanArray* ARecordsToSave,
                                             TTextIndex& ATextIndex, TTextArray& AStrings) {
  BeforeAllValuesAccess();
  TTextArray texts;
  // Each selected record's bytes become hex text (empty when none) and are written through the
  // caller's string table AStrings and its index ATextIndex.
  for (int record : RecordsToSave(ARecordsToSave)) texts.push_back(BytesToHex(StoredBytes(record)));
  WriteDictionaryStringBlock(AStream, texts, AStrings, ATextIndex);
}

void TNuvraCustomBlobField::LoadColumnValues(int ABeginIndex, int ARecordCount, const TBooleanArray* ARecordsToLoad,
                                             const TTextArray& AStrings, TCodecReader& AStream) {
  DecodeDeferredData();
  const TTextArray texts = ReadDictionaryStringBlock(AStream, MaxBlockEntries(ARecordCount, ARecordsToLoad), AStrings);
  ForEachLoadedEntry(texts.size(), ABeginIndex, ARecordCount, ARecordsToLoad, [&](std::size_t AEntry, int ARecord) {
    std::string bytes;
    // A text that fails hex decoding stores nothing, which clears that record's slot.
    if (!HexToBytes(texts[AEntry], bytes)) bytes.clear();
    StoreBytesAt(ARecord, bytes);
  });
}

std::vector<TVariant> TNuvraCustomBlobField::ExtractColumnValues(TCodecReader& AStream, const TTextArray& AStrings,
                                                                 std::size_t AMaxCount) {
  const TTextViews texts = ReadDictionaryTextViews(AStream, AMaxCount, AStrings);
  std::vector<TVariant> values;
  values.reserve(texts.size());
  for (std::string_view text : texts) {
    std::string bytes;
    // Null both when decoding fails and when the decoded bytes are empty.
    values.push_back(HexToBytes(text, bytes) && !bytes.empty() ? TVariant(std::move(bytes)) : TVariant::Null());
  }
  return values;
}

void TNuvraCustomBlobField::ReadValue(TCodecReader& AStream, std::uint8_t ACode, const TTextArray& AStrings) {
  std::string bytes;
  // Bad hex arrives as empty bytes, so SetAsStream clears the current value.
  if (!HexToBytes(ReadRowText(AStream, ACode, AStrings), bytes)) bytes.clear();
  SetAsStream(bytes);
}

TVariant TNuvraCustomBlobField::GetAsVariant() {
  std::string bytes = AsStream();
  return bytes.empty() ? TVariant::Null() : TVariant(std::move(bytes));
}

bool TNuvraCustomBlobField::DoValueEqualsRecord(int ARecordIndex) { return AsStream() == StoredBytes(ARecordIndex); }

void TNuvraCustomBlobField::DoCopyValueFromRecord(int ARecordIndex) {
  DecodeDeferredData();
  SetAsStream(StoredBytes(ARecordIndex));
}

// A linear scan over every record from the clamped start. An empty wanted text matches the first
// record without bytes, including on a field that has no column.
int TNuvraCustomBlobField::IndexOf(const TVariant& AValue, int AFromIndex) {
  BeforeAllValuesAccess();
  const std::string wanted = AValue.AsString();
  const int count = GetHost()->RecordCount();
  for (int record = std::max(AFromIndex, 0); record < count; ++record)
    if (StoredBytes(record) == wanted) return record;
  return -1;
}

std::string TNuvraCustomBlobField::AsDisplayText(TNuvraDisplayValueOptions) {
  const std::size_t size = StreamSize();
  // The display is the byte count, so 2048 bytes shows as 2048 passed through IntToDisplayText; no
  // bytes gives the empty text.
  return size == 0 ? std::string() : IntToDisplayText(static_cast<std::int64_t>(size));
}

void TNuvraCustomBlobField::LoadValue(const TKnot& AKnot) {
  std::string bytes;
  // A missing or unreadable stream entry clears the value.
  if (!AKnot.ReadStream(FieldName(), bytes)) bytes.clear();
  SetAsStream(bytes);
}

void TNuvraCustomBlobField::SaveValue(TKnot& AKnot) {
  const std::string bytes = AsStream();
  // No bytes are saved as an empty string entry rather than as an empty stream.
  if (bytes.empty()) {
    AKnot.WriteStr(FieldName(), "");
  } else {
    AKnot.WriteStream(FieldName(), bytes);
  }
}

}  // namespace nuvra
