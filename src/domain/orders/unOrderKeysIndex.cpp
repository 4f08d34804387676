/*
 * Tracks which six-digit order keys are taken by the posted records of a table, so a new key can
 * be checked without reading every record. FKeyOfRecord holds each record's key number by record
 * index, and FOrdersByKey holds how many records carry each number. The record observers keep both
 * current, and a gap or a count mismatch makes Taken rebuild them from the table.
 */
#include "unOrderKeysIndex.h"

#include <memory>

#include "cuVariant.h"
#include "unNuvraField.h"
#include "unNuvraTable.h"

namespace nuvra {

namespace {

constexpr std::size_t cKeyDigits = 6;

}  // namespace

// One index per table: a later call returns the attached index, whatever AKey it passes.
TOrderKeysIndex& TOrderKeysIndex::Of(TNuvraTable& ATable, TNuvraField& AKey) {
  if (auto* attached = ATable.FindRecordObserver<TOrderKeysIndex>()) return *attached;
  auto made = std::make_unique<TOrderKeysIndex>(ATable, AKey);
  TOrderKeysIndex& index = *made;
  ATable.AttachRecordObserver(std::move(made));
  return index;
}

bool TOrderKeysIndex::Taken(std::string_view AKey) {
  const std::int32_t number = KeyNumber(AKey);
  // Keys that are not six digits are never taken.
  if (number < 0) return false;
  // A record being appended is not counted before its post, so generating its key reads no other record.
  if (FStale || FKeyOfRecord.size() != static_cast<std::size_t>(FTable.PostedRecordCount())) Rebuild();
  return FOrdersByKey[number] > 0;
}

void TOrderKeysIndex::RecordPosted(int ARecord) {
  if (FStale) return;
  const auto known = static_cast<int>(FKeyOfRecord.size());
  // A record past the known end means posts were missed, so the index waits for a rebuild.
  if (ARecord > known) {
    FStale = true;
    return;
  }
  // A new record starts at -1, which Count ignores, so only its new key is counted.
  if (ARecord == known) FKeyOfRecord.push_back(-1);
  Count(FKeyOfRecord[ARecord], -1);
  FKeyOfRecord[ARecord] = RecordKeyNumber(ARecord);
  Count(FKeyOfRecord[ARecord], 1);
}

void TOrderKeysIndex::RecordRemoved(int ARecord) {
  if (FStale || ARecord >= static_cast<int>(FKeyOfRecord.size())) return;
  Count(FKeyOfRecord[ARecord], -1);
  // Erasing shifts the later slots down, matching the renumbered records.
  FKeyOfRecord.erase(FKeyOfRecord.begin() + ARecord);
}

std::int32_t TOrderKeysIndex::KeyNumber(std::string_view AKey) {
  // Example: "004217" gives 4217; "42" or "12a456" gives -1.
  if (AKey.size() != cKeyDigits) return -1;
  std::int32_t number = 0;
  for (const char digit : AKey) {
    if (digit < '0' || digit > '9') return -1;
    number = number * 10 + (digit - '0');
  }
  return number;
}

std::int32_t TOrderKeysIndex::RecordKeyNumber(int ARecord) const {
  const TVariant key = FKey.VariantAtRecord(ARecord);
  return key.IsString() ? KeyNumber(key.AsString()) : -1;
}

void TOrderKeysIndex::Count(std::int32_t ANumber, int ADelta) {
  if (ANumber >= 0) FOrdersByKey[ANumber] += ADelta;
}

void TOrderKeysIndex::Rebuild() {
  // Every count starts at zero, and each posted record then adds one for its key; records without
  // a valid key are kept as -1.
  FOrdersByKey.assign(cKeyCount, 0);
  const int count = FTable.PostedRecordCount();
  FKeyOfRecord.resize(count);
  for (int record = 0; record < count; ++record) {
    FKeyOfRecord[record] = RecordKeyNumber(record);
    Count(FKeyOfRecord[record], 1);
  }
  FStale = false;
}

}  // namespace nuvra
