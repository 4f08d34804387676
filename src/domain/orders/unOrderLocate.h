#pragma once
// Finding one order for a request, by its identifier or its key, and editing it, with the texts a request
// gets for an order that does not exist.

#include <functional>
#include <string_view>

#include "cuID.h"

namespace nuvra {

class TOrdersTable;

// The orders table of the open database.
TOrdersTable& Orders();
// Makes AOrder the current order or raises "Заказ %s не найден в базе данных".
void LocateOrder(TOrdersTable& AOrders, const TID& AOrder);
// Makes the order whose "Key" is AKey current or raises "Заказ с номером <key> не найден в базе данных".
void LocateOrderByKey(TOrdersTable& AOrders, std::string_view AKey);
// Edits order AOrder with AChange and posts it inside one update of the orders; raises the not-found text
// when there is none. When AChange or the post fails the order is left as it was and the update's
// transaction is cancelled, so nothing that AChange posted elsewhere is saved.
void EditOrder(const TID& AOrder, const std::function<void(TOrdersTable&)>& AChange);

}  // namespace nuvra
