// Filling the occupancy of one category of 50 rooms over a 3-night request, on accounts of 10 000, 100 000
// and 1 000 000 orders spread over ten years, beside the floor of scanning every order. The account grows in
// rooms as it grows in orders (200 orders per room), so a room's occupancy stays as dense as in life; the
// category's 50 rooms have a zone of their own, which the tree is built for. Through the index the time must
// not grow with the account: at 1 000 000 orders at most 1.5 times the time at 10 000. Counters: the orders
// FillState visited, the orders it listed, the index's bytes per order, the time of building the index from
// every order (as after a load) and the process's peak resident memory.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "OccupancyAccount.h"
#include "ProcessMemory.h"
#include "unItemsTree.h"
#include "unOrdersItemIndex.h"

namespace {

using namespace nuvra;

constexpr int cOrdersPerRoom = 200;
constexpr int cRoomsPerZone = 50;
constexpr int cYears = 10;

TDateTime FirstDay() { return EncodeDate(2016, 1, 1); }
std::string RoomID(int ARoom) { return "R" + std::to_string(ARoom); }
std::string ZoneID(int ARoom) { return "F" + std::to_string(ARoom / cRoomsPerZone); }

// Stays of 1 to 14 nights with gaps of 0 to 20 days, room after room; one in twenty also holds the next room
// of its zone, one in ten is cancelled, those before the last year are checked out, and a room's last order
// prolongs itself once in five. Sorted by arrival, as an account's orders come.
std::vector<test::TOrderDraft> GenerateOrders(int ARoomCount) {
  std::mt19937 random(1);
  const auto pick = [&random](int AFrom, int ATo) { return std::uniform_int_distribution<int>(AFrom, ATo)(random); };
  const TDateTime lastYear = FirstDay() + 365.0 * (cYears - 1);
  std::vector<test::TOrderDraft> orders;
  orders.reserve(std::size_t(ARoomCount) * cOrdersPerRoom);
  for (int room = 0; room < ARoomCount; ++room) {
    TDateTime day = FirstDay() + pick(0, 10);
    for (int index = 0; index < cOrdersPerRoom; ++index) {
      test::TOrderDraft draft;
      draft.ID = "O" + std::to_string(room) + "_" + std::to_string(index);
      draft.Items = {RoomID(room)};
      if (pick(0, 19) == 0 && (room + 1) % cRoomsPerZone != 0) draft.Items.push_back(RoomID(room + 1));
      draft.DateFrom = day;
      draft.DateTo = day + pick(1, 14);
      draft.State = pick(0, 9) == 0 ? osCancelled : draft.DateTo < lastYear ? osCheckedOut : osBooking;
      draft.AutoProlong = index == cOrdersPerRoom - 1 && pick(0, 4) == 0;
      orders.push_back(draft);
      day = draft.DateTo + pick(0, 20);
    }
  }
  std::ranges::stable_sort(orders, {}, &test::TOrderDraft::DateFrom);
  return orders;
}

// An account of AOrderCount orders in memory: its rooms in zones of 50, the first zone one category.
struct TBenchAccount {
  explicit TBenchAccount(std::int64_t AOrderCount) : OrderCount(AOrderCount) {
    const int roomCount = static_cast<int>(AOrderCount / cOrdersPerRoom);
    test::TOccupancyAccount::AddCategory("C0", "Standard");
    for (int room = 0; room < roomCount; ++room)
      test::TOccupancyAccount::AddItem(RoomID(room), "Room " + std::to_string(room), room < cRoomsPerZone ? "C0" : "",
                                       {}, ZoneID(room));
    TOrdersTable& orders = test::TOccupancyAccount::Orders();
    // As read from files: no transaction, no bookkeeping.
    orders.BeginLoading();
    for (const test::TOrderDraft& draft : GenerateOrders(roomCount)) {
      orders.AppendWithID(draft.ID);
      test::WriteOrderFields(orders, draft);
      orders.Post();
    }
    orders.EndLoading();
    TOrdersItemIndex& index = TOrdersItemIndex::Of(orders);
    const auto start = std::chrono::steady_clock::now();
    index.Candidates({}, 0, 0);
    IndexBuildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    IndexBytes = static_cast<std::int64_t>(index.MemoryBytes());
  }

  std::int64_t OrderCount;
  test::TOccupancyAccount Account;
  std::int64_t IndexBytes = 0;
  double IndexBuildMs = 0;
};

// The account of the size asked, made at the first benchmark of that size; the previous one goes first (the
// tables are process-wide).
TBenchAccount& AccountOf(std::int64_t AOrderCount) {
  static std::unique_ptr<TBenchAccount> account;
  if (!account || account->OrderCount != AOrderCount) {
    account.reset();
    account = std::make_unique<TBenchAccount>(AOrderCount);
  }
  return *account;
}

// Three nights in the middle of the ten years, arriving at 14:00 and leaving at 12:00.
TDateTimePeriod Request() {
  const TDateTime arrival = FirstDay() + 1800;
  return {arrival + 14 * OneHour, arrival + 3 + 12 * OneHour};
}

// Arg 0: orders; arg 1: 0 through the index (FillState), 1 over every order (the scan floor).
void FillStateOfCategory(benchmark::State& AState) {
  TBenchAccount& account = AccountOf(AState.range(0));
  const bool scan = AState.range(1) == 1;
  std::vector<int> every(test::TOccupancyAccount::Orders().RecordCount());
  std::iota(every.begin(), every.end(), 0);
  const TDateTimePeriod request = Request();
  std::size_t occupied = 0;
  for (auto _ : AState) {
    AState.PauseTiming();
    TItemsTree tree;
    tree.Build(0, "F0", true);
    AState.ResumeTiming();
    if (scan) {
      tree.FillStateOfRecords(every, {}, request);
    } else {
      tree.FillState({}, request);
    }
    AState.PauseTiming();
    occupied = 0;
    for (const TID& id : tree.ItemIDs()) {
      const TItemNodeOrders& orders = tree.FindNode(id)->Orders;
      occupied += orders.StartedOrders.size() + orders.OccupiedOrders.size() + orders.FinishedOrders.size();
    }
    AState.ResumeTiming();
  }
  AState.counters["orders"] = double(account.OrderCount);
  AState.counters["listed"] = double(occupied);
  TItemsTree tree;
  tree.Build(0, "F0", true);
  const std::size_t candidates = TOrdersItemIndex::Of(test::TOccupancyAccount::Orders())
                                     .Candidates(tree.ItemIDs(), request.Start, request.Finish)
                                     .size();
  AState.counters["visited"] = double(scan ? every.size() : candidates);
  AState.counters["index_B_per_order"] = double(account.IndexBytes) / double(account.OrderCount);
  AState.counters["index_build_ms"] = account.IndexBuildMs;
  AState.counters["peak_RSS_MB"] = double(bench::PeakResidentBytes()) / 1e6;
}
// Each size through the index and by the scan before the next size, so that each account is made once.
BENCHMARK(FillStateOfCategory)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->ArgNames({"orders", "scan"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
