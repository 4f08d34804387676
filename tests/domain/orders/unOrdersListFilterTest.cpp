// The orders a list for a staff page tests: through the creation index, the items index or both, the orders
// accepted are exactly those a walk over every order accepts, in the same order, for creation and stay dates
// of every kind, in time zones far east and far west, after posts, edits of the creation moment, deletions,
// a cancelled append, an applied transaction file of another worker and a full reload.

#include "unOrdersListFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "OccupancyAccount.h"
#include "ZoneGuard.h"
#include "cuKnot.h"
#include "unDateTimeGroup.h"
#include "unNuvraTransaction.h"
#include "unOrdersCreationIndex.h"

namespace nuvra::test {
namespace {

TDateTime Day(double ADays) { return EncodeDate(2026, 3, 2) + ADays; }

const TIDs cItems = {"R1", "R2", "R3"};
const std::vector<int> cListedStates = {osTemporary, osUnprocessed, osBooking, osLiving, osCheckedOut, osCancelled};
// Universal time, the farthest zones east and west, and one with summer time (POSIX rules, no zone files).
const char* const cZones[] = {"UTC0", "<+14>-14", "<-12>+12", "CET-1CEST,M3.5.0,M10.5.0/3"};

// The identifiers of the orders AFilter accepts, in record order: through the orders it tests, or by the
// walk over every order.
TIDs AcceptedThroughIndexes(const TOrdersListFilter& AFilter) {
  TOrdersTable& orders = TOccupancyAccount::Orders();
  TIDs accepted;
  ForEachOrderToTest(orders, AFilter, [&] {
    if (AFilter.Accepts(orders)) accepted.push_back(orders.Cur());
  });
  return accepted;
}

TIDs AcceptedByWalk(const TOrdersListFilter& AFilter) {
  TOrdersTable& orders = TOccupancyAccount::Orders();
  const TNuvraTableReference reference(orders);
  const TNuvraTableReadGuard read(orders);
  TIDs accepted;
  for (int record = 0; record < orders.RecordCount(); ++record) {
    orders.SetCurrentRecordIndex(record);
    if (AFilter.Accepts(orders)) accepted.push_back(orders.Cur());
  }
  return accepted;
}

class OrdersListFilterTest : public ::testing::Test {
 protected:
  OrdersListFilterTest() {
    for (const TID& item : cItems) TOccupancyAccount::AddItem(item, item);
  }

  int Pick(int AFrom, int ATo) { return std::uniform_int_distribution<int>(AFrom, ATo)(FRandom); }

  // Orders created over two months, most of them within an hour of a midnight in universal time, some
  // without a creation moment; a few without items.
  TDateTime RandomCreationMoment() {
    if (Pick(0, 14) == 0) return 0;
    const double minutes =
        Pick(0, 3) == 0 ? Pick(0, 24 * 60 - 1) : (Pick(0, 1) == 0 ? Pick(0, 59) : 23 * 60 + Pick(0, 59));
    return Day(Pick(0, 60)) + minutes * OneMinute;
  }

  TOrderDraft RandomOrder(const TID& AID) {
    TOrderDraft draft{.ID = AID};
    if (Pick(0, 9) != 0) draft.Items = {cItems[Pick(0, 2)]};
    draft.DateFrom = Day(Pick(0, 90));
    draft.DateTo = draft.DateFrom + Pick(0, 10);
    draft.State = Pick(0, 6);
    return draft;
  }

  // Writes a random order with a random creation moment into the current record.
  void WriteRandomOrder(const TID& AID) {
    TOrdersTable& orders = TOccupancyAccount::Orders();
    WriteOrderFields(orders, RandomOrder(AID));
    orders.CreateDateTime()->SetValue(RandomCreationMoment());
  }

  void AddRandomOrders(int ACount, const std::string& APrefix) {
    TOrdersTable& orders = TOccupancyAccount::Orders();
    const TNuvraTableUpdateGuard update(orders, false);
    for (int index = 0; index < ACount; ++index) {
      orders.AppendWithID(APrefix + std::to_string(index));
      WriteRandomOrder(orders.Cur());
      orders.Post();
    }
  }

  // In every zone, for creation dates and stay dates of every kind and together: the orders accepted through
  // the indexes are those the walk accepts.
  void ExpectIndexesEqualWalk(const std::string& AStep) {
    SCOPED_TRACE(AStep);
    const std::vector<TOpenDatePeriod> created = {{Day(10), Day(20)}, {Day(15), Day(15)},   {0, Day(5)}, {Day(50), 0},
                                                  {Day(20), Day(10)}, {Day(200), Day(210)}, {0, 0}};
    const std::vector<TOpenDatePeriod> executed = {{0, 0}, {Day(0), Day(120)}, {Day(30), Day(31)}, {Day(60), 0}};
    for (const char* zone : cZones) {
      const TZoneGuard guard(zone);
      for (const TOpenDatePeriod& creation : created)
        for (const TOpenDatePeriod& stay : executed) {
          const TOrdersListFilter filter{.States = cListedStates, .Created = creation, .Executed = stay};
          EXPECT_EQ(AcceptedThroughIndexes(filter), AcceptedByWalk(filter))
              << zone << " created " << creation.ToString() << " stay " << stay.ToString();
        }
    }
  }

  TOccupancyAccount FAccount;
  std::mt19937 FRandom{11};
};

TEST_F(OrdersListFilterTest, FollowsPostsEditsOfTheCreationMomentAndDeletions) {
  AddRandomOrders(200, "A");
  ExpectIndexesEqualWalk("posted");
  TOrdersTable& orders = TOccupancyAccount::Orders();
  {
    const TNuvraTableUpdateGuard update(orders, false);
    for (int record = 0; record < orders.RecordCount(); record += 3) {
      orders.SetCurrentRecordIndex(record);
      orders.Edit();
      WriteRandomOrder(orders.Cur());
      orders.Post();
    }
  }
  ExpectIndexesEqualWalk("edited");
  TOccupancyAccount::DeleteEveryFourthOrder();
  ExpectIndexesEqualWalk("deleted");
  {
    const TNuvraTableUpdateGuard update(orders, false);
    // Questions asked while an order is being appended: it is entered at its post.
    orders.Append();
    WriteRandomOrder("cancelled");
    TOrdersCreationIndex::Of(orders).CandidatesOfDates(0, 0);
    orders.Cancel();
    orders.Append();
    WriteRandomOrder("posted after a question");
    TOrdersCreationIndex::Of(orders).CandidatesOfDates(0, 0);
    orders.Post();
  }
  ExpectIndexesEqualWalk("appended and cancelled, appended and posted");
  EXPECT_EQ(TOrdersCreationIndex::Of(orders).RebuildCount(), 1) << "posts and deletions are followed in place";
}

TEST_F(OrdersListFilterTest, FollowsAnAppliedTransactionFileAndAFullReload) {
  AddRandomOrders(100, "A");
  TOrdersTable& orders = TOccupancyAccount::Orders();
  orders.SetCurrentRecordIndex(5);
  const TID edited = orders.Cur();
  orders.SetCurrentRecordIndex(7);
  const TID deleted = orders.Cur();
  ExpectIndexesEqualWalk("posted");
  const std::string name = "20991231_235959001{O}WEB.ts";
  {
    const auto transaction = TNuvraTransaction::CreateNew(FAccount.DataBase().DataBaseID(), "NuvraApartments", "8.35");
    TKnot& root = transaction->Data();
    TKnot* add = root.AddKnot("Orders.Add");
    add->WriteStr("ID", "FromOtherWorker");
    add->WriteStr("RoomID", "R2");
    add->WriteStr("DateFrom", "2026.03.12");
    add->WriteStr("DateTo", "2026.03.20");
    add->WriteStr("State", "1");
    add->WriteStr("CRDate", "2026.03.16");  // Day(14)
    add->WriteStr("CRTime", "23:40:00");
    TKnot* edit = root.AddKnot("Orders.Edit");
    edit->WriteStr("ID", edited);
    edit->WriteStr("RoomID", "R3");
    edit->WriteStr("State", "0");
    edit->WriteStr("CRDate", "2026.03.17");  // Day(15)
    edit->WriteStr("CRTime", "00:10:00");
    root.AddKnot("Orders.Delete")->WriteStr("ID", deleted);
    transaction->SaveToFile(FAccount.Folder() + name);
  }
  const int rebuilds = TOrdersCreationIndex::Of(orders).RebuildCount();
  FAccount.DataBase().Reload(false, {name});
  ASSERT_TRUE(orders.Locate("FromOtherWorker"));
  ASSERT_FALSE(orders.Locate(deleted));
  ExpectIndexesEqualWalk("applied");
  EXPECT_EQ(TOrdersCreationIndex::Of(orders).RebuildCount(), rebuilds) << "an applied file is followed in place";
  const TOrdersListFilter oneDay{.States = cListedStates, .Created = {Day(15), Day(15)}};
  const TIDs createdThatDay = AcceptedThroughIndexes(oneDay);
  EXPECT_NE(std::ranges::find(createdThatDay, edited), createdThatDay.end());
  FAccount.DataBase().Reload(true);
  ExpectIndexesEqualWalk("reloaded");
}

// The creation index names each order created on the dates asked, whatever the zone, and few others: only
// the orders of the day before and the day after in universal time.
TEST_F(OrdersListFilterTest, CreationCandidatesHoldEveryOrderCreatedOnTheDates) {
  AddRandomOrders(300, "A");
  TOrdersTable& orders = TOccupancyAccount::Orders();
  TOrdersCreationIndex& index = TOrdersCreationIndex::Of(orders);
  const TZoneGuard guard("<+14>-14");
  const std::vector<int> candidates = index.CandidatesOfDates(Day(20), Day(22));
  EXPECT_TRUE(std::ranges::is_sorted(candidates) && std::ranges::adjacent_find(candidates) == candidates.end());
  EXPECT_EQ(index.CountOfDates(Day(20), Day(22)), candidates.size());
  const TNuvraTableReadGuard read(orders);
  int created = 0;
  for (int record = 0; record < orders.RecordCount(); ++record) {
    orders.SetCurrentRecordIndex(record);
    const TDateTime universal = DateOf(orders.CreateDateTime()->Value());
    const bool found = std::ranges::binary_search(candidates, record);
    const TDateTime local = DateOf(orders.CreateDateTime()->ValueLocal());
    if (local >= Day(20) && local <= Day(22)) {
      ++created;
      EXPECT_TRUE(found) << orders.Cur();
    }
    EXPECT_EQ(found, universal >= Day(19) && universal <= Day(23)) << orders.Cur();
  }
  EXPECT_GT(created, 0);
  EXPECT_TRUE(index.CandidatesOfDates(Day(30), Day(29)).empty());
  EXPECT_GT(index.MemoryBytes(), orders.RecordCount() * 8u);
}

}  // namespace
}  // namespace nuvra::test
