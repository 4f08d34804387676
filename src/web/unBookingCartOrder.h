#pragma once
// The order a booking cart makes: priced in a checking run that leaves the database as it was, or created
// (or rewritten while still temporary) as a temporary order.

#include <string>

#include "cuCurrency.h"
#include "cuID.h"
#include "unBookingCart.h"

namespace nuvra {

// What building the order of a cart gives: its prices, and, when created, its key and identifier.
struct TCartOrderResult {
  TNullableCurrency TotalPrice;
  TNullableCurrency LivingPrice;
  std::string OrderKey;
  TID OrderID;
};

// Builds the order of ACart: with ACreate a temporary order is written (or the cart's temporary order
// rewritten); without it the order is only priced and nothing stays. Raises the booking texts on failure.
TCartOrderResult CalcCartOrder(const TCart& ACart, bool ACreate);

}  // namespace nuvra
