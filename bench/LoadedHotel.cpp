/*
 * Fills the process-wide tables with the generated hotel and keeps one such hotel per process. The
 * constructor generates the hotel and makes the optional SQLite copy first. It then reads resident
 * memory, loads categories, prices, rooms and offers, then the orders, and reads resident memory
 * again. LoadedHotel rebuilds the hotel only when the order count changes.
 */
#include "LoadedHotel.h"

#include <string>

#include "ProcessMemory.h"
#include "cuCurrency.h"
#include "unInternetItemsTable.h"
#include "unPriceRules.h"
#include "unPricesTable.h"

namespace nuvra::bench {

namespace {

// A category's day price for a year: a base and 20 % more on Fridays and Saturdays.
std::string YearRule(int ACategory, int AYear) {
  TPricesTableDateItem rule;
  // For category 2 in year 3 the base is 3000 + 200 + 150 = 3350; the weekend item raises it by
  // 120 percent of that value on week days 5 and 6.
  rule.Value = TCurrency::FromInt(3000 + 100 * ACategory + 50 * AYear);
  TPricesTableValueItem& weekEnd = rule.AddValueItem();
  weekEnd.Kind = TPricesTableValueItemKind::pikMoreThanPieces;
  weekEnd.Pieces = 0;
  weekEnd.Value = TCurrency::FromInt(120);
  weekEnd.ValueIsPercent = true;
  weekEnd.WeekDaysUsed.Include(5);
  weekEnd.WeekDaysUsed.Include(6);
  return rule.GetAsPackedString();
}

}  // namespace

TLoadedHotel::TLoadedHotel(std::int64_t AOrderCount, bool AWithSqlite)
    : OrderCount(AOrderCount),
      Hotel(GenerateHotel(AOrderCount, Date())),
      Prices(*PricesTable),
      Offers(*InternetItemsTable) {
  // The SQLite copy is made before ResidentBeforeBytes is read, so the loaded-minus-before
  // difference counts only the tables.
  if (AWithSqlite) Sqlite = std::make_unique<TSqliteHotel>(Account.Folder() + "hotel.sqlite", Hotel);
  ResidentBeforeBytes = ResidentBytes();
  LoadRoomsAndPrices();
  LoadOrders();
  ResidentLoadedBytes = ResidentBytes();
}

void TLoadedHotel::LoadRoomsAndPrices() {
  for (std::size_t category = 0; category < Hotel.Categories.size(); ++category) {
    test::TOccupancyAccount::AddCategory(Hotel.Categories[category], "Category " + std::to_string(category));
    // The loop runs to cHotelYears inclusive, giving 11 rules per category. Each starts 365 days
    // after the previous one from FirstDay, so the last begins at the end of the ten years.
    for (int year = 0; year <= cHotelYears; ++year) {
      const TNuvraTableUpdateGuard update(*PricesTable, false);
      PricesTable->AppendWithID("P" + std::to_string(category) + "_" + std::to_string(year));
      PricesTable->FindField("TableAndFieldName")->SetAsVariant(TVariant("RoomTypes.Price"));
      PricesTable->FindField("RefID")->SetAsVariant(TVariant(Hotel.Categories[category]));
      PricesTable->FindField("ValueActualFrom")->SetAsVariant(TVariant::FromDateTime(Hotel.FirstDay + 365 * year));
      PricesTable->FindField("PeriodValues")->SetAsVariant(TVariant(YearRule(int(category), year)));
      PricesTable->Post();
    }
  }
  for (const THotelRoom& room : Hotel.Rooms) test::TOccupancyAccount::AddItem(room.ID, "Room " + room.ID, room.Category);
  auto& offers = static_cast<TInternetItemsTable&>(*InternetItemsTable);
  for (const THotelOffer& offer : Hotel.Offers) {
    const TNuvraTableUpdateGuard update(offers, false);
    offers.AppendWithID(offer.ID);
    offers.FindField("Name")->SetAsVariant(TVariant("Offer " + offer.ID));
    offers.ItemType()->ID()->SetValue(offer.Category);
    offers.Post();
  }
}

void TLoadedHotel::LoadOrders() {
  TOrdersTable& orders = test::TOccupancyAccount::Orders();
  orders.BeginLoading();
  // Orders are appended in Hotel.Orders order, which is by arrival, between BeginLoading and
  // EndLoading.
  for (const THotelOrder& order : Hotel.Orders) {
    orders.AppendWithID(order.ID);
    test::WriteOrderFields(orders, {.ID = order.ID,
                                    .Items = order.Rooms,
                                    .DateFrom = order.DateFrom,
                                    .DateTo = order.DateTo,
                                    .State = order.Cancelled ? osCancelled : osBooking});
    orders.Post();
  }
  orders.EndLoading();
}

TLoadedHotel& LoadedHotel(std::int64_t AOrderCount, bool AWithSqlite) {
  static std::unique_ptr<TLoadedHotel> hotel;
  // Only the count is compared, so a later call with a different AWithSqlite returns the existing
  // hotel as it was first made.
  if (!hotel || hotel->OrderCount != AOrderCount) {
    // Resetting first lets the old hotel's destructor run before the new constructor writes into
    // the same process-wide tables.
    hotel.reset();
    hotel = std::make_unique<TLoadedHotel>(AOrderCount, AWithSqlite);
  }
  return *hotel;
}

TDateTimePeriod BenchStay() {
  // Date() is a whole day; the stay's times are day fractions added to it, from arrival + 14 hours
  // to arrival + 3 days + 12 hours.
  const TDateTime arrival = Date() + 30;
  return {arrival + 14 * OneHour, arrival + 3 + 12 * OneHour};
}

}  // namespace nuvra::bench
