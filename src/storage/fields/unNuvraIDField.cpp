/*
 * Keeps each record's identifier beside its hash and, once built, a chained bucket index over
 * them. Every write goes through StoreAt, which unlinks the old identifier and links the new one
 * while the index exists, so sets, copies and loads keep the index current. Lookups from record 0
 * go through SearchIndex, which builds the index on demand; lookups from later records scan the
 * hash column instead. RecordDeleting takes the record out of its chain and shifts every later
 * record index down by one so the chains stay valid.
 */
#include "unNuvraIDField.h"

#include <algorithm>

#include "unNuvraFieldHost.h"
#include "unRowValueCodes.h"

namespace nuvra {

TID TNuvraIDField::StoredID(int ARecordIndex) const {
  return FIDs.Get() != nullptr ? FIDs.Get()->GetValues(ARecordIndex) : TID();
}

std::string_view TNuvraIDField::StoredIDView(int ARecordIndex) const {
  return FIDs.Get() != nullptr ? FIDs.Get()->ValueView(ARecordIndex) : std::string_view();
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
  // An empty identifier gets hash 0 and is never linked, so chains only hold records that have an
  // identifier.
  const std::uint32_t hash = AValue.empty() ? 0 : IDHash(AValue);
  // The old hash is read before the hash column is overwritten, because Unlink finds the bucket by
  // it.
  if (IndexBuilt() && !old.empty()) Unlink(ARecordIndex, StoredHash(ARecordIndex));
  FIDs.Ensure(ColumnStore()).SetValues(ARecordIndex, AValue);
  FHashes.Ensure(ColumnStore()).SetValues(ARecordIndex, static_cast<std::int32_t>(hash));
  if (IndexBuilt() && !AValue.empty()) Link(ARecordIndex, hash);
  return true;
}

void TNuvraIDField::SetValue(const TID& AValue) {
  const int record = ValueChanging();
  if (record >= 0 && StoreAt(record, AValue)) ValueChanged();
}

void TNuvraIDField::SaveColumnValues(TCodecWriter& AStream, const TBooleanArray* ARecordsToSave, TTextIndex&,
                                     TTextArray&) {
  DecodeDeferredData();
  TTextArray ids;
  // Identifiers go out as their own string block; the shared text index and strings are not used.
  for (int record : RecordsToSave(ARecordsToSave)) ids.push_back(StoredID(record));
  WriteStringBlock(AStream, ids);
}

void TNuvraIDField::LoadColumnValues(int ABeginIndex, int ARecordCount, const TBooleanArray* ARecordsToLoad,
                                     const TTextArray&, TCodecReader& AStream) {
  DecodeDeferredData();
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

// Example: 1500 records gives 256 * 4 = 1024 < 1500, so the count doubles once to 512 (2048 >=
// 1500); doubling keeps it a power of two, which Bucket's mask needs.
void TNuvraIDField::BuildIndex() {
  const int records = GetHost()->RecordCount();
  std::size_t bucketCount = cMinBucketCount;
  while (bucketCount * cMaxRecordsPerBucket < static_cast<std::size_t>(records)) bucketCount *= 2;
  FHeads.assign(bucketCount, -1);
  FTails.assign(bucketCount, -1);
  FNext.assign(static_cast<std::size_t>(records), -1);
  // Records are linked in ascending order, so each fresh chain lists its records by index.
  for (int record = 0; record < records; ++record)
    if (!StoredIDView(record).empty()) Link(record, StoredHash(record));
}

void TNuvraIDField::DropIndex() {
  FHeads.clear();
  FTails.clear();
  FNext.clear();
}

void TNuvraIDField::Link(int ARecordIndex, std::uint32_t AHash) {
  const auto record = static_cast<std::size_t>(ARecordIndex);
  // Records appended after the index was built get their chain links as they receive identifiers.
  if (record >= FNext.size())
    FNext.resize(std::max(record + 1, static_cast<std::size_t>(GetHost()->RecordCount())), -1);
  // The record becomes its bucket's tail, so any stale link it held is cleared.
  FNext[record] = -1;
  const std::size_t bucket = Bucket(AHash);
  if (FTails[bucket] < 0) {
    FHeads[bucket] = ARecordIndex;
  } else {
    FNext[static_cast<std::size_t>(FTails[bucket])] = ARecordIndex;
  }
  FTails[bucket] = ARecordIndex;
}

void TNuvraIDField::Unlink(int ARecordIndex, std::uint32_t AHash) {
  const std::size_t bucket = Bucket(AHash);
  int previous = -1;
  // Chains are singly linked, so the walk tracks the previous record in order to splice around the
  // one removed.
  for (int record = FHeads[bucket]; record >= 0; previous = record, record = FNext[static_cast<std::size_t>(record)]) {
    if (record != ARecordIndex) continue;
    const int next = FNext[static_cast<std::size_t>(record)];
    (previous < 0 ? FHeads[bucket] : FNext[static_cast<std::size_t>(previous)]) = next;
    // When the removed record was the tail, the previous one becomes it; -1 for an emptied bucket
    // is what Link reads as empty.
    if (FTails[bucket] == record) FTails[bucket] = previous;
    FNext[static_cast<std::size_t>(record)] = -1;
    return;
  }
}

int TNuvraIDField::SearchIndex(std::string_view AID, std::uint32_t AHash) {
  if (!IndexBuilt()) BuildIndex();
  for (int record = FHeads[Bucket(AHash)]; record >= 0; record = FNext[static_cast<std::size_t>(record)])
    if (StoredHash(record) == AHash && StoredIDView(record) == AID) return record;
  return -1;
}

int TNuvraIDField::ScanHashes(std::string_view AID, std::uint32_t AHash, int AFromIndex) const {
  const TIntegerColumn* hashes = FHashes.Get();
  if (hashes == nullptr) return -1;
  // The hash column's IndexOf jumps to the next record of equal hash; the identifier comparison
  // rejects collisions. A negative start is treated as 0.
  for (int record = hashes->IndexOf(static_cast<std::int32_t>(AHash), std::max(AFromIndex, 0)); record >= 0;
       record = hashes->IndexOf(static_cast<std::int32_t>(AHash), record + 1))
    if (StoredID(record) == AID) return record;
  return -1;
}

int TNuvraIDField::IndexOfID(std::string_view AID, int AFromIndex) {
  if (AID.empty()) return -1;
  DecodeDeferredData();
  const std::uint32_t hash = IDHash(AID);
  // The index answers only the first match from the start, so a lookup from a later record scans
  // instead.
  if (AFromIndex == 0 && GetHost()->IDIndexAllowed()) return SearchIndex(AID, hash);
  return ScanHashes(AID, hash, AFromIndex);
}

void TNuvraIDField::RecordDeleting(int ARecordIndex) {
  if (!IndexBuilt()) return;
  if (!StoredIDView(ARecordIndex).empty()) Unlink(ARecordIndex, StoredHash(ARecordIndex));
  // Erasing the record's link keeps FNext aligned with record indices after the shift below.
  if (static_cast<std::size_t>(ARecordIndex) < FNext.size()) FNext.erase(FNext.begin() + ARecordIndex);
  // Every stored index above the deleted record drops by one in heads, tails and links alike; -1
  // and lower indices stay as they are.
  const auto shift = [ARecordIndex](std::vector<int>& AIndices) {
    for (int& record : AIndices)
      if (record > ARecordIndex) --record;
  };
  shift(FHeads);
  shift(FTails);
  shift(FNext);
}

}  // namespace nuvra
