#include "cuTypedColumns.h"

#include <algorithm>

namespace nuvra {

void TBooleanColumn::SetValues(int ARecordIndex, bool AValue) {
  if (GetValues(ARecordIndex) == AValue) return;
  CellForWrite(ARecordIndex) = AValue;
  FTrueCount += AValue ? 1 : -1;
}

int TBooleanColumn::IndexOf(bool AValue, int AFromIndex) const {
  const int from = std::max(AFromIndex, 0);
  if (IsAll(AValue)) return from < FCount ? from : -1;
  return FindCell(from, !AValue, [&](std::uint8_t ACell) { return (ACell != 0) == AValue; });
}

void TBooleanColumn::FillByValue(bool AValue) {
  if (!AValue) {
    ClearStorage();
    FTrueCount = 0;
    return;
  }
  if (IsAll(true)) return;
  FValues.assign(static_cast<std::size_t>(FCount), 1);
  FTrueCount = FCount;
}

void TBooleanColumn::ClearValues() {
  TLazyColumn::ClearValues();
  FTrueCount = 0;
}

void TBooleanColumn::DeleteValues(int AIndex, int ACount) {
  if (HasStorage()) {
    for (int index = AIndex; index < AIndex + ACount; ++index) FTrueCount -= FValues[index];
  }
  TLazyColumn::DeleteValues(AIndex, ACount);
}

}  // namespace nuvra
