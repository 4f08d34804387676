#pragma once
// Stay pricing (`CalcPricing`): a stay (items, guests, places, period, price list and tariff) turned into
// price rows, one per item and stretch of equal price: its start, tariff units, count and unit price.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cuCurrency.h"
#include "cuDatePeriod.h"
#include "cuID.h"

namespace nuvra {

// The tariff of a stay (the order's "UseHourPrices").
enum class TStayTimeMode : std::uint8_t { stmDays = 0, stmHours = 1, stmMonths = 2 };

// The two round modes of "Gen": "HourOrdersRoundMode" (0 default, -1 none, 1 ... 999 minutes, 1000 whole
// hours up) and "DayOrdersRoundMode" (0 default, 999 whole days down, 1000 whole days up).
struct TStayRoundModes {
  int HourOrdersRoundMode = 0;
  int DayOrdersRoundMode = 0;
};

// What stay pricing reads of the items ("Rooms" and their categories). Prices fall back to the category's
// when the item has none, as the item price accessors do.
class TStayPricingItems {
 public:
  virtual ~TStayPricingItems() = default;
  // The item's "Places"; nothing when there is no such item.
  virtual std::optional<int> Places(const TID& AItem) = 0;
  // The item's category prices per guest ("PriceForPerson").
  virtual bool PricePerClient(const TID& AItem) = 0;
  virtual TNullableCurrency PricePerDay(int APriceNumber, const TID& AItem, TDateTime AFrom, TDateTime ATo,
                                        TDateTime AOnDate) = 0;
  virtual TNullableCurrency PricePerHour(int APriceNumber, const TID& AItem, const TDateTimePeriod& APeriod,
                                         TDateTime AOnDateTime) = 0;
  virtual TNullableCurrency PricePerMonth(int APriceNumber, const TID& AItem, TDateTime AFrom, TDateTime ATo,
                                          TDateTime AOnDate) = 0;
};

// The stay to price.
struct TStayPricingRequest {
  TIDs Locations;  // items, in order
  TIDs Clients;    // guests, in order; may be empty
  bool UnionPrices = false;
  int PriceNumber = 1;  // -1: no prices
  TStayTimeMode TimeMode = TStayTimeMode::stmDays;
  int Places = 0;
  TDateTimePeriod Period;
  // One association text per guest, parallel to Clients (the order's "CTIAssocs").
  std::vector<std::string> ClientToItemsAssocs;
};

// One price row.
struct TStayPriceRow {
  TID Location;
  TDateTime FromDate = 0;  // the date part of the row's start
  double Count = 0;
  double Times = 0;         // tariff units
  TNullableCurrency Price;  // of one unit for one count; Null when the item has no price

  friend bool operator==(const TStayPriceRow&, const TStayPriceRow&) = default;
};

// One (item, place) pair of a guest's association text.
struct TItemPlace {
  TID Item;
  int Place = 0;
  friend bool operator==(const TItemPlace&, const TItemPlace&) = default;
};

// The pairs of an association text: entries separated by "+" (or blanks; double quotes group), each an
// item identifier optionally followed by "#" and a decimal place number (unreadable: 0; no "#": 0).
std::vector<TItemPlace> ParseClientToItemsAssoc(std::string_view AText);

// Prices the stay. The items are read through AItems only; nothing is changed.
std::vector<TStayPriceRow> CalcPricing(const TStayPricingRequest& ARequest, TStayPricingItems& AItems,
                                       const TStayRoundModes& ARoundModes);

}  // namespace nuvra
