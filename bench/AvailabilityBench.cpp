// The availability of a 3-night stay in a hotel of 500 rooms in 20 categories, with one booking offer per
// category and 100 000 or 1 000 000 orders over ten years, as a booking page asks it of a standing worker:
// (a) the worker's own answer, GetAccessibleItems in-process on the loaded tables (the offers that can be
// booked, their free rooms and the price of the stay in each offer's first room, written as the answer's
// knot); (b) SQLite in the same process, holding the same data in a database file with the natural indexes,
// its best query giving each offer's rooms and the free ones, followed by the same pricing (CalcRoomPrice of
// each offer's first room). Where the time goes: (c) the worker's free rooms alone (BuildInternetItems and
// DeleteBookingOccupiedLocations) and (d) SQLite's query alone. Counters: the free rooms found, the offers
// priced, the process's resident memory before and after the hotel was loaded into the worker's tables (the
// generated hotel and the SQLite copy are made before) and after the answers (the orders index is made at the
// first one), the bytes the orders index holds, and the database file size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "LoadedHotel.h"
#include "ProcessMemory.h"
#include "SqliteHotel.h"
#include "cuKnot.h"
#include "unBookingAvailability.h"
#include "unBookingAvailabilityItems.h"
#include "unOrdersItemIndex.h"
#include "unRoomPrices.h"

namespace {

using namespace nuvra;
using bench::THotel;

// (a): the answer of the booking widget; the free rooms it found, each offer's "MaxCount" by offer.
std::map<TID, int> AccessibleItems(const TDateTimePeriod& APeriod, std::size_t& APriced) {
  TKnot answer;
  TAccessibleItemsRequest request;
  request.Period = APeriod;
  request.Now = Now();
  GetAccessibleItems(request, answer);
  std::map<TID, int> free;
  APriced = 0;
  for (const TKnot* item = answer.FindKnot("Items")->FirstKnot(); item != nullptr; item = item->NextSiblingKnot()) {
    free[item->ReadStr("ID")] = item->ReadInt("MaxCount", 0);
    if (item->ReadFloat("Price", 0) > 0) ++APriced;
  }
  return free;
}

// (b): SQLite's free rooms and the price of each offer's first room; the same map as (a).
std::map<TID, int> SqliteAccessibleItems(bench::TSqliteHotel& ASqlite, const THotel& AHotel,
                                         const TDateTimePeriod& APeriod, bool APrice, std::size_t& APriced) {
  const std::vector<bench::TOfferRooms> rooms = ASqlite.RoomsByOffer(DateOf(APeriod.Start), DateOf(APeriod.Finish));
  std::map<TID, int> free;
  APriced = 0;
  for (std::size_t offer = 0; offer < rooms.size(); ++offer) {
    if (rooms[offer].Free.empty()) continue;
    free[AHotel.Offers[offer].ID] = static_cast<int>(rooms[offer].Free.size());
    if (APrice && CalcRoomPrice({rooms[offer].Rooms.front()}, {}, {}, APeriod, 1)) ++APriced;
  }
  return free;
}

// (c): the worker's free rooms alone: the offers and their rooms, the rooms taken or denied removed.
std::map<TID, int> WorkerFreeRooms(const TDateTimePeriod& APeriod) {
  const TInternetItemIDObjects offers = BuildInternetItems(APeriod, {}, {}, {});
  TIDs left;
  for (const TInternetItemIDObject& offer : offers)
    left.insert(left.end(), offer.Locations.begin(), offer.Locations.end());
  DeleteBookingOccupiedLocations(left, APeriod, {}, BookingDateLimitsOfSettings(), Date());
  std::ranges::sort(left);
  std::map<TID, int> free;
  for (const TInternetItemIDObject& offer : offers) {
    const auto count = std::ranges::count_if(offer.Locations,
                                             [&left](const TID& AID) { return std::ranges::binary_search(left, AID); });
    if (count > 0) free[offer.ID] = static_cast<int>(count);
  }
  return free;
}

int RoomCount(const std::map<TID, int>& AFree) {
  int count = 0;
  for (const auto& [offer, rooms] : AFree) count += rooms;
  return count;
}

// What each run measures (arg 1).
enum TAnswerBy : std::int64_t { abWorker = 0, abSqlite = 1, abWorkerFreeRooms = 2, abSqliteFreeRooms = 3 };

// Arg 0: orders; arg 1: a TAnswerBy.
void AvailabilityOfStay(benchmark::State& AState) {
  bench::TLoadedHotel& hotel = bench::LoadedHotel(AState.range(0), true);
  const auto by = static_cast<TAnswerBy>(AState.range(1));
  const TDateTimePeriod request = bench::BenchStay();
  std::size_t priced = 0;
  const auto answer = [&] {
    switch (by) {
      case abWorker: return AccessibleItems(request, priced);
      case abSqlite: return SqliteAccessibleItems(*hotel.Sqlite, hotel.Hotel, request, true, priced);
      case abWorkerFreeRooms: return WorkerFreeRooms(request);
      case abSqliteFreeRooms: return SqliteAccessibleItems(*hotel.Sqlite, hotel.Hotel, request, false, priced);
    }
    return std::map<TID, int>();
  };
  std::size_t ignored = 0;
  if (answer() != SqliteAccessibleItems(*hotel.Sqlite, hotel.Hotel, request, false, ignored)) {
    AState.SkipWithError("SQLite and the worker disagree on the free rooms");
    return;
  }
  int free = 0;
  for (auto _ : AState) free = RoomCount(answer());
  AState.counters["orders"] = double(hotel.OrderCount);
  AState.counters["free_rooms"] = double(free);
  AState.counters["offers_priced"] = double(priced);
  AState.counters["RSS_before_MB"] = double(hotel.ResidentBeforeBytes) / 1e6;
  AState.counters["RSS_loaded_MB"] = double(hotel.ResidentLoadedBytes) / 1e6;
  AState.counters["RSS_answered_MB"] = double(bench::ResidentBytes()) / 1e6;
  AState.counters["orders_index_MB"] =
      double(TOrdersItemIndex::Of(test::TOccupancyAccount::Orders()).MemoryBytes()) / 1e6;
  AState.counters["sqlite_file_MB"] = double(hotel.Sqlite->FileBytes()) / 1e6;
}
// Each size by every way before the next size, so that each hotel is made once.
BENCHMARK(AvailabilityOfStay)
    ->Args({100000, abWorker})
    ->Args({100000, abSqlite})
    ->Args({100000, abWorkerFreeRooms})
    ->Args({100000, abSqliteFreeRooms})
    ->Args({1000000, abWorker})
    ->Args({1000000, abSqlite})
    ->Args({1000000, abWorkerFreeRooms})
    ->Args({1000000, abSqliteFreeRooms})
    ->ArgNames({"orders", "by"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
