#pragma once
// The order a booking cart makes: priced in a checking run that leaves the database as it was, or created
// (or rewritten while still temporary) as a temporary order; and its confirmation for the guest.

#include <string>
#include <string_view>

#include "cuCurrency.h"
#include "cuID.h"
#include "unBookingCartChoice.h"

namespace nuvra {

// What building the order of a cart gives: its prices, and, when created, its key and identifier.
struct TCartOrderResult {
  TNullableCurrency TotalPrice;
  TNullableCurrency LivingPrice;
  std::string OrderKey;
  TID OrderID;
};

// Builds the order of ACart: with ACreate a temporary order is written (or the cart's order rewritten while
// it is still temporary); without it the order is only priced, nothing is written, no client is created and
// no trigger event is raised. A checking run cancels its transaction and gives back every record it touched;
// a run that fails after its transaction began cancels it and marks the database's tables as differing from
// the files. Raises the booking texts on failure: a refused period, an offer not found or occupied, an
// offer's limit, a promo code.
TCartOrderResult CalcCartOrder(const TCart& ACart, bool ACreate);

// Whether order AOrder exists under a key other than AKey: a cart that names it with another key was not
// given it by this worker (the key is returned with the order made from the cart), so it is not its order.
bool IsForeignOrder(const TID& AOrder, std::string_view AKey);

// The client of online account AAccount: raises "Учетная запись не найдена в базе данных" when there is no
// such account, "Клиент не найден в базе данных" when its client is not in the clients table, and that online
// accounts are not available yet while the accounts table has no client field.
TID OnlineAccountClient(const TID& AAccount);

// Confirms order AOrder for the guest: when AOnlineClient is given, or the booking settings require
// registration, the online account must exist with its client; then the account's client joins the order's
// clients and a temporary order becomes unprocessed (state 5). An unknown order gives
// "Заказ %s не найден в базе данных".
void ConfirmCartOrder(const TID& AOnlineClient, const TID& AOrder);

}  // namespace nuvra
