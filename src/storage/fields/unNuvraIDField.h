#pragma once
// TNuvraIDField: the identifier field "ID" of every table, with a hash column and a bucket index that finds
// a record by its identifier without scanning.

#include <cstddef>
#include <vector>

#include "cuID.h"
#include "cuStringColumns.h"
#include "cuTypedColumns.h"
#include "unNuvraField.h"
#include "unNuvraFieldColumns.h"

namespace nuvra {

// Identifiers in a string column plus an integer column of their IDHash values. The bucket index (bucket =
// hash mod the bucket count, record indices in the order they joined) is built on the first lookup from
// index 0 and kept current by every set and delete; a change of record order drops it. The bucket count is
// 256, or more for a large table, so that a lookup tries a few records whatever the table's size; records
// of equal hash share a bucket in the same order with any count, so the record found is the same.
class TNuvraIDField final : public TNuvraField {
 public:
  static constexpr std::size_t cMinBucketCount = 256;
  // The average number of records per bucket above which a new index gets more buckets.
  static constexpr std::size_t cMaxRecordsPerBucket = 4;
  using TNuvraField::TNuvraField;
  std::string FieldType() const override { return "ID"; }

  TID Value();
  void SetValue(const TID& AValue);
  bool GetIsNull() override { return Value().empty(); }
  void Clear() override { SetValue({}); }
  TVariant GetAsVariant() override { return IDToVariant(Value()); }
  // Takes the variant's text.
  void SetAsVariant(const TVariant& AValue) override { SetValue(AValue.AsString()); }
  bool DoValueEqualsRecord(int ARecordIndex) override;
  void DoCopyValueFromRecord(int ARecordIndex) override;
  int IndexOf(const TVariant& AValue, int AFromIndex) override { return IndexOfID(AValue.AsString(), AFromIndex); }
  std::string AsSortValue() override { return Value(); }
  void LoadValue(const TKnot& AKnot) override { SetValue(AKnot.ReadStr(FieldName())); }
  void SaveValue(TKnot& AKnot) override { AKnot.WriteStr(FieldName(), Value()); }
  void SaveColumnValues(TCodecWriter& AStream, const TBooleanArray* ARecordsToSave, TTextIndex& ATextIndex,
                        TTextArray& AStrings) override;
  // Keeps the bucket index current for every identifier that changes.
  void LoadColumnValues(int ABeginIndex, int ARecordCount, const TBooleanArray* ARecordsToLoad,
                        const TTextArray& AStrings, TCodecReader& AStream) override;
  std::vector<TVariant> ExtractColumnValues(TCodecReader& AStream, const TTextArray& AStrings,
                                            std::size_t AMaxCount) override;
  void ReadValue(TCodecReader& AStream, std::uint8_t ACode, const TTextArray& AStrings) override;

  // The first record >= AFromIndex holding AID (through the bucket index when allowed and AFromIndex is 0);
  // -1 when none or AID is empty.
  int IndexOfID(std::string_view AID, int AFromIndex);
  // The identifier stored at a record, without the value protocol.
  TID StoredID(int ARecordIndex) const;
  bool IndexBuilt() const { return !FHeads.empty(); }
  // Called by the table: before deleting a record, and before any change of record order.
  void RecordDeleting(int ARecordIndex);
  void DropIndex();
  // Frees the spare capacity of the index's per-record links (after loading).
  void TrimIndex() { FNext.shrink_to_fit(); }

 private:
  std::uint32_t StoredHash(int ARecordIndex) const;
  // Stores an identifier into a record, keeping the index; false when it held that identifier already.
  bool StoreAt(int ARecordIndex, const TID& AValue);
  std::string_view StoredIDView(int ARecordIndex) const;
  void BuildIndex();
  // The bucket count is a power of two.
  std::size_t Bucket(std::uint32_t AHash) const { return AHash & (FHeads.size() - 1); }
  // Appends a record to the end of its bucket's chain / takes it out of the chain.
  void Link(int ARecordIndex, std::uint32_t AHash);
  void Unlink(int ARecordIndex, std::uint32_t AHash);
  int SearchIndex(std::string_view AID, std::uint32_t AHash);
  int ScanHashes(std::string_view AID, std::uint32_t AHash, int AFromIndex) const;

  TFieldColumn<TStringColumn> FIDs;
  TFieldColumn<TIntegerColumn> FHashes;
  // The bucket index as chains of record indices: the first and last record of each bucket and, per record,
  // the next one of its bucket (-1 ends a chain). All empty while the index is not built.
  std::vector<int> FHeads;
  std::vector<int> FTails;
  std::vector<int> FNext;
};

}  // namespace nuvra
