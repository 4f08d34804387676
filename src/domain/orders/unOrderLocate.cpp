#include "unOrderLocate.h"

#include <fmt/printf.h>

#include <string>

#include "cuException.h"
#include "cuScopeGuard.h"
#include "cuVariant.h"
#include "unDomainTableVars.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOrdersTable.h"

namespace nuvra {

TOrdersTable& Orders() { return dynamic_cast<TOrdersTable&>(*OrdersTable); }

void LocateOrder(TOrdersTable& AOrders, const TID& AOrder) {
  if (AOrder.empty() || !AOrders.Locate(AOrder))
    throw Exception(fmt::sprintf("Заказ %s не найден в базе данных", AOrder));
}

void LocateOrderByKey(TOrdersTable& AOrders, std::string_view AKey) {
  if (AKey.empty() || !AOrders.Locate1(AOrders.Key(), TVariant(std::string(AKey))))
    throw Exception("Заказ с номером " + std::string(AKey) + " не найден в базе данных");
}

void EditOrder(const TID& AOrder, const std::function<void(TOrdersTable&)>& AChange) {
  TOrdersTable& orders = Orders();
  const TNuvraTableReference reference(orders);
  const TNuvraTableUpdateGuard update(orders, true);
  LocateOrder(orders, AOrder);
  // A change may post rows of other tables before it fails: then nothing of the update is saved, and a
  // standing worker, whose tables no longer match the files, is replaced.
  const TScopeFailure cancelTransaction([] {
    NuvraDataBase()->CancelTransaction_ReadMe();
    NuvraDataBase()->MarkTablesDiffer();
  });
  orders.Edit();
  const TScopeFailure cancel([&orders] { orders.Cancel(); });
  AChange(orders);
  orders.Post();
}

}  // namespace nuvra
