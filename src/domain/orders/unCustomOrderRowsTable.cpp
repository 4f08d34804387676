/*
 * Finds, sums and deletes the rows of orders in a sub-table through FByOrder, an index from an
 * order reference to record numbers. SetOrderKey must run before anything else, because FByOrder
 * stays empty until then and the lookups and the After hooks dereference it. Posting or deleting a
 * row invalidates the index. Any data change resets the orders table's row sums.
 */
#include "unCustomOrderRowsTable.h"

#include "unDomainTableVars.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraIDField.h"
#include "unNuvraTableGuards.h"
#include "unOrdersTable.h"

namespace nuvra {

void TCustomOrderRowsTable::SetOrderKey(TNuvraRefField& AKey) {
  FOrderKey = &AKey;
  // optional::emplace destroys any earlier index, so a second call rebuilds the index on the new
  // key.
  FByOrder.emplace(*this, AKey);
}

TIDs TCustomOrderRowsTable::OrderRows(const TID& AOrder) {
  TIDs rows;
  const TNuvraTableReadGuard read(*this);
  // Identifiers are read by record number, so collecting them does not move the current record.
  for (int record : FByOrder->Records(AOrder)) rows.push_back(ID()->VariantAtRecord(record).AsString());
  return rows;
}

void TCustomOrderRowsTable::DeleteOrderRows(const TID& AOrder) {
  // An empty order returns at once, and nothing is deleted.
  if (AOrder.empty()) return;
  DeleteRecords(OrderRows(AOrder));
}

TNullableCurrency TCustomOrderRowsTable::SumOrderRows(const TIDs& AOrders, const std::function<bool()>& AAccept,
                                                      const std::function<TNullableCurrency()>& AValue) {
  TNullableCurrency sum;
  const TNuvraTableReadGuard read(*this);
  for (const TID& order : AOrders) {
    if (order.empty()) continue;
    for (int record : FByOrder->Records(order)) {
      // Making each row current is what lets AAccept and AValue read its fields; the current
      // record is left on the last row visited.
      SetCurrentRecordIndex(record);
      if (AAccept()) sum = SumCurrency(sum, AValue());
    }
  }
  return sum;
}

void TCustomOrderRowsTable::DataChanged() {
  TNuvraTable::DataChanged();
  // Only a TOrdersTable has sums to reset; any other class in OrdersTable is left alone.
  if (auto* orders = dynamic_cast<TOrdersTable*>(OrdersTable)) orders->ResetRowSums();
}

void TCustomOrderRowsTable::AfterPost(int AInsertingIndex, int AEditingIndex) {
  TNuvraTable::AfterPost(AInsertingIndex, AEditingIndex);
  FByOrder->Invalidate();
}

void TCustomOrderRowsTable::AfterDelete() {
  TNuvraTable::AfterDelete();
  FByOrder->Invalidate();
}

void DeleteRowsOfOrder(const TID& AOrder) {
  // A table whose class is not TCustomOrderRowsTable is skipped rather than failing.
  for (TNuvraTable* table : {OrderLivingTable, OrderServicesTable, OrderPromoCodesTable})
    if (auto* rows = dynamic_cast<TCustomOrderRowsTable*>(table)) rows->DeleteOrderRows(AOrder);
}

TNullableCurrency CurrentCurrency(TNuvraCurrencyField& AField) {
  if (AField.IsNull()) return std::nullopt;
  return AField.Value();
}

std::optional<double> CurrentFloat(TNuvraCustomFloatField& AField) {
  if (AField.IsNull()) return std::nullopt;
  return AField.Value();
}

void SetCalculatedCurrency(TNuvraField& AField, const TNullableCurrency& AValue) {
  // An empty value leaves the field as it was instead of clearing it.
  if (AValue) AField.SetAsVariant(TVariant::FromCurrency(*AValue));
}

}  // namespace nuvra
