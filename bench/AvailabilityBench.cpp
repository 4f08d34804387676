// The availability of a 3-night stay in a hotel of 500 rooms in 20 categories, with one booking offer per
// category and 100 000 or 1 000 000 orders over ten years: which rooms of each offer are free, and the price
// of the stay in the first free room of each offer (price list 10, one place, united prices), as a booking
// page asks it of a standing worker. Answered (a) by the worker's own code, in-process on the loaded tables,
// and (b) by SQLite in the same process, holding the same data in a database file with the natural indexes,
// its best query giving the free rooms, followed by the same pricing code.
//
// Until the booking widget's own answer is in place, (a) is its parts as they stand: the rooms of every
// offer's category ("GetActualRoomsByRoomType"), the rooms that orders hold taken out of them through the
// orders index (DeleteOccupiedLocations) and the stay priced for the first free room of each offer
// (CalcPricingOfDataBase). Counters: the free rooms found, the process's resident memory before and after the
// hotel was loaded into the worker's tables (the SQLite copy is made after that), and the database file size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HotelGenerator.h"
#include "OccupancyAccount.h"
#include "ProcessMemory.h"
#include "SqliteHotel.h"
#include "unDomainSchema.h"
#include "unOccupiedLocations.h"
#include "unPriceRules.h"
#include "unRoomPrices.h"
#include "unStayPricingRooms.h"

namespace {

using namespace nuvra;
using bench::THotel;

// A category's day price for a year: a base and 20 % more on Fridays and Saturdays.
std::string YearRule(int ACategory, int AYear) {
  TPricesTableDateItem rule;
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

// The hotel loaded into the worker's tables (as read from files: the orders without a transaction) and into
// an SQLite file beside them; the previous hotel goes first (the tables are process-wide).
struct TLoadedHotel {
  explicit TLoadedHotel(std::int64_t AOrderCount)
      : OrderCount(AOrderCount), Hotel(bench::GenerateHotel(AOrderCount, Date())), Prices(*PricesTable) {
    ResidentBeforeBytes = bench::ResidentBytes();
    LoadRoomsAndPrices();
    LoadOrders();
    ResidentLoadedBytes = bench::ResidentBytes();
    Sqlite = std::make_unique<bench::TSqliteHotel>(Account.Folder() + "hotel.sqlite", Hotel);
  }

  void LoadRoomsAndPrices() {
    for (std::size_t category = 0; category < Hotel.Categories.size(); ++category) {
      test::TOccupancyAccount::AddCategory(Hotel.Categories[category], "Category " + std::to_string(category));
      for (int year = 0; year <= bench::cHotelYears; ++year) {
        const TNuvraTableUpdateGuard update(*PricesTable, false);
        PricesTable->AppendWithID("P" + std::to_string(category) + "_" + std::to_string(year));
        PricesTable->FindField("TableAndFieldName")->SetAsVariant(TVariant("RoomTypes.Price"));
        PricesTable->FindField("RefID")->SetAsVariant(TVariant(Hotel.Categories[category]));
        PricesTable->FindField("ValueActualFrom")->SetAsVariant(TVariant::FromDateTime(Hotel.FirstDay + 365 * year));
        PricesTable->FindField("PeriodValues")->SetAsVariant(TVariant(YearRule(int(category), year)));
        PricesTable->Post();
      }
    }
    for (const bench::THotelRoom& room : Hotel.Rooms)
      test::TOccupancyAccount::AddItem(room.ID, "Room " + room.ID, room.Category);
  }

  void LoadOrders() {
    TOrdersTable& orders = test::TOccupancyAccount::Orders();
    orders.BeginLoading();
    for (const bench::THotelOrder& order : Hotel.Orders) {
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

  std::int64_t OrderCount;
  THotel Hotel;
  test::TOccupancyAccount Account;
  TNuvraTableReference Prices;
  std::int64_t ResidentBeforeBytes = 0;
  std::int64_t ResidentLoadedBytes = 0;
  std::unique_ptr<bench::TSqliteHotel> Sqlite;
};

TLoadedHotel& HotelOf(std::int64_t AOrderCount) {
  static std::unique_ptr<TLoadedHotel> hotel;
  if (!hotel || hotel->OrderCount != AOrderCount) {
    hotel.reset();
    hotel = std::make_unique<TLoadedHotel>(AOrderCount);
  }
  return *hotel;
}

// Three nights a month from today, arriving at 14:00 and leaving at 12:00.
TDateTimePeriod Request() {
  const TDateTime arrival = Date() + 30;
  return {arrival + 14 * OneHour, arrival + 3 + 12 * OneHour};
}

// The free rooms of every offer through the worker's tables, in offer order.
std::vector<TIDs> FreeRoomsByOfferInWorker(const THotel& AHotel, TDateTime AFrom, TDateTime ATo) {
  TRoomsTable& rooms = test::TOccupancyAccount::Rooms();
  std::vector<TIDs> locations(AHotel.Offers.size());
  TIDs all;
  for (std::size_t offer = 0; offer < AHotel.Offers.size(); ++offer) {
    rooms.GetActualRoomsByRoomType(AHotel.Offers[offer].Category, {}, AFrom, ATo, locations[offer]);
    all.insert(all.end(), locations[offer].begin(), locations[offer].end());
  }
  TIDs free = all;
  DeleteOccupiedLocations(test::TOccupancyAccount::Orders(), free, AFrom, ATo);
  std::ranges::sort(free);
  for (TIDs& offered : locations)
    std::erase_if(offered, [&free](const TID& AID) { return !std::ranges::binary_search(free, AID); });
  return locations;
}

// Prices the stay in the first free room of every offer that has one; the number of price rows with a price.
std::size_t PriceFirstFreeRooms(const std::vector<TIDs>& AFree, const TDateTimePeriod& APeriod) {
  std::size_t rows = 0;
  TStayPricingRequest request;
  request.UnionPrices = true;
  request.PriceNumber = cBookingPriceNumber;
  request.Places = 1;
  request.Period = APeriod;
  for (const TIDs& rooms : AFree) {
    if (rooms.empty()) continue;
    request.Locations = {rooms.front()};
    const std::vector<TStayPriceRow> priced = CalcPricingOfDataBase(request);
    benchmark::DoNotOptimize(priced.data());
    rows += static_cast<std::size_t>(
        std::ranges::count_if(priced, [](const TStayPriceRow& ARow) { return ARow.Price.has_value(); }));
  }
  return rows;
}

std::size_t RoomCount(const std::vector<TIDs>& AFree) {
  std::size_t count = 0;
  for (const TIDs& rooms : AFree) count += rooms.size();
  return count;
}

// Arg 0: orders; arg 1: 0 the worker's own code, 1 SQLite for the free rooms; arg 2: 1 with the pricing, 0
// the free rooms alone (where the time goes).
void AvailabilityOfStay(benchmark::State& AState) {
  TLoadedHotel& hotel = HotelOf(AState.range(0));
  const bool sqlite = AState.range(1) == 1;
  const bool priced = AState.range(2) == 1;
  const TDateTimePeriod request = Request();
  const TDateTime from = DateOf(request.Start);
  const TDateTime to = DateOf(request.Finish);
  const auto freeRooms = [&] {
    return sqlite ? hotel.Sqlite->FreeRoomsByOffer(from, to) : FreeRoomsByOfferInWorker(hotel.Hotel, from, to);
  };
  if (hotel.Sqlite->FreeRoomsByOffer(from, to) != FreeRoomsByOfferInWorker(hotel.Hotel, from, to)) {
    AState.SkipWithError("SQLite and the worker disagree on the free rooms");
    return;
  }
  std::size_t free = 0;
  std::size_t rows = 0;
  for (auto _ : AState) {
    const std::vector<TIDs> found = freeRooms();
    if (priced) rows = PriceFirstFreeRooms(found, request);
    free = RoomCount(found);
  }
  AState.counters["orders"] = double(hotel.OrderCount);
  AState.counters["free_rooms"] = double(free);
  AState.counters["priced_rows"] = double(rows);
  AState.counters["RSS_before_MB"] = double(hotel.ResidentBeforeBytes) / 1e6;
  AState.counters["RSS_loaded_MB"] = double(hotel.ResidentLoadedBytes) / 1e6;
  AState.counters["sqlite_file_MB"] = double(hotel.Sqlite->FileBytes()) / 1e6;
}
// Each size by both before the next size, so that each hotel is made once.
BENCHMARK(AvailabilityOfStay)
    ->ArgsProduct({{100000, 1000000}, {0, 1}, {1, 0}})
    ->ArgNames({"orders", "sqlite", "priced"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  nuvra::RegisterDomainSchema();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
