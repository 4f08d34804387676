/*
 * Reads and writes one access item's record restrictions under a knot's short keys, merges a read
 * entry into a write entry, and turns a creation-window code into its first allowed day. Saving
 * skips unset values, and loading gives each missing key the same default, so every set value
 * survives a save and reload.
 */
#include "unAccessItemAddits.h"

#include "cuKnot.h"

namespace nuvra {

namespace {
constexpr std::string_view cOwnerOnlyKey = "UO";
constexpr std::string_view cCreateDateOnlyKey = "LM";
constexpr std::string_view cExecutionPeriodKey = "EP";
constexpr std::string_view cExecutionDaysBeforeKey = "EB";
constexpr std::string_view cExecutionDaysAfterKey = "EA";
constexpr std::string_view cMarkOnlyKey = "MarkOnly";
constexpr std::string_view cExceptMarkKey = "ExceptMark";
constexpr std::string_view cOrMarksKey = "OrMarks";
}  // namespace

// The day bounds are not checked here; with the period flag off they have no effect.
bool TAccessItemAddits::IsEmpty() const {
  return !FOwnerOnly && FCreateDateOnly == 0 && !FExecutionPeriod && FMarkOnly.empty() && FExceptMark.empty() &&
         FOrMarks.empty();
}

void TAccessItemAddits::LoadFromKnot(const TKnot& AKnot) {
  FOwnerOnly = AKnot.ReadBool(cOwnerOnlyKey, false);
  FCreateDateOnly = AKnot.ReadInt(cCreateDateOnlyKey, 0);
  FExecutionPeriod = AKnot.ReadBool(cExecutionPeriodKey, false);
  FExecutionDaysBefore = AKnot.ReadInt(cExecutionDaysBeforeKey, 0);
  FExecutionDaysAfter = AKnot.ReadInt(cExecutionDaysAfterKey, 0);
  FMarkOnly = AKnot.ReadStr(cMarkOnlyKey);
  FExceptMark = AKnot.ReadStr(cExceptMarkKey);
  FOrMarks = CommaTextToIDs(AKnot.ReadStr(cOrMarksKey));
}

void TAccessItemAddits::SaveToKnot(TKnot& AKnot) const {
  if (FOwnerOnly) AKnot.WriteBool(cOwnerOnlyKey, true);
  if (FCreateDateOnly != 0) AKnot.WriteInt(cCreateDateOnlyKey, FCreateDateOnly);
  if (FExecutionPeriod) {
    AKnot.WriteBool(cExecutionPeriodKey, true);
    // The day bounds are written only together with the flag, so bounds held while the flag is off
    // are not saved and load back as 0.
    AKnot.WriteInt(cExecutionDaysBeforeKey, FExecutionDaysBefore);
    AKnot.WriteInt(cExecutionDaysAfterKey, FExecutionDaysAfter);
  }
  if (!FMarkOnly.empty()) AKnot.WriteStr(cMarkOnlyKey, FMarkOnly);
  if (!FExceptMark.empty()) AKnot.WriteStr(cExceptMarkKey, FExceptMark);
  if (!FOrMarks.empty()) AKnot.WriteStr(cOrMarksKey, IDsToCommaText(FOrMarks));
}

// Marks and day bounds stay the write entry's own.
void TAccessItemAddits::MergeReadIntoWrite(const TAccessItemAddits& ARead) {
  FOwnerOnly = FOwnerOnly || ARead.FOwnerOnly;
  if (FCreateDateOnly == 0) FCreateDateOnly = ARead.FCreateDateOnly;
  FExecutionPeriod = FExecutionPeriod || ARead.FExecutionPeriod;
}

TDateTime CreationWindowStart(int ACode, TDateTime AToday) {
  const TDateTime today = DateOf(AToday);
  switch (ACode) {
    case 0: return 0;
    // In day numbers, for today 45000 code 1 gives 44971, so 30 days count including today; code 8
    // gives 44994, which is seven days.
    case 1: return today - 29;
    case 8: return today - 6;
    case 10: return today - 183;
    case 11: return IncMonth(today, -12);
    default: return today;
  }
}

}  // namespace nuvra
