#pragma once
// TNuvraIDField: the identifier field "ID" of every table, with a hash column and a 256-bucket index that
// finds a record by its identifier without scanning.

#include <vector>

#include "cuID.h"
#include "cuStringColumns.h"
#include "cuTypedColumns.h"
#include "unNuvraField.h"
#include "unNuvraFieldColumns.h"

namespace nuvra {

// Identifiers in a string column plus an integer column of their IDHash values. The bucket index (bucket =
// hash mod 256, record indices in the order they joined) is built on the first lookup from index 0 and kept
// current by every set and delete; a change of record order drops it.
class TNuvraIDField final : public TNuvraField {
 public:
  static constexpr int cBucketCount = 256;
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
  bool IndexBuilt() const { return !FBuckets.empty(); }
  // Called by the table: before deleting a record, and before any change of record order.
  void RecordDeleting(int ARecordIndex);
  void DropIndex() { FBuckets.clear(); }

 private:
  std::uint32_t StoredHash(int ARecordIndex) const;
  // Stores an identifier into a record, keeping the index; false when it held that identifier already.
  bool StoreAt(int ARecordIndex, const TID& AValue);
  void BuildIndex();
  std::vector<int>& Bucket(std::uint32_t AHash) { return FBuckets[AHash % cBucketCount]; }
  int SearchIndex(std::string_view AID, std::uint32_t AHash);
  int ScanHashes(std::string_view AID, std::uint32_t AHash, int AFromIndex) const;

  TFieldColumn<TStringColumn> FIDs;
  TFieldColumn<TIntegerColumn> FHashes;
  std::vector<std::vector<int>> FBuckets;  // empty while the index is not built
};

}  // namespace nuvra
