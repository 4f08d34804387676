// "GetOrders" of a staff page for one month of a hotel of 500 rooms and 1 000 000 orders over ten years, as a
// standing worker answers it: the tables loaded once, the command run in-process by the public API's executor
// on every query. Two lists (arg "list"): the orders staying in the month two months ahead (stay dates, the
// items index) and the orders created in the month a year before it (creation dates, the creation index);
// each order is created 0 to 60 days before its arrival at some time of day. In each month one order in so
// many is unprocessed, so that each list holds about 500 orders (state "unprocessed") out of the orders the
// index finds for the month. Where the time goes: (a) the whole answer, the orders found and filtered, each
// listed one written by FillCurrentOrder into the answer knot, the knot rendered as text; (b) the same orders
// found and filtered for a state none of them has, so nothing is built (a - b is the share of building and
// rendering the answer knot); (c) rendering the answer knot of (a) alone; (d) the peer of (b) by a walk over
// every order, as the list was made before the indexes. Counters: the orders listed, the answer's bytes, the
// creation index's megabytes and the time of building it from every order after the load.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HotelGenerator.h"
#include "OccupancyAccount.h"
#include "cuKnot.h"
#include "unCustomWebPublicQuery.h"
#include "unDateTimeGroup.h"
#include "unOrdersCreationIndex.h"
#include "unOrdersListFilter.h"
#include "unQueryEnvironment.h"

namespace {

using namespace nuvra;

constexpr int cListedOrders = 500;
constexpr int cLongestLeadDays = 60;

// The executor of the public API, its command run directly into a knot.
class TOrdersQuery : public TCustomWebPublicQuery {
 public:
  using TCustomWebPublicQuery::TCustomWebPublicQuery;
  void Run(TKnot& AKnot) {
    std::vector<std::string> lines;
    ExecuteCommand("GetOrders", AKnot, lines);
  }
};

// Which dates bound the list (arg 1).
enum TList : std::int64_t { lStayDates = 0, lCreationDates = 1 };

// The first day of the month listed: for stays two months from today, for creations a year before that.
TDateTime MonthStart(TList AList) { return Date() + 60 - (AList == lCreationDates ? 365 : 0); }

// The creation moment of the AIndex-th order of the hotel, arriving on ADateFrom: 0 to cLongestLeadDays days
// before, at a minute of the day.
TDateTime CreationMoment(std::size_t AIndex, TDateTime ADateFrom) {
  const auto leadDays = static_cast<double>(AIndex * 7919 % (cLongestLeadDays + 1));
  const auto minute = static_cast<double>(AIndex * 37 % MinsPerDay);
  return ADateFrom - leadDays + minute * OneMinute;
}

// Picks every n-th of the orders of a month, n chosen so that about cListedOrders are picked.
class TMonthPick {
 public:
  explicit TMonthPick(std::int64_t AInMonth) : FStride(std::max<std::int64_t>(1, AInMonth / cListedOrders)) {}
  bool Next() { return FSeen++ % FStride == 0 && FSeen <= FStride * cListedOrders; }

 private:
  std::int64_t FStride;
  std::int64_t FSeen = 0;
};

// The hotel's orders in the orders table (as read from files), every n-th order that stays in the stay month
// and every n-th created in the creation month unprocessed so that about cListedOrders of each are listed;
// the rest booked or cancelled.
struct TLoadedOrders {
  explicit TLoadedOrders(std::int64_t AOrderCount) : OrderCount(AOrderCount) {
    const bench::THotel hotel = bench::GenerateHotel(AOrderCount, Date());
    const TDateTime stayFrom = MonthStart(lStayDates);
    const TDateTime createdFrom = MonthStart(lCreationDates);
    const auto stays = [&](const bench::THotelOrder& AOrder) {
      return AOrder.DateFrom <= stayFrom + 30 && AOrder.DateTo >= stayFrom;
    };
    const auto created = [&](std::size_t AIndex) {
      const TDateTime day = DateOf(CreationMoment(AIndex, hotel.Orders[AIndex].DateFrom));
      return day >= createdFrom && day <= createdFrom + 30;
    };
    std::int64_t staying = 0;
    std::int64_t createdInMonth = 0;
    for (std::size_t index = 0; index < hotel.Orders.size(); ++index) {
      staying += stays(hotel.Orders[index]) ? 1 : 0;
      createdInMonth += created(index) ? 1 : 0;
    }
    TMonthPick stayPick(staying);
    TMonthPick creationPick(createdInMonth);
    TOrdersTable& orders = test::TOccupancyAccount::Orders();
    orders.BeginLoading();
    for (std::size_t index = 0; index < hotel.Orders.size(); ++index) {
      const bench::THotelOrder& order = hotel.Orders[index];
      const bool stayPicked = stays(order) && stayPick.Next();
      const bool creationPicked = created(index) && creationPick.Next();
      orders.AppendWithID(order.ID);
      test::WriteOrderFields(orders, {.ID = order.ID,
                                      .Items = order.Rooms,
                                      .DateFrom = order.DateFrom,
                                      .DateTo = order.DateTo,
                                      .State = stayPicked || creationPicked ? osUnprocessed
                                               : order.Cancelled            ? osCancelled
                                                                            : osBooking});
      orders.CreateDateTime()->SetValue(CreationMoment(index, order.DateFrom));
      orders.Post();
    }
    orders.EndLoading();
    const auto start = std::chrono::steady_clock::now();
    TOrdersCreationIndex::Of(orders).CountOfDates(0, 0);
    CreationIndexBuildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    SetQueryEnvironmentProvider([] {
      TQueryEnvironment environment;
      environment.BrowserUserType = "E";
      return environment;
    });
  }

  std::int64_t OrderCount;
  test::TOccupancyAccount Account;
  double CreationIndexBuildMs = 0;  // building the creation index from every order, as after a load
};

TLoadedOrders& LoadedOrders(std::int64_t AOrderCount) {
  static std::unique_ptr<TLoadedOrders> loaded;
  if (!loaded || loaded->OrderCount != AOrderCount) {
    loaded.reset();
    loaded = std::make_unique<TLoadedOrders>(AOrderCount);
  }
  return *loaded;
}

// The orders of the month of AList in the state named by AState.
std::vector<std::string> QueryOfMonth(TList AList, const std::string& AState) {
  const TDateTime from = MonthStart(AList);
  const std::string prefix = AList == lCreationDates ? "created" : "execute";
  return {"command=GetOrders", AState + "=1", prefix + "_from=" + FormatDateTime("yyyy-mm-dd", from),
          prefix + "_to=" + FormatDateTime("yyyy-mm-dd", from + 30)};
}

// The filter of the same query.
TOrdersListFilter FilterOfMonth(TList AList, int AState) {
  const TDateTime from = MonthStart(AList);
  TOrdersListFilter filter{.States = {AState}};
  (AList == lCreationDates ? filter.Created : filter.Executed) = {from, from + 30};
  return filter;
}

std::size_t Answer(const std::vector<std::string>& AQuery, std::size_t& AListed) {
  TOrdersQuery query(AQuery);
  TKnot knot("Result");
  knot.SetTreeStyle({TKnotStyle::nsNoIndents, TKnotStyle::nsNoReturns});
  query.Run(knot);
  AListed = knot.KnotCount();
  return knot.AsText().size();
}

// The orders AFilter accepts, in record order: through the indexes, or by a walk over every order.
std::vector<int> AcceptedThroughIndexes(TOrdersTable& AOrders, const TOrdersListFilter& AFilter) {
  std::vector<int> accepted;
  ForEachOrderToTest(AOrders, AFilter, [&] {
    if (AFilter.Accepts(AOrders)) accepted.push_back(AOrders.CurrentRecordIndex());
  });
  return accepted;
}

std::vector<int> AcceptedByWalk(TOrdersTable& AOrders, const TOrdersListFilter& AFilter) {
  std::vector<int> accepted;
  AOrders.ForEachRead([&](bool&) {
    if (AFilter.Accepts(AOrders)) accepted.push_back(AOrders.CurrentRecordIndex());
  });
  return accepted;
}

// What each run measures (arg 2).
enum TMeasure : std::int64_t { mWholeAnswer = 0, mFoundAndFiltered = 1, mRenderOnly = 2, mWalkEveryOrder = 3 };

void OrdersOfMonth(benchmark::State& AState) {
  const TLoadedOrders& loaded = LoadedOrders(AState.range(0));
  TOrdersTable& orders = test::TOccupancyAccount::Orders();
  const auto list = static_cast<TList>(AState.range(1));
  const auto measure = static_cast<TMeasure>(AState.range(2));
  const std::vector<std::string> month = QueryOfMonth(list, "unprocessed");
  const std::vector<std::string> empty = QueryOfMonth(list, "temporary");
  // Also builds the indexes, as the first list after a load does.
  std::size_t listed = 0;
  std::size_t bytes = Answer(month, listed);
  const TOrdersListFilter listedFilter = FilterOfMonth(list, osUnprocessed);
  if (AcceptedThroughIndexes(orders, listedFilter) != AcceptedByWalk(orders, listedFilter)) {
    AState.SkipWithError("the indexes and the walk over every order disagree");
    return;
  }
  const TOrdersListFilter emptyFilter = FilterOfMonth(list, osTemporary);
  if (measure == mRenderOnly) {
    TOrdersQuery query(month);
    TKnot knot("Result");
    knot.SetTreeStyle({TKnotStyle::nsNoIndents, TKnotStyle::nsNoReturns});
    query.Run(knot);
    for (auto _ : AState) bytes = knot.AsText().size();
  } else if (measure == mWalkEveryOrder) {
    for (auto _ : AState) benchmark::DoNotOptimize(AcceptedByWalk(orders, emptyFilter));
  } else {
    for (auto _ : AState) bytes = Answer(measure == mWholeAnswer ? month : empty, listed);
  }
  AState.counters["orders_listed"] = double(listed);
  AState.counters["answer_bytes"] = double(bytes);
  if (list != lCreationDates) return;
  AState.counters["creation_index_mb"] = double(TOrdersCreationIndex::Of(orders).MemoryBytes()) / 1e6;
  AState.counters["creation_index_build_ms"] = loaded.CreationIndexBuildMs;
}
// Arg 0: orders (5 000 for a quick check of the program); arg 1: a TList; arg 2: a TMeasure.
BENCHMARK(OrdersOfMonth)
    ->ArgsProduct({{5000, 1000000},
                   {lStayDates, lCreationDates},
                   {mWholeAnswer, mFoundAndFiltered, mRenderOnly, mWalkEveryOrder}})
    ->ArgNames({"orders", "list", "measure"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
