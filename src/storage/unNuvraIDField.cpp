/*
 * Keeps each record's identifier in a string column and its IDHash in an integer column. An
 * optional index of 256 buckets maps hash modulo 256 to record indices. StoreAt is the write path
 * used by SetValue and column loading, and it updates both columns and the built index together.
 * IndexOfID finds records through the index when the search starts at 0 and the table allows it;
 * otherwise it scans the hash column. RecordDeleting keeps bucket entries pointing at the right
 * records as indices shift.
 */
#include "unNuvraIDField.h"

#include <algorithm>

#include "unNuvraTable.h"
#include "unRowValueCodes.h"

namespace nuvra {

TID TNuvraIDField::StoredID(int ARecordIndex) const {
  // Columns are created only on the first store, so a field that never stored anything reads as
  // the empty identifier, with hash 0.
  return FIDs.Get() != nullptr ? FIDs.Get()->GetValues(ARecordIndex) : TID();
}

std::uint32_t TNuvraIDField::StoredHash(int ARecordIndex) const {
  return FHashes.Get() != nullptr ? static_cast<std::uint32_t>(FHashes.Get()->GetValues(ARecordIndex)) : 0;
}

TID TNuvraIDField::Value() {
  const int record = BeforeValueAccess();
  return record < 0 ? TID() : StoredID(record);
}

bool TNuvraIDField::StoreAt(int ARecordIndex, const TID& AValue) {
  const TID old = StoredID(ARecordIndex);
  if (old == AValue) return false;
  // An empty identifier stores hash 0 and never enters a bucket.
  const std::uint32_t hash = AValue.empty() ? 0 : IDHash(AValue);
  // The record leaves its old bucket, found from the hash still stored, before the columns are
  // overwritten; once the new hash is stored, the old bucket could not be found.
  if (IndexBuilt() && !old.empty()) std::erase(Bucket(StoredHash(ARecordIndex)), ARecordIndex);
  FIDs.Ensure(ColumnStore()).SetValues(ARecordIndex, AValue);
  FHashes.Ensure(ColumnStore()).SetValues(ARecordIndex, static_cast<std::int32_t>(hash));
  if (IndexBuilt() && !AValue.empty()) Bucket(hash).push_back(ARecordIndex);
  return true;
}

void TNuvraIDField::SetValue(const TID& AValue) {
  const int record = ValueChanging();
  // A negative record means there is no record to change. ValueChanged runs only when the stored
  // identifier really differs.
  if (record >= 0 && StoreAt(record, AValue)) ValueChanged();
}

void TNuvraIDField::SaveColumnValues(TCodecWriter& AStream, const TBooleanArray* ARecordsToSave, TTextIndex&,
                                     TTextArray&) {
  DecodeDeferredData();
  TTextArray ids;
  // Only the selected records are written, in record order.
  for (int record : RecordsToSave(ARecordsToSave)) ids.push_back(StoredID(record));
  WriteStringBlock(AStream, ids);
}

void TNuvraIDField::LoadColumnValues(int ABeginIndex, int ARecordCount, const TBooleanArray* ARecordsToLoad,
                                     const TTextArray&, TCodecReader& AStream) {
  DecodeDeferredData();
  // The number of entries read is capped by MaxBlockEntries, so a damaged block cannot request
  // more entries than the records being loaded.
  const TTextArray ids = ReadStringBlock(AStream, MaxBlockEntries(ARecordCount, ARecordsToLoad));
  ForEachLoadedEntry(ids.size(), ABeginIndex, ARecordCount, ARecordsToLoad,
                     [&](std::size_t AEntry, int ARecord) { StoreAt(ARecord, ids[AEntry]); });
}

std::vector<TVariant> TNuvraIDField::ExtractColumnValues(TCodecReader& AStream, const TTextArray&,
                                                         std::size_t AMaxCount) {
  const TTextArray ids = ReadStringBlock(AStream, AMaxCount);
  std::vector<TVariant> values;
  values.reserve(ids.size());
  for (const TID& id : ids) values.push_back(IDToVariant(id));
  return values;
}

void TNuvraIDField::ReadValue(TCodecReader& AStream, std::uint8_t ACode, const TTextArray& AStrings) {
  SetValue(ReadRowText(AStream, ACode, AStrings));
}

bool TNuvraIDField::DoValueEqualsRecord(int ARecordIndex) { return Value() == StoredID(ARecordIndex); }

void TNuvraIDField::DoCopyValueFromRecord(int ARecordIndex) {
  DecodeDeferredData();
  SetValue(StoredID(ARecordIndex));
}

void TNuvraIDField::BuildIndex() {
  // Rebuilt from scratch: each record with an identifier is appended to its bucket in ascending
  // record order.
  FBuckets.assign(cBucketCount, {});
  for (int record = 0; record < GetTable()->RecordCount(); ++record)
    if (!StoredID(record).empty()) Bucket(StoredHash(record)).push_back(record);
}

int TNuvraIDField::SearchIndex(std::string_view AID, std::uint32_t AHash) {
  if (!IndexBuilt()) BuildIndex();
  for (int record : Bucket(AHash))
    if (StoredHash(record) == AHash && StoredID(record) == AID) return record;
  return -1;
}

int TNuvraIDField::ScanHashes(std::string_view AID, std::uint32_t AHash, int AFromIndex) const {
  const TIntegerColumn* hashes = FHashes.Get();
  if (hashes == nullptr) return -1;
  // IndexOf jumps between records whose hash matches, starting at AFromIndex clamped to 0; each
  // candidate is confirmed by its identifier, since different identifiers can share a hash.
  for (int record = hashes->IndexOf(static_cast<std::int32_t>(AHash), std::max(AFromIndex, 0)); record >= 0;
       record = hashes->IndexOf(static_cast<std::int32_t>(AHash), record + 1))
    if (StoredID(record) == AID) return record;
  return -1;
}

int TNuvraIDField::IndexOfID(std::string_view AID, int AFromIndex) {
  if (AID.empty()) return -1;
  DecodeDeferredData();
  const std::uint32_t hash = IDHash(AID);
  // Only a search from the first record uses the index; a later start scans the hash column
  // instead.
  if (AFromIndex == 0 && GetTable()->IDIndexAllowed()) return SearchIndex(AID, hash);
  return ScanHashes(AID, hash, AFromIndex);
}

void TNuvraIDField::RecordDeleting(int ARecordIndex) {
  if (!IndexBuilt()) return;
  for (std::vector<int>& bucket : FBuckets) {
    // The deleted record is removed, then larger indices move down by one: deleting 4 from [2, 7,
    // 4] gives [2, 6].
    std::erase(bucket, ARecordIndex);
    for (int& record : bucket)
      if (record > ARecordIndex) --record;
  }
}

}  // namespace nuvra
