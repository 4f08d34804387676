/*
 * Serves stay pricing from the rooms table. Each TStayPricingItems accessor goes through ReadItem,
 * which locates the item under a read guard and returns the given missing value when Locate fails.
 * Price accessors also turn a Null variant into an empty price. CalcPricingOfDataBase needs
 * RoomsTable to be a TRoomsTable, reads the round modes from Gen on each call, and prices through
 * an adapter that lives only for that call.
 */
#include "unStayPricingRooms.h"

#include "unDomainTableVars.h"
#include "unGenSettings.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unRoomsTable.h"

namespace nuvra {

namespace {

// A Null value becomes an empty price, so that "no price" stays distinct from a price of zero.
TNullableCurrency ToCurrency(const TVariant& AValue) {
  if (AValue.IsNull()) return std::nullopt;
  return AValue.AsCurrency();
}

}  // namespace

TRoomsStayPricingItems::TRoomsStayPricingItems(TRoomsTable& ARooms) : FRooms(ARooms), FReference(ARooms) {}

// The guard is held until ARead returns, so ARead reads the record Locate made current. The
// missing values are nothing for Places, which marks the item not found; false for PricePerClient;
// and an empty price.
template <class TRead, class TResult>
TResult TRoomsStayPricingItems::ReadItem(const TID& AItem, TResult AMissing, TRead&& ARead) {
  TNuvraTableReadGuard read(FRooms);
  if (!FRooms.Locate(AItem)) return AMissing;
  return ARead();
}

std::optional<int> TRoomsStayPricingItems::Places(const TID& AItem) {
  return ReadItem(AItem, std::optional<int>(), [&] { return std::optional<int>(FRooms.Places()->Value()); });
}

bool TRoomsStayPricingItems::PricePerClient(const TID& AItem) {
  return ReadItem(AItem, false, [&] { return FRooms.CurrentPricePerClient(); });
}

TNullableCurrency TRoomsStayPricingItems::PricePerDay(int APriceNumber, const TID& AItem, TDateTime AFrom,
                                                      TDateTime ATo, TDateTime AOnDate) {
  return ReadItem(AItem, TNullableCurrency(), [&] {
    return ToCurrency(FRooms.ActualPricePerDayForCurrentRoom(APriceNumber, AFrom, ATo, AOnDate));
  });
}

TNullableCurrency TRoomsStayPricingItems::PricePerHour(int APriceNumber, const TID& AItem,
                                                       const TDateTimePeriod& APeriod, TDateTime AOnDateTime) {
  return ReadItem(AItem, TNullableCurrency(), [&] {
    return ToCurrency(FRooms.ActualPricePerHourForCurrentRoom(APriceNumber, APeriod, AOnDateTime));
  });
}

TNullableCurrency TRoomsStayPricingItems::PricePerMonth(int APriceNumber, const TID& AItem, TDateTime AFrom,
                                                        TDateTime ATo, TDateTime AOnDate) {
  return ReadItem(AItem, TNullableCurrency(), [&] {
    return ToCurrency(FRooms.ActualPricePerMonthForCurrentRoom(APriceNumber, AFrom, ATo, AOnDate));
  });
}

TStayRoundModes StayRoundModesOfGen() {
  const TGenSettings settings = ReadGenSettings(GenTable);
  return {settings.HourOrdersRoundMode, settings.DayOrdersRoundMode};
}

std::vector<TStayPriceRow> CalcPricingOfDataBase(const TStayPricingRequest& ARequest) {
  auto* rooms = dynamic_cast<TRoomsTable*>(RoomsTable);
  // No rows when RoomsTable is null or holds another table type.
  if (rooms == nullptr) return {};
  TRoomsStayPricingItems items(*rooms);
  return CalcPricing(ARequest, items, StayRoundModesOfGen());
}

}  // namespace nuvra
