#pragma once
// Stay pricing over the database: the items read from "Rooms" (their prices falling back to their
// categories') and the round modes read from "Gen".

#include <vector>

#include "unNuvraTableGuards.h"
#include "unPriceValueOn.h"
#include "unStayPricing.h"

namespace nuvra {

class TRoomsTable;

// The items of a stay as the items table holds them, each read under a read bracket. While it lives, every
// price lookup shares one lookup context. Ownership: uses the table, which outlives it.
class TRoomsStayPricingItems final : public TStayPricingItems {
 public:
  explicit TRoomsStayPricingItems(TRoomsTable& ARooms);

  std::optional<int> Places(const TID& AItem) override;
  bool PricePerClient(const TID& AItem) override;
  TNullableCurrency PricePerDay(int APriceNumber, const TID& AItem, TDateTime AFrom, TDateTime ATo,
                                TDateTime AOnDate) override;
  TNullableCurrency PricePerHour(int APriceNumber, const TID& AItem, const TDateTimePeriod& APeriod,
                                 TDateTime AOnDateTime) override;
  TNullableCurrency PricePerMonth(int APriceNumber, const TID& AItem, TDateTime AFrom, TDateTime ATo,
                                  TDateTime AOnDate) override;

 private:
  // Runs ARead on the item's record inside a read bracket; AMissing when there is no such item.
  template <class TRead, class TResult>
  TResult ReadItem(const TID& AItem, TResult AMissing, TRead&& ARead);

  TRoomsTable& FRooms;
  TNuvraTableReference FReference;
  TPriceLookupScope FLookupScope;
};

// "HourOrdersRoundMode" and "DayOrdersRoundMode" of "Gen"; 0 for a mode without a value.
TStayRoundModes StayRoundModesOfGen();

// CalcPricing over the database's items table with the round modes of "Gen"; no rows without an items table.
std::vector<TStayPriceRow> CalcPricingOfDataBase(const TStayPricingRequest& ARequest);

}  // namespace nuvra
