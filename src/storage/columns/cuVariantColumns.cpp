/*
 * Stores variant values in heap cells, and passes the reads and writes of a virtual column to its
 * owner's events.
 */
#include "cuVariantColumns.h"

namespace nuvra {

TVariant TVariantColumn::GetValues(int ARecordIndex) const {
  const std::unique_ptr<TVariant>* cell = StoredCell(ARecordIndex);
  return cell != nullptr && *cell != nullptr ? **cell : TVariant();
}

void TVariantColumn::SetValues(int ARecordIndex, const TVariant& AValue) {
  if (AValue.IsNull()) {
    // Null resets the cell without making storage; without storage every value already reads as
    // Null.
    if (HasStorage()) FValues[ARecordIndex].reset();
    return;
  }
  std::unique_ptr<TVariant>& cell = CellForWrite(ARecordIndex);
  // An existing heap variant is assigned in place.
  if (cell != nullptr) {
    *cell = AValue;
  } else {
    cell = std::make_unique<TVariant>(AValue);
  }
}

int TVariantColumn::IndexOf(const TVariant& AValue, int AFromIndex) const {
  return FindCell(AFromIndex, AValue.IsNull(), [&](const std::unique_ptr<TVariant>& ACell) {
    // An empty cell matches only a Null AValue.
    return ACell != nullptr ? *ACell == AValue : AValue.IsNull();
  });
}

TVariant TVirtualColumn::GetValues(int ARecordIndex) {
  TVariant value;
  // Without a handler, or when the handler leaves value unset, the default TVariant is answered.
  if (FOnGetValue) FOnGetValue(this, ARecordIndex, value);
  return value;
}

void TVirtualColumn::SetValues(int ARecordIndex, const TVariant& AValue) {
  if (FOnSetValue) FOnSetValue(this, ARecordIndex, AValue);
}

}  // namespace nuvra
