// The orders index by item and period: FillState and DeleteOccupiedLocations through it give exactly what a
// scan of every order gives, after posts, edits, deletions, a cancelled append, an applied transaction file
// of another worker and a full reload; and DeleteOccupiedLocations compares dates only.

#include "unOrdersItemIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "OccupancyAccount.h"
#include "cuKnot.h"
#include "unItemsTree.h"
#include "unNuvraTransaction.h"
#include "unOccupiedLocations.h"

namespace nuvra::test {
namespace {

using enum TItemsTreeFillOption;

TDateTime Day(double ADays) { return EncodeDate(2026, 3, 2) + ADays; }

const TIDs cItems = {"R1", "R2", "R3", "R4", "R5", "R6"};

// Every list of every node, one line per node.
std::string TreeText(const TItemsTree& ATree) {
  std::string text;
  const auto join = [](const TIDs& AIDs) {
    std::string line;
    for (const TID& id : AIDs) line += id + ",";
    return line;
  };
  for (const TID& id : ATree.ItemIDs()) {
    const TItemNode& node = *ATree.FindNode(id);
    text += id + ":";
    for (const TItemNodeOrders* orders : {&node.Orders, &node.OwnersOrders, &node.ChildrenOrders})
      text += " S" + join(orders->StartedOrders) + " O" + join(orders->OccupiedOrders) + " F" +
              join(orders->FinishedOrders);
    text += "\n";
  }
  return text;
}

// The locations left by a walk over every order in table order.
TIDs ScannedFreeLocations(TIDs ALocations, TDateTime AFrom, TDateTime ATo) {
  TOrdersTable& orders = TOccupancyAccount::Orders();
  const TNuvraTableReadGuard read(orders);
  for (int record = 0; record < orders.RecordCount() && !ALocations.empty(); ++record) {
    orders.SetCurrentRecordIndex(record);
    if (orders.State()->Value() == osCancelled || orders.Locations()->Value().empty()) continue;
    if (orders.DateFrom()->Value() < ATo && orders.DateTo()->Value() > AFrom)
      for (const TID& item : orders.Locations()->Values()) std::erase(ALocations, item);
  }
  return ALocations;
}

class OrdersItemIndexTest : public ::testing::Test {
 protected:
  OrdersItemIndexTest() {
    FAccount.DataBase().SetEnabledModules({32775});
    for (const TID& item : cItems) TOccupancyAccount::AddItem(item, item, {}, item == "R5" ? "R4" : "");
  }

  // Orders of one or two items over four months: short and long stays, times of day, cancelled ones, open
  // ones, auto-prolonged ones and chains.
  void AddRandomOrders(int ACount, const std::string& APrefix) {
    for (int index = 0; index < ACount; ++index)
      TOccupancyAccount::AddOrder(RandomOrder(APrefix + std::to_string(index)));
  }

  TOrderDraft RandomOrder(const TID& AID) {
    const auto pick = [this](int AFrom, int ATo) { return std::uniform_int_distribution<int>(AFrom, ATo)(FRandom); };
    TOrderDraft draft{.ID = AID};
    draft.Items = {cItems[pick(0, 5)]};
    if (pick(0, 4) == 0) draft.Items.push_back(cItems[pick(0, 5)]);
    draft.DateFrom = Day(pick(0, 120));
    const int kind = pick(0, 19);
    draft.DateTo = kind == 0 ? 0 : draft.DateFrom + (kind == 1 ? 800 : pick(0, 20));
    if (pick(0, 3) == 0) draft.TimeFrom = pick(1, 23) * OneHour;
    if (pick(0, 3) == 0) draft.TimeTo = pick(1, 23) * OneHour;
    draft.State = pick(0, 6);
    draft.AutoProlong = pick(0, 9) == 0;
    if (pick(0, 9) == 0 && !FLastID.empty()) draft.BindFrom = FLastID;
    if (pick(0, 9) == 0) draft.BindTo = "other";
    FLastID = AID;
    return draft;
  }

  // FillState through the index equals FillState over every order, for periods of every kind and both
  // option sets; DeleteOccupiedLocations equals a scan.
  void ExpectIndexEqualsScan(const std::string& AStep) {
    SCOPED_TRACE(AStep);
    const std::vector<TDateTimePeriod> periods = {{Day(10), Day(13)},   {Day(30.5), Day(31.25)}, {Day(0), Day(120)},
                                                  {0, Day(40)},         {Day(100), 0},           {0, 0},
                                                  {Day(500), Day(503)}, {Day(-20), Day(-1)}};
    std::vector<int> every(TOccupancyAccount::Orders().RecordCount());
    std::iota(every.begin(), every.end(), 0);
    for (const TDateTimePeriod& period : periods) {
      for (const TItemsTreeFillOptions options :
           {TItemsTreeFillOptions{}, TItemsTreeFillOptions{itfoStartedIsOccupied, itfoFinishedIsOccupied}}) {
        TItemsTree indexed;
        indexed.Build(0, {}, false);
        indexed.FillState(options, period);
        TItemsTree scanned;
        scanned.Build(0, {}, false);
        scanned.FillStateOfRecords(every, options, period);
        EXPECT_EQ(TreeText(indexed), TreeText(scanned)) << period.Start << ".." << period.Finish;
      }
      TIDs locations = cItems;
      DeleteOccupiedLocations(TOccupancyAccount::Orders(), locations, period.Start, period.Finish);
      EXPECT_EQ(locations, ScannedFreeLocations(cItems, period.Start, period.Finish))
          << period.Start << ".." << period.Finish;
    }
  }

  TOccupancyAccount FAccount;
  std::mt19937 FRandom{7};
  TID FLastID;
};

TEST_F(OrdersItemIndexTest, FollowsPostsEditsAndDeletions) {
  AddRandomOrders(150, "A");
  ExpectIndexEqualsScan("posted");
  TOccupancyAccount::EditEveryThirdOrder([this](const TID& AID) { return RandomOrder(AID); });
  ExpectIndexEqualsScan("edited");
  TOccupancyAccount::DeleteEveryFourthOrder();
  ExpectIndexEqualsScan("deleted");
  TOrdersTable& orders = TOccupancyAccount::Orders();
  AddRandomOrders(20, "B");
  {
    const TNuvraTableUpdateGuard update(orders, false);
    // Questions asked while an order is being appended: it is entered at its post.
    orders.Append();
    WriteOrderFields(orders, RandomOrder("cancelled"));
    TOrdersItemIndex::Of(orders).Candidates(cItems, 0, 0);
    orders.Cancel();
    orders.Append();
    WriteOrderFields(orders, RandomOrder("posted after a question"));
    TOrdersItemIndex::Of(orders).Candidates(cItems, 0, 0);
    orders.Post();
  }
  ExpectIndexEqualsScan("appended and cancelled, appended and posted");
  EXPECT_EQ(TOrdersItemIndex::Of(orders).RebuildCount(), 1) << "posts and deletions are followed in place";
}

TEST_F(OrdersItemIndexTest, FollowsAnAppliedTransactionFileAndAFullReload) {
  AddRandomOrders(100, "A");
  ExpectIndexEqualsScan("posted");
  TOrdersTable& orders = TOccupancyAccount::Orders();
  orders.SetCurrentRecordIndex(5);
  const TID edited = orders.Cur();
  orders.SetCurrentRecordIndex(7);
  const TID deleted = orders.Cur();
  const std::string name = "20991231_235959001{O}WEB.ts";
  {
    const auto transaction = TNuvraTransaction::CreateNew(FAccount.DataBase().DataBaseID(), "NuvraApartments", "8.35");
    TKnot& root = transaction->Data();
    TKnot* add = root.AddKnot("Orders.Add");
    add->WriteStr("ID", "FromOtherWorker");
    add->WriteStr("RoomID", "R2,R5");
    add->WriteStr("DateFrom", "2026.03.12");
    add->WriteStr("DateTo", "2026.03.20");
    add->WriteStr("State", "1");
    TKnot* edit = root.AddKnot("Orders.Edit");
    edit->WriteStr("ID", edited);
    edit->WriteStr("RoomID", "R6");
    edit->WriteStr("DateFrom", "2026.03.11");  // Day(9)
    edit->WriteStr("DateTo", "2026.03.14");
    root.AddKnot("Orders.Delete")->WriteStr("ID", deleted);
    transaction->SaveToFile(FAccount.Folder() + name);
  }
  const int rebuilds = TOrdersItemIndex::Of(orders).RebuildCount();
  FAccount.DataBase().Reload(false, {name});
  ASSERT_TRUE(orders.Locate("FromOtherWorker"));
  ASSERT_FALSE(orders.Locate(deleted));
  ExpectIndexEqualsScan("applied");
  EXPECT_EQ(TOrdersItemIndex::Of(orders).RebuildCount(), rebuilds) << "an applied file is followed in place";
  TItemsTree tree;
  tree.Build(0, {}, false);
  tree.FillState({}, {Day(10), Day(11)});
  const TIDs& occupied = tree.FindNode("R6")->Orders.OccupiedOrders;
  EXPECT_NE(std::ranges::find(occupied, edited), occupied.end());
  FAccount.DataBase().Reload(true);
  ExpectIndexEqualsScan("reloaded");
}

// Dates only: an order leaving on the morning of the first day does not block, one arriving on the last day
// neither; cancelled orders never block; temporary, unprocessed and checked-out ones do.
TEST_F(OrdersItemIndexTest, DeleteOccupiedLocationsComparesDatesOnly) {
  TOccupancyAccount::AddOrder(
      {.ID = "LeavesMorning", .Items = {"R1"}, .DateFrom = Day(0), .DateTo = Day(3), .TimeTo = 9 * OneHour});
  TOccupancyAccount::AddOrder({.ID = "Inside", .Items = {"R2"}, .DateFrom = Day(2), .DateTo = Day(5)});
  TOccupancyAccount::AddOrder(
      {.ID = "Cancelled", .Items = {"R3"}, .DateFrom = Day(2), .DateTo = Day(5), .State = osCancelled});
  TOccupancyAccount::AddOrder(
      {.ID = "ArrivesLastDay", .Items = {"R4"}, .DateFrom = Day(6), .DateTo = Day(8), .TimeFrom = 8 * OneHour});
  TOccupancyAccount::AddOrder(
      {.ID = "Temporary", .Items = {"R5"}, .DateFrom = Day(4), .DateTo = Day(9), .State = osTemporary});
  TOccupancyAccount::AddOrder(
      {.ID = "Out", .Items = {"R6"}, .DateFrom = Day(1), .DateTo = Day(4), .State = osCheckedOut});
  TIDs locations = cItems;
  DeleteOccupiedLocations(TOccupancyAccount::Orders(), locations, Day(3), Day(6));
  EXPECT_EQ(locations, (TIDs{"R1", "R3", "R4"}));
  TIDs none;
  DeleteOccupiedLocations(TOccupancyAccount::Orders(), none, Day(3), Day(6));
  EXPECT_TRUE(none.empty());
}

// The index names no order where it no longer is: an edit moves it, a deletion drops it and moves the later
// records down.
TEST_F(OrdersItemIndexTest, CandidatesFollowTheOrderExactly) {
  TOccupancyAccount::AddOrder({.ID = "A", .Items = {"R1"}, .DateFrom = Day(0), .DateTo = Day(3)});
  TOccupancyAccount::AddOrder({.ID = "B", .Items = {"R2"}, .DateFrom = Day(40), .DateTo = Day(60)});
  TOrdersTable& orders = TOccupancyAccount::Orders();
  TOrdersItemIndex& index = TOrdersItemIndex::Of(orders);
  EXPECT_EQ(index.Candidates({"R1"}, Day(1), Day(2)), (std::vector<int>{0}));
  EXPECT_EQ(index.Candidates({"R1", "R2"}, 0, 0), (std::vector<int>{0, 1}));
  {
    const TNuvraTableUpdateGuard update(orders, false);
    ASSERT_TRUE(orders.Locate("A"));
    orders.Edit();
    WriteOrderFields(orders, {.ID = "A", .Items = {"R2", "R3"}, .DateFrom = Day(50), .DateTo = Day(53)});
    orders.Post();
  }
  EXPECT_TRUE(index.Candidates({"R1"}, 0, 0).empty());
  EXPECT_TRUE(index.Candidates({"R2"}, Day(0), Day(10)).empty());
  EXPECT_EQ(index.Candidates({"R2", "R3"}, Day(52), Day(53)), (std::vector<int>{0, 1}));
  EXPECT_EQ(index.Candidates({"R2"}, Day(45), Day(46)), (std::vector<int>{1}));
  {
    const TNuvraTableUpdateGuard update(orders, false);
    ASSERT_TRUE(orders.Locate("A"));
    orders.Delete();
  }
  EXPECT_EQ(index.Candidates({"R2", "R3"}, 0, 0), (std::vector<int>{0}));
  EXPECT_TRUE(index.Candidates({"R3"}, 0, 0).empty());
  EXPECT_EQ(index.RebuildCount(), 1);
}

// Stays of one item centuries apart, and one entered after a question, are found in every bucket between.
TEST_F(OrdersItemIndexTest, FindsStaysOfAnItemCenturiesApart) {
  TOccupancyAccount::AddOrder({.ID = "A", .Items = {"R1"}, .DateFrom = Day(0), .DateTo = Day(3)});
  TOccupancyAccount::AddOrder({.ID = "B", .Items = {"R1"}, .DateFrom = Day(70000), .DateTo = Day(70002)});
  TOrdersItemIndex& index = TOrdersItemIndex::Of(TOccupancyAccount::Orders());
  EXPECT_EQ(index.Candidates({"R1"}, Day(1), Day(2)), (std::vector<int>{0}));
  EXPECT_EQ(index.Candidates({"R1"}, Day(70001), Day(70002)), (std::vector<int>{1}));
  EXPECT_TRUE(index.Candidates({"R1"}, Day(30000), Day(30002)).empty());
  TOccupancyAccount::AddOrder({.ID = "C", .Items = {"R1"}, .DateFrom = Day(30000), .DateTo = Day(30001)});
  EXPECT_EQ(index.Candidates({"R1"}, Day(30000), Day(30002)), (std::vector<int>{2}));
  EXPECT_EQ(index.Candidates({"R1"}, 0, 0), (std::vector<int>{0, 1, 2}));
}

// The orders of every item by dates hold each order whose arrival date is at most the last date and whose
// departure date is at least the first, whatever its times (a departure at the end of a day, an arrival the
// evening before), and few others.
TEST_F(OrdersItemIndexTest, CandidatesOfDatesHoldEveryOrderWhoseDatesMeetThem) {
  AddRandomOrders(300, "A");
  TOccupancyAccount::AddOrder({.ID = "E", .Items = {"R1"}, .DateFrom = Day(200), .DateTo = Day(202), .TimeTo = 1.0});
  TOccupancyAccount::AddOrder({.ID = "F", .Items = {"R2"}, .DateFrom = Day(210), .DateTo = Day(212), .TimeFrom = -0.25});
  TOrdersTable& orders = TOccupancyAccount::Orders();
  TOrdersItemIndex& index = TOrdersItemIndex::Of(orders);
  const std::vector<std::pair<TDateTime, TDateTime>> periods = {
      {Day(10), Day(12)}, {Day(30), Day(30)}, {0, Day(40)}, {Day(100), 0}, {Day(203), Day(205)},
      {Day(209), Day(209)}, {Day(500), Day(503)}};
  for (const auto& [from, to] : periods) {
    const std::vector<int> candidates = index.CandidatesOfDates(from, to);
    EXPECT_TRUE(std::ranges::is_sorted(candidates) && std::ranges::adjacent_find(candidates) == candidates.end());
    const TNuvraTableReadGuard read(orders);
    for (int record = 0; record < orders.RecordCount(); ++record) {
      orders.SetCurrentRecordIndex(record);
      const TDateTimePeriod stay = orders.CurrentPeriod();
      const bool meets = !orders.Locations()->Value().empty() && (to == 0 || DateOf(stay.Start) <= to) &&
                         (from == 0 || DateOf(stay.Finish) >= from);
      if (!meets) continue;
      EXPECT_TRUE(std::ranges::binary_search(candidates, record)) << orders.Cur() << " " << from << ".." << to;
    }
  }
  EXPECT_LT(index.CandidatesOfDates(Day(10), Day(12)).size(), orders.RecordCount() / 3);
}

// Few candidates out of many records, an order of two items among them: each once, ascending.
TEST_F(OrdersItemIndexTest, FewCandidatesOfManyRecordsComeOnceEach) {
  for (int index = 0; index < 3000; ++index)
    TOccupancyAccount::AddOrder({.ID = "P" + std::to_string(index), .Items = {cItems[index % 6]},
                                 .DateFrom = Day(-1000 - index % 50), .DateTo = Day(-990 - index % 50)});
  TOccupancyAccount::AddOrder({.ID = "B", .Items = {"R2", "R1"}, .DateFrom = Day(5), .DateTo = Day(8)});
  TOccupancyAccount::AddOrder({.ID = "A", .Items = {"R1"}, .DateFrom = Day(6), .DateTo = Day(7)});
  const std::vector<int> expected = {3000, 3001};
  EXPECT_EQ(TOrdersItemIndex::Of(TOccupancyAccount::Orders()).CandidatesOfDates(Day(6), Day(6)), expected);
  EXPECT_EQ(TOrdersItemIndex::Of(TOccupancyAccount::Orders()).Candidates({"R1", "R2"}, Day(6), Day(7)), expected);
}

TEST_F(OrdersItemIndexTest, IsAttachedOnceAndCountsItsMemory) {
  AddRandomOrders(50, "A");
  TOrdersItemIndex& index = TOrdersItemIndex::Of(TOccupancyAccount::Orders());
  EXPECT_EQ(&index, &TOrdersItemIndex::Of(TOccupancyAccount::Orders()));
  EXPECT_FALSE(index.Candidates({"R1"}, 0, 0).empty());
  EXPECT_GT(index.MemoryBytes(), 50 * sizeof(std::int32_t));
  EXPECT_TRUE(index.Candidates({"nothing"}, 0, 0).empty());
}

}  // namespace
}  // namespace nuvra::test
