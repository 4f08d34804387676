#pragma once
// TCustomOrderRowsTable: what the sub-tables of orders share: the rows of an order found through an index
// by their order reference, the null-aware money sums over the rows of some orders, the deletion of an
// order's rows, and telling the orders table that its sums are out of date when rows change.

#include <functional>
#include <optional>

#include "cuCurrency.h"
#include "cuID.h"
#include "unNuvraTable.h"
#include "unRecordsByKeyIndex.h"

namespace nuvra {

class TNuvraCurrencyField;
class TNuvraCustomFloatField;
class TNuvraRefField;

// The base of the living rows and of the job tables. A derived constructor names its order reference with
// SetOrderKey.
class TCustomOrderRowsTable : public TNuvraTable {
 public:
  using TNuvraTable::TNuvraTable;

  // The order reference of the rows.
  TNuvraRefField* OrderKey() const { return FOrderKey; }
  // The identifiers of AOrder's rows, in table order.
  TIDs OrderRows(const TID& AOrder);
  // Deletes every row of AOrder inside one update of this table.
  void DeleteOrderRows(const TID& AOrder);

 protected:
  void SetOrderKey(TNuvraRefField& AKey);
  // The null-aware sum of AValue over the rows of AOrders that AAccept takes; each row is the current record
  // while both run, inside a read of the table.
  TNullableCurrency SumOrderRows(const TIDs& AOrders, const std::function<bool()>& AAccept,
                                 const std::function<TNullableCurrency()>& AValue);

  // The orders' sums follow the rows.
  void DataChanged() override;
  // The index follows every posted or deleted row at once.
  void AfterPost(int AInsertingIndex, int AEditingIndex) override;
  void AfterDelete() override;

 private:
  TNuvraRefField* FOrderKey = nullptr;
  std::optional<TRecordsByKeyIndex> FByOrder;  // made once the order reference exists
};

// Deletes the rows of AOrder in every sub-table of orders (living rows and job tables) that has a class of
// its own: what deleting an order with its sub-records does before the order goes.
void DeleteRowsOfOrder(const TID& AOrder);

// The current record's value of a currency field; empty when it has none.
TNullableCurrency CurrentCurrency(TNuvraCurrencyField& AField);
// The current record's value of a float field; empty when it has none.
std::optional<double> CurrentFloat(TNuvraCustomFloatField& AField);
// Sets a calculated field to AValue, or leaves it empty.
void SetCalculatedCurrency(TNuvraField& AField, const TNullableCurrency& AValue);

}  // namespace nuvra
