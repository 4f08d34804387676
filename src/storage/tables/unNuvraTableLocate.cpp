// TNuvraTable: navigation, locating by field values and looking values up.

#include <algorithm>

#include "cuLog.h"
#include "cuText.h"
#include "unNuvraField.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"

namespace nuvra {

using enum TNuvraTableLocateOption;

// Returns an empty identifier when there is no ID field or no current record.
TID TNuvraTable::Cur() const {
  return FID != nullptr && IsRecordIndex(FCurrentRecordIndex) ? FID->StoredID(FCurrentRecordIndex) : TID();
}

void TNuvraTable::First() {
  CheckReferenced();
  // On an empty table neither the position nor FBof changes.
  if (IsEmpty()) return;
  SetCurrentRecordIndex(0);
  FBof = true;
}

void TNuvraTable::Last() {
  CheckReferenced();
  if (IsEmpty()) return;
  SetCurrentRecordIndex(RecordCount() - 1);
  FEof = true;
}

void TNuvraTable::Next() {
  CheckReferenced();
  // At the last record the position stays put and only FEof is raised. CountOfEx relies on this to
  // end its loop.
  if (FCurrentRecordIndex + 1 < RecordCount()) {
    SetCurrentRecordIndex(FCurrentRecordIndex + 1);
  } else {
    FEof = true;
  }
}

void TNuvraTable::Prior() {
  CheckReferenced();
  if (FCurrentRecordIndex > 0) {
    SetCurrentRecordIndex(FCurrentRecordIndex - 1);
  } else {
    FBof = true;
  }
}

namespace {
// Compares field i with value i on the current record. LocateEx checks beforehand that both
// vectors have the same size.
bool FieldsMatchCurrent(const std::vector<TNuvraField*>& AFields, const std::vector<TVariant>& AValues) {
  for (std::size_t index = 0; index < AFields.size(); ++index)
    if (!(AFields[index]->AsVariant() == AValues[index])) return false;
  return true;
}
}  // namespace

bool TNuvraTable::LocateEx(const std::vector<TNuvraField*>& AFindFields, const std::vector<TVariant>& AFindValues,
                           TNuvraTableLocateOptions AOptions) {
  if (AFindFields.empty() || AFindFields.size() != AFindValues.size()) {
    WriteError(FTableName + ".LocateEx FieldCount");
    return false;
  }
  CheckReferenced();
  int found = -1;
  // A search from the current record after FEof is skipped and reports not found.
  if (!AOptions.Contains(ntloFromCurrent) || !FEof) {
    const int saved = FCurrentRecordIndex;
    // Starting from the current index includes the current record itself. CountOfEx calls Next
    // first so that it moves past a match.
    int from = AOptions.Contains(ntloFromCurrent) ? FCurrentRecordIndex : 0;
    // The first field narrows the search through its own IndexOf; the others are compared on each candidate.
    while ((from = AFindFields[0]->IndexOf(AFindValues[0], from)) >= 0) {
      // The index is set directly, without SetCurrentRecordIndex, only so that the other fields
      // read the candidate. The saved index is put back after the search.
      FCurrentRecordIndex = from;
      if (FieldsMatchCurrent(AFindFields, AFindValues)) {
        found = from;
        break;
      }
      ++from;
    }
    FCurrentRecordIndex = saved;
  }
  if (found >= 0) {
    if (!AOptions.Contains(ntloNoChangeCurrentRecordIndex)) SetCurrentRecordIndex(found);
    return true;
  }
  // The raised message names only the first find value.
  if (AOptions.Contains(ntloRaiseException)) RaiseRecordNotFound(AFindValues[0].AsString());
  return false;
}

bool TNuvraTable::Locate(TNuvraCustomRefField* ARefField, TNuvraTableLocateOptions AOptions) {
  return Locate(ARefField->GetFirstID(), AOptions);
}

TIDs TNuvraTable::SortIDs(const TIDs& AIDs, const std::vector<TNuvraField*>& AFields) {
  // An empty field list uses the table's default sort fields.
  const std::vector<TNuvraField*>& fields = AFields.empty() ? FSortFieldsByDefault : AFields;
  struct TKeyed {
    std::vector<std::string> Keys;
    bool Found;
    TID ID;
  };
  std::vector<TKeyed> keyed;
  {
    TNuvraTableReadGuard read(*this);
    for (const TID& id : AIDs) {
      // Locate moves the current record, which is why the keys are read inside a read bracket.
      TKeyed item{{}, Locate(id), id};
      if (item.Found)
        for (TNuvraField* field : fields) item.Keys.push_back(field->AsSortValue());
      keyed.push_back(std::move(item));
    }
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const TKeyed& A, const TKeyed& B) {
    // Identifiers that are not found go after all found ones. Found ones are ordered key by key
    // with CompareText. The stable sort keeps the input order among equal keys and among the
    // unfound.
    if (A.Found != B.Found) return A.Found;
    for (std::size_t index = 0; index < A.Keys.size(); ++index) {
      const int order = CompareText(A.Keys[index], B.Keys[index]);
      if (order != 0) return order < 0;
    }
    return false;
  });
  TIDs sorted;
  for (const TKeyed& item : keyed) sorted.push_back(item.ID);
  return sorted;
}

bool TNuvraTable::Locate1(TNuvraField* AField, const TVariant& AValue, TNuvraTableLocateOptions AOptions) {
  return LocateEx({AField}, {AValue}, AOptions);
}

bool TNuvraTable::LocateFirst(const TIDs& AIDs) {
  for (const TID& id : AIDs)
    if (Locate(id)) return true;
  return false;
}

TVariant TNuvraTable::Lookup(const TID& AID, TNuvraField* AResultField) {
  TNuvraTableReadGuard read(*this);
  return Locate(AID) ? AResultField->AsVariant() : TVariant::Null();
}

TVariant TNuvraTable::LookupEx(const std::vector<TNuvraField*>& AFindFields, const std::vector<TVariant>& AFindValues,
                               TNuvraField* AResultField) {
  TNuvraTableReadGuard read(*this);
  return LocateEx(AFindFields, AFindValues) ? AResultField->AsVariant() : TVariant::Null();
}

int TNuvraTable::CountOfEx(const std::vector<TNuvraField*>& AFields, const std::vector<TVariant>& AValues) {
  TNuvraTableReadGuard read(*this);
  int count = 0;
  if (!LocateEx(AFields, AValues)) return 0;
  // With matches at records 2 and 5 of 8: the first match is 2, giving a count of 1. Next moves to
  // 3, where the search finds 5, giving 2. Next moves to 6, where the search finds nothing, and 2
  // is returned.
  do {
    ++count;
    Next();
  } while (!FEof && LocateEx(AFields, AValues, {ntloFromCurrent}));
  return count;
}

}  // namespace nuvra
