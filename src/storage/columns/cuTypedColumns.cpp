/*
 * Keeps TBooleanColumn's True count and its list of recently set True records in step with every
 * change to the values.
 */
#include "cuTypedColumns.h"

#include <algorithm>

namespace nuvra {

void TBooleanColumn::SetValues(int ARecordIndex, bool AValue) {
  // An unchanged value is skipped, so FTrueCount stays exact.
  if (GetValues(ARecordIndex) == AValue) return;
  // Without storage, tracking of the True set starts afresh.
  if (!HasStorage()) FTrueSetLost = false;
  CellForWrite(ARecordIndex) = AValue;
  FTrueCount += AValue ? 1 : -1;
  if (!AValue || FTrueSetLost) return;
  // The 65th True since the last fill gives up the list.
  if (FTrueSet.size() < cFewTrue)
    FTrueSet.push_back(ARecordIndex);
  else
    LoseTrueSet();
}

int TBooleanColumn::IndexOf(bool AValue, int AFromIndex) const {
  const int from = std::max(AFromIndex, 0);
  // When every value equals AValue, the first index from AFromIndex is the answer without a scan.
  if (IsAll(AValue)) return from < FCount ? from : -1;
  return FindCell(from, !AValue, [&](std::uint8_t ACell) { return (ACell != 0) == AValue; });
}

void TBooleanColumn::FillByValue(bool AValue) {
  if (!AValue) {
    if (HasStorage() && !FTrueSetLost) {
      for (const std::int32_t record : FTrueSet) FValues[record] = 0;
    } else {
      ClearStorage();
    }
    FTrueSet.clear();
    FTrueSetLost = false;
    FTrueCount = 0;
    return;
  }
  if (IsAll(true)) return;
  FValues.assign(static_cast<std::size_t>(FCount), 1);
  FTrueCount = FCount;
  LoseTrueSet();
}

void TBooleanColumn::ClearValues() {
  TLazyColumn::ClearValues();
  FTrueCount = 0;
  FTrueSet.clear();
  FTrueSetLost = false;
}

void TBooleanColumn::DeleteValues(int AIndex, int ACount) {
  if (HasStorage()) {
    // Trues in the deleted range are subtracted before the base class drops them.
    for (int index = AIndex; index < AIndex + ACount; ++index) FTrueCount -= FValues[index];
  }
  TLazyColumn::DeleteValues(AIndex, ACount);
  LoseTrueSet();
}

void TBooleanColumn::InsertValues(int AIndex, int ACount) {
  TLazyColumn::InsertValues(AIndex, ACount);
  // An added or moved record makes the listed indices stale, so the list is given up.
  LoseTrueSet();
}

void TBooleanColumn::ExchangeValues(int AIndex1, int AIndex2) {
  TLazyColumn::ExchangeValues(AIndex1, AIndex2);
  LoseTrueSet();
}

void TBooleanColumn::MoveValue(int ACurIndex, int ANewIndex) {
  TLazyColumn::MoveValue(ACurIndex, ANewIndex);
  LoseTrueSet();
}

}  // namespace nuvra
