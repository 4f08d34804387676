#pragma once
// TAccessItemAddits: the record-level restrictions of one access item in one direction (read or write), as
// a user's "Addits" knot stores them, with the creation windows they name.

#include "cuDateTime.h"
#include "cuID.h"

namespace nuvra {

class TKnot;

// The restrictions; an entry with none set is empty.
struct TAccessItemAddits {
  bool FOwnerOnly = false;        // "UO": only records owned by the user
  int FCreateDateOnly = 0;        // "LM": the creation-window code, 0 for none
  bool FExecutionPeriod = false;  // "EP": only records whose execution period lies near today
  int FExecutionDaysBefore = 0;   // "EB"
  int FExecutionDaysAfter = 0;    // "EA"
  TID FMarkOnly;                  // "MarkOnly": only records carrying this mark
  TID FExceptMark;                // "ExceptMark": no records carrying this mark
  TIDs FOrMarks;                  // "OrMarks": records carrying any of these pass every other restriction

  bool IsEmpty() const;
  // Reads the keys of AKnot; a missing key leaves its restriction unset.
  void LoadFromKnot(const TKnot& AKnot);
  // Writes only what is set: "UO" as true, "LM" when non-zero, "EP" with "EB" and "EA" only when the period
  // flag is set, the mark keys only when not empty.
  void SaveToKnot(TKnot& AKnot) const;
  // What a write entry takes from the read entry of the same item: the owner-only flag when either has it,
  // the read entry's creation window when its own is 0, the execution-period flag when either has it (its
  // own day bounds stay).
  void MergeReadIntoWrite(const TAccessItemAddits& ARead);
};

// The first day a record may have been created on under the creation-window code ACode, for the day
// AToday: code 1 the last 30 days, 8 the last 7, 10 the last 184, 11 the same day twelve months back, any
// other non-zero code today only. Code 0 has no window: the result is 0.
TDateTime CreationWindowStart(int ACode, TDateTime AToday);

}  // namespace nuvra
