#pragma once
// The day a client's debt arose ("MinusDate"): the client's orders spread their prices and paid sums over
// their days, and later overpayments and the client's balance cover earlier days first.

#include <vector>

#include "cuCurrency.h"
#include "cuDateTime.h"

namespace nuvra {

// What one order of the client contributes: its dates, price, paid sum and days.
struct TClientOrderDebt {
  TDateTime DateFrom = 0;
  TDateTime DateTo = 0;
  TNullableCurrency Price;
  TNullableCurrency PriceReceived;
  int Days = 0;  // a value not above 0 counts as one day
};

// The first day whose price stays above what was paid for it once later days' surplus and ABalance cover it;
// 0 when every day is covered.
TDateTime ClientMinusDate(const TNullableCurrency& ABalance, const std::vector<TClientOrderDebt>& AOrders);

}  // namespace nuvra
