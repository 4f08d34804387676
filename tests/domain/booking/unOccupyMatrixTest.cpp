// The occupancy matrix's nights: the nights one order marks, by its dates and times against the default
// arrival and departure times (12:00 here); and the nights of rooms found through the orders index equal to
// those of a walk over every order, on random orders, after posts, edits and deletions.

#include "unOccupyMatrix.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "OccupancyAccount.h"

namespace nuvra::test {
namespace {

// Takes a fractional count of days, so Day(0.5) is noon of the first day and Day(2.5) is noon of
// the third. This lets periods start or end at the default 12:00 times.
TDateTime Day(double ADays) { return EncodeDate(2026, 3, 1) + ADays; }
// A night is named by the whole-day value of the date it begins on. Night(-1) is the night before
// Day(0), and Night(0) runs from Day(0) into Day(1).
TNightNumber Night(int ADays) { return static_cast<TNightNumber>(Day(ADays)); }

// The random orders pick their rooms from these six. The room lists checked later also use "R9",
// which is never added as an item.
const TIDs cItems = {"R1", "R2", "R3", "R4", "R5", "R6"};

// One expectation for NightsOf. What labels the failure, Order is the draft, and Nights lists the
// nights in the order CurrentOrderNights returns them.
struct TNightsCase {
  std::string What;
  TOrderDraft Order;
  std::vector<TNightNumber> Nights;
};

class OccupyMatrixTest : public ::testing::Test {
 protected:
  // Every test starts with the same module set enabled and all six rooms added as items, each with
  // its ID as its caption.
  OccupyMatrixTest() {
    FAccount.DataBase().SetEnabledModules({32775});
    for (const TID& item : cItems) TOccupancyAccount::AddItem(item, item);
  }

  // The nights of ADraft as the only order of the table.
  static std::vector<TNightNumber> NightsOf(TOrderDraft ADraft) {
    // The draft is a copy, so forcing the ID and room does not touch the caller's case. Each case
    // becomes the single record "O" on R1.
    ADraft.ID = "O";
    ADraft.Items = {"R1"};
    TOccupancyAccount::AddOrder(ADraft);
    TOrdersTable& orders = TOccupancyAccount::Orders();
    const TNuvraTableReadGuard read(orders);
    orders.Locate("O");
    // Reads the nights while "O" is the current record, because CurrentOrderNights works on the
    // table's current record.
    std::vector<TNightNumber> nights = CurrentOrderNights(orders);
    const TNuvraTableUpdateGuard update(orders, false);
    // Deleting the record leaves the table empty again, so the next case's NightsOf finds only its
    // own order.
    orders.Delete();
    return nights;
  }

  // Aims at edge cases rather than typical stays. One draft in ten has no room. Two in ten get a
  // second room, which may repeat the first. One in 31 has no arrival date. One in 20 has no
  // departure date, and another one in 20 lasts 400 days. The rest depart from one day before
  // arrival to 15 days after it. Each time is set with chance one in three. The state ranges over
  // 0..6. A bind may point to the previous draft or to "other", which no order has.
  TOrderDraft RandomOrder(const TID& AID) {
    // The bounds are inclusive. FRandom has a fixed seed, so every run builds the same orders.
    const auto pick = [this](int AFrom, int ATo) { return std::uniform_int_distribution<int>(AFrom, ATo)(FRandom); };
    TOrderDraft draft{.ID = AID};
    const int items = pick(0, 9);
    if (items > 0) draft.Items = {cItems[pick(0, 5)]};
    if (items > 7) draft.Items.push_back(cItems[pick(0, 5)]);
    draft.DateFrom = pick(0, 30) == 0 ? 0 : Day(pick(-20, 80));
    const int kind = pick(0, 19);
    draft.DateTo = kind == 0 ? 0 : draft.DateFrom + (kind == 1 ? 400 : pick(-1, 15));
    if (pick(0, 2) == 0) draft.TimeFrom = pick(1, 23) * OneHour;
    if (pick(0, 2) == 0) draft.TimeTo = pick(1, 23) * OneHour;
    draft.State = pick(0, 6);
    draft.AutoProlong = pick(0, 9) == 0;
    if (pick(0, 9) == 0 && !FLastID.empty()) draft.BindFrom = FLastID;
    if (pick(0, 9) == 0) draft.BindTo = "other";
    // Updated on every call, edits included, so BindFrom always names the most recently generated
    // draft.
    FLastID = AID;
    return draft;
  }

  // Through the index equals over every order, for periods of every kind and several room lists.
  void ExpectIndexEqualsWalk(const std::string& AStep) {
    SCOPED_TRACE(AStep);
    // The periods cover half-day bounds, open starts, open finishes, a fully open period, and
    // windows far before and after every order.
    const std::vector<TDateTimePeriod> periods = {
        {Day(0.5), Day(31.5)}, {Day(10.5), Day(11.5)}, {Day(-3.5), Day(2.25)}, {0, Day(20.5)},
        {Day(40.5), 0},        {0, 0},                 {Day(500), Day(503)},   {Day(-90), Day(-60)}};
    // Besides all rooms, the lists cover a single room, an unordered list with a duplicate, and a
    // room with no orders.
    const std::vector<TIDs> roomLists = {cItems, {"R2"}, {"R6", "R1", "R6"}, {"R9"}};
    TOrdersTable& orders = TOccupancyAccount::Orders();
    // Passing every record index makes OccupiedNightsOfRecords a full walk, which serves as the
    // reference for the indexed OccupiedNights.
    std::vector<int> every(orders.RecordCount());
    std::iota(every.begin(), every.end(), 0);
    for (const TDateTimePeriod& period : periods)
      for (const TIDs& rooms : roomLists)
        EXPECT_EQ(OccupiedNights(orders, rooms, period), OccupiedNightsOfRecords(orders, every, rooms, period))
            << period.Start << ".." << period.Finish << " " << IDsToCommaText(rooms);
  }

  TOccupancyAccount FAccount;
  std::mt19937 FRandom{11};
  TID FLastID;
};

TEST_F(OccupyMatrixTest, AnOrderMarksItsNightsByItsDatesAndTimes) {
  // With the default 12:00 times, departing after noon adds the departure day's night and arriving
  // before noon adds the previous night. A missing or non-later departure date leaves only the
  // arrival night. A missing arrival date marks no night.
  const std::vector<TNightsCase> cases = {
      {"the 1st to the 3rd", {.DateFrom = Day(0), .DateTo = Day(2)}, {Night(0), Night(1)}},
      {"leaving after noon", {.DateFrom = Day(0), .DateTo = Day(2), .TimeTo = 15 * OneHour}, {Night(0), Night(1), Night(2)}},
      {"leaving at noon", {.DateFrom = Day(0), .DateTo = Day(2), .TimeTo = 12 * OneHour}, {Night(0), Night(1)}},
      {"arriving before noon",
       {.DateFrom = Day(0), .DateTo = Day(2), .TimeFrom = 10 * OneHour},
       {Night(-1), Night(0), Night(1)}},
      {"arriving at noon", {.DateFrom = Day(0), .DateTo = Day(2), .TimeFrom = 12 * OneHour}, {Night(0), Night(1)}},
      {"early and late",
       {.DateFrom = Day(0), .DateTo = Day(1), .TimeFrom = 1 * OneHour, .TimeTo = 23 * OneHour},
       {Night(-1), Night(0), Night(1)}},
      {"no departure date", {.DateFrom = Day(0)}, {Night(0)}},
      {"leaving the day it arrives", {.DateFrom = Day(0), .DateTo = Day(0)}, {Night(0)}},
      {"leaving the day before", {.DateFrom = Day(5), .DateTo = Day(4)}, {Night(5)}},
      {"no arrival date", {.DateTo = Day(2)}, {}},
  };
  for (const TNightsCase& nightsCase : cases) EXPECT_EQ(NightsOf(nightsCase.Order), nightsCase.Nights) << nightsCase.What;
}

// Only "booked" counts. The cancelled order, the checked-out order and the order with no items all
// drop out, so exactly one room is reported.
TEST_F(OccupyMatrixTest, ShowsOrdersThatAreNotCancelledHoldItemsAndMeetThePeriod) {
  TOccupancyAccount::AddOrder({.ID = "booked", .Items = {"R1"}, .DateFrom = Day(0), .DateTo = Day(2)});
  TOccupancyAccount::AddOrder({.ID = "cancelled", .Items = {"R1"}, .DateFrom = Day(0), .DateTo = Day(2), .State = osCancelled});
  TOccupancyAccount::AddOrder({.ID = "checked out", .Items = {"R1"}, .DateFrom = Day(0), .DateTo = Day(2), .State = osCheckedOut});
  TOccupancyAccount::AddOrder({.ID = "no items", .DateFrom = Day(0), .DateTo = Day(2)});
  const TIDs rooms = {"R1"};
  // The period from noon of the 1st to noon of the 2nd meets the stay, which reports both of its
  // nights, not only those inside the period.
  const TRoomNights nights = OccupiedNights(TOccupancyAccount::Orders(), rooms, {Day(0.5), Day(1.5)});
  ASSERT_EQ(nights.size(), 1U);
  EXPECT_EQ(nights.at("R1"), (std::vector<TNightNumber>{Night(0), Night(1)}));
  // The stay ends at noon of the 3rd: a period from then on does not meet it, one from a minute before does.
  EXPECT_TRUE(OccupiedNights(TOccupancyAccount::Orders(), rooms, {Day(2.5), Day(4.5)}).empty());
  // One minute before noon of the 3rd is still inside the stay, so R1 appears again.
  EXPECT_EQ(OccupiedNights(TOccupancyAccount::Orders(), rooms, {Day(2.5) - OneMinute, Day(4.5)}).size(), 1U);
}

TEST_F(OccupyMatrixTest, TheIndexFindsWhatAWalkOverEveryOrderFinds) {
  // Three hundred random orders, posted one by one, so the index is built through ordinary posts.
  for (int index = 0; index < 300; ++index) TOccupancyAccount::AddOrder(RandomOrder("A" + std::to_string(index)));
  ExpectIndexEqualsWalk("posted");
  // Every third order is replaced by a fresh random draft under the same ID, which moves its
  // dates, rooms and state under the index.
  TOccupancyAccount::EditEveryThirdOrder([this](const TID& AID) { return RandomOrder(AID); });
  ExpectIndexEqualsWalk("edited");
  // Deletions must also leave the index equal to the walk.
  TOccupancyAccount::DeleteEveryFourthOrder();
  ExpectIndexEqualsWalk("deleted");
}

}  // namespace
}  // namespace nuvra::test
