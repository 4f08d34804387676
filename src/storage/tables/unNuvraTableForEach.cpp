// TNuvraTable: walks over the records, collections of identifiers and the actuality of records.

#include "cuDatePeriod.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraIDField.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"

namespace nuvra {

// --- walks ------------------------------------------------------------------------------------------------

int TNuvraTable::FindForWalk(const TID& AID, int AHint) {
  // The next record of a walk is usually at the hint, or one before it when the process deleted the record
  // it was given; anything else (records moved or deleted elsewhere) is found through the identifier.
  for (const int candidate : {AHint, AHint - 1})
    if (IsRecordIndex(candidate) && FID->StoredID(candidate) == AID) return candidate;
  return FID->IndexOfID(AID, 0);
}

// Visits the identifiers in list order and makes each one's record current before the process
// runs. An empty or unfound identifier goes to the unlocated callback, if one is given. Returns
// true only when the process sets its stop flag.
bool TNuvraTable::WalkRecordsByID(const TIDs& AIDs, const TRecordProcess& ARecordProcess,
                                  const TRecordProcessUnlocated& ARecordProcessUnlocated) {
  int hint = 0;
  for (const TID& id : AIDs) {
    const int index = id.empty() ? -1 : FindForWalk(id, hint);
    if (index < 0) {
      if (ARecordProcessUnlocated) ARecordProcessUnlocated(id);
      continue;
    }
    SetCurrentRecordIndex(index);
    // The next search starts just after the visited record. Identifiers listed in record order,
    // say at 3, 4 and 5, are each found by one comparison at the hint.
    hint = index + 1;
    bool stop = false;
    // The process may delete the current record. The next search also tries the slot before the
    // hint, which covers that case.
    ARecordProcess(stop);
    if (stop) return true;
  }
  return false;
}

bool TNuvraTable::ForEach(const TRecordProcess& ARecordProcess) {
  // True is passed as the restore-position argument that EndUpdate receives when the guard ends.
  TNuvraTableUpdateGuard update(*this, true);
  // The walk goes by the identifiers the table holds when it starts, so a process may delete or append
  // records: each record that survives is visited once and appended ones are not visited.
  const TIDs ids = CollectAll();
  return WalkRecordsByID(ids, ARecordProcess, {});
}

bool TNuvraTable::ForEach(const TIDs& AIDs, const TRecordProcess& ARecordProcess,
                          const TRecordProcessUnlocated& ARecordProcessUnlocated) {
  TNuvraTableUpdateGuard update(*this, true);
  return WalkRecordsByID(AIDs, ARecordProcess, ARecordProcessUnlocated);
}

// A zero date visits every record; a nonzero date skips records not actual on it. The walk goes by
// position and rereads RecordCount on each step.
bool TNuvraTable::ForEachRead(const TRecordProcess& ARecordProcess, TDateTime AActualOnDate) {
  TNuvraTableReadGuard read(*this);
  for (int index = 0; index < RecordCount(); ++index) {
    SetCurrentRecordIndex(index);
    if (AActualOnDate != 0 && !CurrentIsActualOnDate(AActualOnDate)) continue;
    bool stop = false;
    ARecordProcess(stop);
    if (stop) return true;
  }
  return false;
}

bool TNuvraTable::ForEachRead(const TIDs& AIDs, const TRecordProcess& ARecordProcess,
                              const TRecordProcessUnlocated& ARecordProcessUnlocated) {
  TNuvraTableReadGuard read(*this);
  return WalkRecordsByID(AIDs, ARecordProcess, ARecordProcessUnlocated);
}

// --- collections ------------------------------------------------------------------------------------------

bool TNuvraTable::CurrentMarksMatch(const TIDs& AMarks, TMarksMatch AMatch) {
  // A table without a marks field gives every record an empty list. mmAny then matches nothing,
  // and mmNone matches everything.
  const TIDs marks = FMarks != nullptr ? FMarks->Values() : TIDs();
  switch (AMatch) {
    case TMarksMatch::mmSame: return SameIDsAnyOrder(marks, AMarks);
    case TMarksMatch::mmAny: return IDsIntersect(marks, AMarks);
    // An empty list of marks excludes nothing, so mmNone with {} matches every record. CollectAll
    // relies on this.
    case TMarksMatch::mmNone: return AMarks.empty() || !IDsIntersect(marks, AMarks);
  }
  return false;
}

TIDs TNuvraTable::CollectMatching(const TIDs& AMarks, TMarksMatch AMatch, TDateTime AActualOnDate) {
  TIDs ids;
  ForEachRead(
      [&](bool&) {
        if (CurrentMarksMatch(AMarks, AMatch)) ids.push_back(Cur());
      },
      AActualOnDate);
  return ids;
}

TIDs TNuvraTable::CollectAll(TDateTime AActualOnDate) {
  // Takes every record, or with a nonzero date every record actual on that date, in record order.
  return CollectMatching({}, TMarksMatch::mmNone, AActualOnDate);
}

TIDs TNuvraTable::CollectWithMarks(const TIDs& AMarks, TDateTime AActualOnDate) {
  return CollectMatching(AMarks, TMarksMatch::mmSame, AActualOnDate);
}

TIDs TNuvraTable::CollectWithAnyOfMarks(const TIDs& AMarks, TDateTime AActualOnDate) {
  return CollectMatching(AMarks, TMarksMatch::mmAny, AActualOnDate);
}

TIDs TNuvraTable::CollectWithoutAnyOfMarks(const TIDs& AMarks, TDateTime AActualOnDate) {
  return CollectMatching(AMarks, TMarksMatch::mmNone, AActualOnDate);
}

// --- actuality --------------------------------------------------------------------------------------------

bool TNuvraTable::CurrentIsActualOnDate(TDateTime ADate, bool AFutureAsActual) {
  // Without an actual-from field every record is actual. The actual-to field is checked for null
  // separately.
  if (FActualFrom == nullptr) return true;
  const TDateTime actualTo = FActualTo != nullptr ? FActualTo->Value() : 0;
  // A zero bound is open. A record ending on the 10th is still actual on the 10th, but not on the
  // 11th.
  if (actualTo != 0 && actualTo < ADate) return false;
  // With AFutureAsActual only the end bound is checked, so a record starting after ADate still
  // counts.
  if (AFutureAsActual) return true;
  const TDateTime actualFrom = FActualFrom->Value();
  return !(actualFrom != 0 && actualFrom > ADate);
}

bool TNuvraTable::CurrentIsActualOnPeriod(TDateTime AFrom, TDateTime ATo) {
  if (FActualFrom == nullptr) return true;
  const TDateTime actualFrom = FActualFrom->Value();
  const TDateTime actualTo = FActualTo != nullptr ? FActualTo->Value() : 0;
  // This is an overlap test in which a zero bound on either side is open. A record from the 5th to
  // the 9th is actual for the period 9th–20th, but not for 10th–20th.
  if (actualFrom != 0 && ATo != 0 && actualFrom > ATo) return false;
  return !(actualTo != 0 && AFrom != 0 && actualTo < AFrom);
}

bool TNuvraTable::CurrentIsActualOnPeriod(const TDatePeriod& APeriod) {
  return CurrentIsActualOnPeriod(APeriod.Start, APeriod.Finish);
}

int TNuvraTable::ActualRecordCount(TDateTime ADate) {
  // Without an actual-from field the count ignores the date. With one, a zero date still counts
  // every record through the walk.
  if (FActualFrom == nullptr) return RecordCount();
  int count = 0;
  ForEachRead([&](bool&) { ++count; }, ADate);
  return count;
}

}  // namespace nuvra
