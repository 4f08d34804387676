// "GetOccupyMatrix" of a staff page for 31 nights a month ahead in the hotel of 500 rooms and 1 000 000 orders
// over ten years, each room offered alone on the site (500 offers), as a standing worker answers it: the
// tables loaded once, the matrix written into the answer knot on every query. (a) The whole answer: the
// offers of a room, the nights of the orders the items index names for their rooms, the "yyyymmdd" marks
// written and the knot rendered as text. Its peer, the written algorithm: (b) the nights of the same rooms by a
// walk over every order, and (c) through the orders index alone, so that (a) - (c) is the share of the offers
// and the answer knot. Counters: the offers listed, the marks written, the answer's bytes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "LoadedHotel.h"
#include "cuKnot.h"
#include "unInternetItemsTable.h"
#include "unOccupyMatrix.h"
#include "unTableVarLookupField.h"

namespace {

using namespace nuvra;

// The nights asked for: 31 from a month ahead, from noon to noon.
TDateTimePeriod MatrixPeriod() {
  const TDateTime from = Date() + 30;
  return {from + 0.5, from + 31.5};
}

// The hotel of AOrderCount orders with an offer of each room alone, added once.
bench::TLoadedHotel& HotelWithRoomOffers(std::int64_t AOrderCount) {
  bench::TLoadedHotel& hotel = bench::LoadedHotel(AOrderCount, false);
  auto& offers = static_cast<TInternetItemsTable&>(*InternetItemsTable);
  if (offers.Locate("M" + hotel.Hotel.Rooms.front().ID)) return hotel;
  for (const bench::THotelRoom& room : hotel.Hotel.Rooms) {
    const TNuvraTableUpdateGuard update(offers, false);
    offers.AppendWithID("M" + room.ID);
    offers.FindField("Name")->SetAsVariant(TVariant("Room " + room.ID));
    offers.Item()->ID()->SetValue(room.ID);
    offers.Post();
  }
  return hotel;
}

TIDs RoomsOf(const bench::THotel& AHotel) {
  TIDs rooms;
  for (const bench::THotelRoom& room : AHotel.Rooms) rooms.push_back(room.ID);
  return rooms;
}

std::size_t MarkCount(const TRoomNights& ANights) {
  std::size_t marks = 0;
  for (const auto& [room, nights] : ANights) marks += nights.size();
  return marks;
}

// What each run measures (arg 1).
enum TMeasure : std::int64_t { mWholeAnswer = 0, mWalkEveryOrder = 1, mIndexOnly = 2 };

void OccupyMatrixOfMonth(benchmark::State& AState) {
  bench::TLoadedHotel& hotel = HotelWithRoomOffers(AState.range(0));
  const auto measure = static_cast<TMeasure>(AState.range(1));
  const TDateTimePeriod period = MatrixPeriod();
  const TIDs rooms = RoomsOf(hotel.Hotel);
  TOrdersTable& orders = test::TOccupancyAccount::Orders();
  std::vector<int> every(orders.RecordCount());
  std::iota(every.begin(), every.end(), 0);
  const TRoomNights walked = OccupiedNightsOfRecords(orders, every, rooms, period);
  if (OccupiedNights(orders, rooms, period) != walked) {
    AState.SkipWithError("the index and the walk over every order disagree");
    return;
  }
  std::size_t offers = 0;
  std::size_t bytes = 0;
  for (auto _ : AState) {
    switch (measure) {
      case mWholeAnswer: {
        TKnot answer("Result");
        answer.SetTreeStyle({TKnotStyle::nsNoIndents, TKnotStyle::nsNoReturns});
        WriteOccupyMatrix(period, answer);
        offers = answer.FindKnot("Items")->KnotCount();
        bytes = answer.AsText().size();
        break;
      }
      case mWalkEveryOrder: benchmark::DoNotOptimize(OccupiedNightsOfRecords(orders, every, rooms, period)); break;
      case mIndexOnly: benchmark::DoNotOptimize(OccupiedNights(orders, rooms, period)); break;
    }
  }
  AState.counters["orders"] = double(hotel.OrderCount);
  AState.counters["marks"] = double(MarkCount(walked));
  if (measure == mWholeAnswer) {
    AState.counters["offers"] = double(offers);
    AState.counters["answer_kB"] = double(bytes) / 1e3;
  }
}
BENCHMARK(OccupyMatrixOfMonth)
    ->Args({1000000, mWholeAnswer})
    ->Args({1000000, mWalkEveryOrder})
    ->Args({1000000, mIndexOnly})
    ->ArgNames({"orders", "measure"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
