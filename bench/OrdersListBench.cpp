// "GetOrders" of a staff page for one month of a hotel of 500 rooms and 1 000 000 orders over ten years, as a
// standing worker answers it: the tables loaded once, the command run in-process by the public API's executor
// on every query. In the month one order in so many is unprocessed, so that the answer lists about 500 orders
// (state "unprocessed") out of the orders the items index finds for the month. Where the time goes: (a) the
// whole answer, the orders found and filtered, each listed one written by FillCurrentOrder into the answer
// knot, the knot rendered as text; (b) the same orders found and filtered for a state none of them has, so
// nothing is built (a - b is the share of building and rendering the answer knot); (c) rendering the answer
// knot of (a) alone. Counters: the orders listed, the answer's bytes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HotelGenerator.h"
#include "OccupancyAccount.h"
#include "cuKnot.h"
#include "unCustomWebPublicQuery.h"
#include "unQueryEnvironment.h"

namespace {

using namespace nuvra;

constexpr int cListedOrders = 500;

// The executor of the public API, its command run directly into a knot.
class TOrdersQuery : public TCustomWebPublicQuery {
 public:
  using TCustomWebPublicQuery::TCustomWebPublicQuery;
  void Run(TKnot& AKnot) {
    std::vector<std::string> lines;
    ExecuteCommand("GetOrders", AKnot, lines);
  }
};

// The first day of the month listed: two months from today.
TDateTime MonthStart() { return Date() + 60; }

// The hotel's orders in the orders table (as read from files), every n-th order that overlaps the month
// unprocessed so that about cListedOrders of them are listed; the rest booked or cancelled.
struct TLoadedOrders {
  explicit TLoadedOrders(std::int64_t AOrderCount) : OrderCount(AOrderCount) {
    const bench::THotel hotel = bench::GenerateHotel(AOrderCount, Date());
    const TDateTime from = MonthStart();
    const TDateTime to = from + 30;
    std::int64_t inMonth = 0;
    for (const bench::THotelOrder& order : hotel.Orders)
      if (order.DateFrom <= to && order.DateTo >= from) ++inMonth;
    const std::int64_t stride = std::max<std::int64_t>(1, inMonth / cListedOrders);
    TOrdersTable& orders = test::TOccupancyAccount::Orders();
    orders.BeginLoading();
    std::int64_t seen = 0;
    for (const bench::THotelOrder& order : hotel.Orders) {
      const bool overlaps = order.DateFrom <= to && order.DateTo >= from;
      const bool unprocessed = overlaps && seen++ % stride == 0 && seen <= stride * cListedOrders;
      orders.AppendWithID(order.ID);
      test::WriteOrderFields(orders, {.ID = order.ID,
                                      .Items = order.Rooms,
                                      .DateFrom = order.DateFrom,
                                      .DateTo = order.DateTo,
                                      .State = unprocessed ? osUnprocessed : order.Cancelled ? osCancelled : osBooking});
      orders.Post();
    }
    orders.EndLoading();
    SetQueryEnvironmentProvider([] {
      TQueryEnvironment environment;
      environment.BrowserUserType = "E";
      return environment;
    });
  }

  std::int64_t OrderCount;
  test::TOccupancyAccount Account;
};

TLoadedOrders& LoadedOrders(std::int64_t AOrderCount) {
  static std::unique_ptr<TLoadedOrders> loaded;
  if (!loaded || loaded->OrderCount != AOrderCount) {
    loaded.reset();
    loaded = std::make_unique<TLoadedOrders>(AOrderCount);
  }
  return *loaded;
}

// The orders of the month from AFrom in the state named by AState.
std::vector<std::string> QueryOfMonth(TDateTime AFrom, const std::string& AState) {
  return {"command=GetOrders", AState + "=1", "execute_from=" + FormatDateTime("yyyy-mm-dd", AFrom),
          "execute_to=" + FormatDateTime("yyyy-mm-dd", AFrom + 30)};
}

std::size_t Answer(const std::vector<std::string>& AQuery, std::size_t& AListed) {
  TOrdersQuery query(AQuery);
  TKnot knot("Result");
  knot.SetTreeStyle({TKnotStyle::nsNoIndents, TKnotStyle::nsNoReturns});
  query.Run(knot);
  AListed = knot.KnotCount();
  return knot.AsText().size();
}

// What each run measures (arg 1).
enum TMeasure : std::int64_t { mWholeAnswer = 0, mWalkOnly = 1, mRenderOnly = 2 };

void OrdersOfMonth(benchmark::State& AState) {
  LoadedOrders(AState.range(0));
  const auto measure = static_cast<TMeasure>(AState.range(1));
  const std::vector<std::string> month = QueryOfMonth(MonthStart(), "unprocessed");
  const std::vector<std::string> empty = QueryOfMonth(MonthStart(), "temporary");
  std::size_t listed = 0;
  std::size_t bytes = 0;
  if (measure == mRenderOnly) {
    TOrdersQuery query(month);
    TKnot knot("Result");
    knot.SetTreeStyle({TKnotStyle::nsNoIndents, TKnotStyle::nsNoReturns});
    query.Run(knot);
    listed = knot.KnotCount();
    for (auto _ : AState) bytes = knot.AsText().size();
  } else {
    for (auto _ : AState) bytes = Answer(measure == mWholeAnswer ? month : empty, listed);
  }
  AState.counters["orders_listed"] = double(listed);
  AState.counters["answer_bytes"] = double(bytes);
}
// Arg 0: orders (5 000 for a quick check of the program); arg 1: a TMeasure.
BENCHMARK(OrdersOfMonth)
    ->Args({5000, mWholeAnswer})
    ->Args({5000, mWalkOnly})
    ->Args({5000, mRenderOnly})
    ->Args({1000000, mWholeAnswer})
    ->Args({1000000, mWalkOnly})
    ->Args({1000000, mRenderOnly})
    ->ArgNames({"orders", "measure"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
