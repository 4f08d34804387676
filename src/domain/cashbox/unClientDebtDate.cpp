#include "unClientDebtDate.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace nuvra {

namespace {

// A day's price and what was paid for it.
struct TDayValues {
  TCurrency Price;
  TCurrency PriceReceived;
};

using TDays = std::map<int, TDayValues>;  // by day number, so in the order of "yyyymmdd"

// Spreads AOrder's price and paid sum over its days; returns the paid sum its days did not take.
TCurrency SpreadOrder(const TClientOrderDebt& AOrder, TDays& ADays) {
  const TDateTime start = AOrder.DateFrom;
  const TDateTime end = AOrder.DateTo == AOrder.DateFrom ? start + 1 : AOrder.DateTo;
  const TCurrency share = AOrder.Price.value_or(TCurrency()) / std::max(AOrder.Days, 1);
  TCurrency remainder = AOrder.PriceReceived.value_or(TCurrency());
  for (TDateTime day = start; day < end; day += 1) {
    TDayValues& values = ADays[static_cast<int>(std::floor(day))];
    values.Price += share;
    if (share > remainder) {
      if (remainder > TCurrency()) values.PriceReceived += remainder;
      remainder = TCurrency();
    } else {
      values.PriceReceived += share;
      remainder -= share;
    }
  }
  return remainder;
}

// Takes up to ANeed from the paid sums of the days after AFrom, latest first; returns what it took.
TCurrency TakeFromLaterDays(TDays& ADays, TDays::iterator AFrom, TCurrency ANeed) {
  TCurrency taken;
  for (auto later = ADays.rbegin(); later != ADays.rend() && later->first > AFrom->first && taken < ANeed; ++later) {
    TCurrency& received = later->second.PriceReceived;
    if (received <= TCurrency()) continue;
    const TCurrency take = std::min(received, ANeed - taken);
    received -= take;
    taken += take;
  }
  return taken;
}

}  // namespace

TDateTime ClientMinusDate(const TNullableCurrency& ABalance, const std::vector<TClientOrderDebt>& AOrders) {
  TCurrency pool = ABalance.value_or(TCurrency());
  TDays days;
  for (const TClientOrderDebt& order : AOrders) pool += SpreadOrder(order, days);
  for (auto day = days.begin(); day != days.end(); ++day) {
    TDayValues& values = day->second;
    if (values.Price <= values.PriceReceived) continue;
    const TCurrency debt = values.Price - values.PriceReceived;
    TCurrency covered = TakeFromLaterDays(days, day, debt);
    const TCurrency shortfall = debt - covered;
    if (shortfall > TCurrency()) {
      if (pool >= shortfall) {
        pool -= shortfall;
        covered += shortfall;
      } else if (pool > TCurrency()) {
        covered += pool;
        pool = TCurrency();
      }
    }
    values.PriceReceived += covered;
    if (values.Price > values.PriceReceived) return day->first;
  }
  return 0;
}

}  // namespace nuvra
