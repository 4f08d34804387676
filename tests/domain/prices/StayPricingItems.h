#pragma once
// Items for stay pricing tests and benchmarks: each with its places, whether it is priced per guest, and its
// dated rule documents, priced through ValueOn as the price table prices them.

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "unPriceValueOn.h"
#include "unStayPricing.h"

namespace nuvra::test {

struct TStayItem {
  int Places = 1;
  bool PricePerClient = false;
  std::map<TDateTime, TPricesTableDateItem> Rules;  // by first day
};

class TStayItems : public TStayPricingItems {
 public:
  std::map<TID, TStayItem> Items;
  TPriceLookupContext Context;

  std::optional<int> Places(const TID& AItem) override {
    const auto found = Items.find(AItem);
    return found != Items.end() ? std::optional<int>(found->second.Places) : std::nullopt;
  }
  bool PricePerClient(const TID& AItem) override { return Items.at(AItem).PricePerClient; }
  TNullableCurrency PricePerDay(int, const TID& AItem, TDateTime AFrom, TDateTime ATo, TDateTime AOnDate) override {
    return Price(AItem, DaysUnit({AFrom, ATo}, AOnDate));
  }
  TNullableCurrency PricePerHour(int, const TID& AItem, const TDateTimePeriod& APeriod,
                                 TDateTime AOnDateTime) override {
    return Price(AItem, HoursUnit(APeriod, AOnDateTime));
  }
  TNullableCurrency PricePerMonth(int, const TID& AItem, TDateTime AFrom, TDateTime ATo, TDateTime AOnDate) override {
    return Price(AItem, MonthsUnit({AFrom, ATo}, AOnDate));
  }

  // The rule of the item on the day of AUnit, priced for it.
  TNullableCurrency Price(const TID& AItem, const TPriceUnit& AUnit) {
    const std::map<TDateTime, TPricesTableDateItem>& rules = Items.at(AItem).Rules;
    auto after = rules.upper_bound(MinuteToDateTime(DayNumber(AUnit.OnMinute) * cMinutesPerDay));
    if (after == rules.begin()) return std::nullopt;
    return ValueOn(std::prev(after)->second, AUnit, Context);
  }
};

}  // namespace nuvra::test
