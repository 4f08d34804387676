// Booking availability: the day count and the refused periods, the date limits of the booking settings, the
// rooms a booking may take (each denial reason, in order) and the free gaps of a room in the floor-plan window.

#include "unBookingAvailability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>

#include "OccupancyAccount.h"
#include "TempFolder.h"
#include "cuException.h"
#include "cuKnot.h"
#include "cuLog.h"
#include "unItemsTree.h"

namespace nuvra::test {
namespace {

// 1 March 2026 plus ADays, at AHour:AMinute.
TDateTime Day(int ADays, int AHour = 0, int AMinute = 0) {
  // Days are counted from midnight on 1 March 2026, so Day(0) is 1 March and Day(4, 12) is 5 March
  // at noon.
  return EncodeDate(2026, 3, 1) + ADays + AHour * OneHour + AMinute * OneMinute;
}
// Midnight on 1 March, passed as the current date to every check.
const TDateTime Today = Day(0);

// A stay is counted in started days: 24 hours is one, one minute more is two, and a single minute
// is one. A zero start or finish gives INT_MAX.
TEST(BookingDayCountTest, CountsStartedDaysOfMinutes) {
  struct TCase {
    TDateTimePeriod Period;
    int Expected;
  };
  const TCase cases[] = {
      {{Day(0, 12), Day(1, 12)}, 1}, {{Day(0, 12), Day(1, 12, 1)}, 2}, {{Day(0, 12), Day(0, 12, 1)}, 1},
      {{Day(0, 12), Day(7, 12)}, 7}, {{0, Day(1)}, INT_MAX},           {{Day(1), 0}, INT_MAX},
  };
  // The expected count is streamed to tell failing cases apart.
  for (const TCase& c : cases) EXPECT_EQ(BookingDayCount(c.Period), c.Expected) << c.Expected;
}

// A start at noon today is accepted against Today at midnight. A start yesterday, an empty or
// reversed period, or a zero date each throws Exception with INVALIDDATE.
TEST(CheckBookingPeriodTest, RefusesMissingPastAndEmptyPeriods) {
  struct TCase {
    TDateTimePeriod Period;
    bool Valid;
  };
  const TCase cases[] = {
      {{Day(0, 12), Day(1, 12)}, true},    // a start today at 12:00
      {{Day(-1, 12), Day(1, 12)}, false},  // a start yesterday
      {{Day(1, 12), Day(1, 12)}, false},   // a finish equal to the start
      {{Day(2, 12), Day(1, 12)}, false},   // a finish before the start
      {{0, Day(1, 12)}, false},           {{Day(1, 12), 0}, false},
  };
  for (const TCase& c : cases) {
    if (c.Valid) {
      EXPECT_NO_THROW(CheckBookingPeriod(c.Period, Today));
    } else {
      try {
        CheckBookingPeriod(c.Period, Today);
        ADD_FAILURE() << "accepted " << c.Period.Start << " - " << c.Period.Finish;
      } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "INVALIDDATE");
      }
    }
  }
}

TEST(BookingDatesDeniedTest, FollowsTheLimitsOfTheBookingSettings) {
  struct TCase {
    const char* Rule;
    TBookingDateLimits Limits;
    int From, To;  // days of March, stays from 12:00 to 12:00
    bool Denied;
  };
  // on(d) is midnight of March d; adding 0.5 makes each stay run from noon to noon.
  const auto on = [](int ADayOfMarch) { return Day(ADayOfMarch - 1); };
  // With MaxBookingDays 30, a stay ending on 31 March is allowed, but one ending on 1 April, 31
  // days after today, is denied; 0 denies even a stay ending tomorrow. When DenyBefore is later
  // than DenyAfter, the span between them is denied. When it is earlier, only the span between
  // them is open. In both cases a stay touching a bound is denied. The last case shows
  // MaxBookingDays denying a stay the window would allow.
  const TCase cases[] = {
      {"no limits", {}, 5, 9, false},
      {"ends 30 days after today", {.MaxBookingDays = 30}, 25, 31, false},
      {"ends 31 days after today", {.MaxBookingDays = 30}, 25, 32, true},
      {"0 days: only today", {.MaxBookingDays = 0}, 1, 2, true},
      {"before the 10th: starts on it", {.DenyBefore = on(10)}, 10, 12, true},
      {"before the 10th: starts after it", {.DenyBefore = on(10)}, 11, 12, false},
      {"after the 20th: ends on it", {.DenyAfter = on(20)}, 18, 20, true},
      {"after the 20th: ends before it", {.DenyAfter = on(20)}, 18, 19, false},
      {"window 10th-20th: inside", {.DenyBefore = on(20), .DenyAfter = on(10)}, 15, 16, true},
      {"window 10th-20th: after it", {.DenyBefore = on(20), .DenyAfter = on(10)}, 21, 23, false},
      {"window 10th-20th: before it", {.DenyBefore = on(20), .DenyAfter = on(10)}, 5, 9, false},
      {"window 10th-20th: touching its start", {.DenyBefore = on(20), .DenyAfter = on(10)}, 5, 10, true},
      {"open 10th-20th: inside", {.DenyBefore = on(10), .DenyAfter = on(20)}, 12, 14, false},
      {"open 10th-20th: starting on the 10th", {.DenyBefore = on(10), .DenyAfter = on(20)}, 10, 14, true},
      {"open 10th-20th: ending on the 20th", {.DenyBefore = on(10), .DenyAfter = on(20)}, 15, 20, true},
      {"open 10th-20th: spanning it", {.DenyBefore = on(10), .DenyAfter = on(20)}, 9, 21, true},
      {"MaxBookingDays first", {.MaxBookingDays = 5, .DenyBefore = on(20), .DenyAfter = on(10)}, 21, 23, true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(BookingDatesDenied(c.Limits, {on(c.From) + 0.5, on(c.To) + 0.5}, Today), c.Denied) << c.Rule;
}

class BookingAvailabilityTest : public ::testing::Test {
 protected:
  // The rooms of ALocations left for a stay from the 3rd to the 5th (12:00), AExceptOrder not occupying.
  static TIDs Left(TIDs ALocations, const TID& AExceptOrder = {}, const TBookingDateLimits& ALimits = {}) {
    // The stay runs from 3 March to 5 March at noon. ALocations is taken by value, so the call
    // edits the copy and returns what is left.
    DeleteBookingOccupiedLocations(ALocations, {Day(2, 12), Day(4, 12)}, AExceptOrder, ALimits, Today);
    return ALocations;
  }

  TOccupancyAccount FAccount;
};

TEST_F(BookingAvailabilityTest, EachDenialReasonRemovesItsRoom) {
  struct TCase {
    const char* Reason;
    int State;
    int From, To;  // the order's days
    bool Free;
  };
  // An order that is neither cancelled nor checked out occupies its room when its days reach into
  // the stay. The order starting on day 4 begins at midnight, twelve hours before the 12:00
  // finish, yet still leaves its room free.
  const TCase cases[] = {
      {"a booking over the stay", osBooking, 1, 6, false},
      {"a stay living in", osLiving, 1, 3, false},
      {"a temporary order finishing inside", osTemporary, 0, 3, false},
      {"an unprocessed order starting inside", osUnprocessed, 3, 8, false},
      {"a cancelled order", osCancelled, 1, 6, true},
      {"a checked-out order", osCheckedOut, 1, 6, true},
      {"an order ending at the start", osBooking, 0, 2, true},

      {"an order starting at the finish", osBooking, 4, 6, true},

  };
  TIDs rooms;
  for (const TCase& c : cases) {
    // Rooms are named R0, R1 and so on by the count so far, so each case's index matches its room.
    const TID room = "R" + std::to_string(rooms.size());
    TOccupancyAccount::AddItem(room, room);
    TOccupancyAccount::AddOrder(
        {.ID = "O" + room, .Items = {room}, .DateFrom = Day(c.From), .DateTo = Day(c.To), .State = c.State});
    rooms.push_back(room);
  }
  const TIDs left = Left(rooms);
  for (std::size_t index = 0; index < rooms.size(); ++index)
    EXPECT_EQ(std::ranges::find(left, rooms[index]) != left.end(), cases[index].Free) << cases[index].Reason;
}

TEST_F(BookingAvailabilityTest, TheExceptedOrderAloneLeavesItsRoomsFree) {
  for (const char* room : {"R1", "R2", "R3"}) TOccupancyAccount::AddItem(room, room);
  TOccupancyAccount::AddOrder({.ID = "O1", .Items = {"R1", "R2"}, .DateFrom = Day(2), .DateTo = Day(4)});
  TOccupancyAccount::AddOrder({.ID = "O2", .Items = {"R2"}, .DateFrom = Day(3), .DateTo = Day(6)});
  // Excepting O1 frees R1, but R2 stays taken by O2.
  EXPECT_EQ(Left({"R1", "R2", "R3"}, "O1"), (TIDs{"R1", "R3"}));
  EXPECT_EQ(Left({"R1", "R2", "R3"}), (TIDs{"R3"}));
}

TEST_F(BookingAvailabilityTest, ARoomMissingFromTheTreeIsRemoved) {
  TOccupancyAccount::AddItem("R1", "Room 1");
  // NONE is not in the items tree, so it is dropped.
  EXPECT_EQ(Left({"R1", "NONE"}), (TIDs{"R1"}));
}

TEST_F(BookingAvailabilityTest, AnOrderOfAParentOccupiesItsChildAndTheOtherWay) {
  TOccupancyAccount::AddItem("FLAT", "Flat");
  TOccupancyAccount::AddItem("BED1", "Bed 1", {}, "FLAT");
  TOccupancyAccount::AddItem("BED2", "Bed 2", {}, "FLAT");
  TOccupancyAccount::AddItem("R9", "Room 9");
  TOccupancyAccount::AddOrder({.ID = "O1", .Items = {"BED1"}, .DateFrom = Day(2), .DateTo = Day(4)});
  // The order on BED1 takes BED1 and its parent FLAT. BED2, a sibling, and the unrelated R9 stay
  // free.
  EXPECT_EQ(Left({"FLAT", "BED1", "BED2", "R9"}), (TIDs{"BED2", "R9"}));
}

// With a log, each removed room is logged with the orders that took it (its own, its descendants', its
// ancestors') or as missing from the tree.
TEST_F(BookingAvailabilityTest, TheLogNamesWhatTookEachRemovedRoom) {
  TOccupancyAccount::AddItem("FLAT", "Flat");
  TOccupancyAccount::AddItem("BED1", "Bed 1", {}, "FLAT");
  TOccupancyAccount::AddOrder({.ID = "O1", .Items = {"BED1"}, .DateFrom = Day(2), .DateTo = Day(4)});
  TTempFolder folder;
  // The log goes into a temporary folder. The lines mentioning DeleteOccupiedLocations are
  // collected only after the log is freed.
  TLog::CreateMajor(folder / "log.txt", 0, 0);
  EXPECT_TRUE(Left({"FLAT", "BED1", "NONE"}).empty());
  TLog::FreeMajor();
  std::ifstream log(folder / "log.txt");
  std::vector<std::string> deletions;
  for (std::string line; std::getline(log, line);) {
    // CRLF line ends leave a '\r' that getline keeps.
    if (line.ends_with('\r')) line.pop_back();
    if (const auto at = line.find("DeleteOccupiedLocations."); at != std::string::npos)
      deletions.push_back(line.substr(at));
  }
  // Five such lines are expected, and the first is not checked. NONE is logged ByNil as missing
  // from the tree. BED1 and FLAT are logged with O1 in different places of the dashed list: BED1
  // for its own order, FLAT for its descendant's. An End line closes the run.
  ASSERT_EQ(deletions.size(), 5u);
  EXPECT_EQ(deletions[1], "DeleteOccupiedLocations.Delete NONE ByNil");
  EXPECT_EQ(deletions[2], "DeleteOccupiedLocations.Delete BED1 ByOccupiedOrders O1------");
  EXPECT_EQ(deletions[3], "DeleteOccupiedLocations.Delete FLAT ByOccupiedOrders ---O1---");
  EXPECT_EQ(deletions[4], "DeleteOccupiedLocations.End ");
}

TEST_F(BookingAvailabilityTest, DeniedDatesRemoveEveryFreeRoom) {
  TOccupancyAccount::AddItem("R1", "Room 1");
  TOccupancyAccount::AddItem("R2", "Room 2");
  // The stay ends on 5 March at noon, four days after today, so MaxBookingDays 3 removes both
  // rooms and 4 keeps them.
  EXPECT_EQ(Left({"R1", "R2"}, {}, {.MaxBookingDays = 3}), TIDs{});
  EXPECT_EQ(Left({"R1", "R2"}, {}, {.MaxBookingDays = 4}), (TIDs{"R1", "R2"}));
}

TEST_F(BookingAvailabilityTest, RoomExistsTestsTheZoneAndTheDate) {
  TOccupancyAccount::AddItem("R1", "Room 1", {}, {}, "B1");
  // An empty zone list accepts the room in any zone; a non-empty list must include B1; an unknown
  // room never exists.
  EXPECT_TRUE(RoomExists("R1", {}, Today));
  EXPECT_TRUE(RoomExists("R1", {"B2", "B1"}, Today));
  EXPECT_FALSE(RoomExists("R1", {"B2"}, Today));
  EXPECT_FALSE(RoomExists("R2", {}, Today));
  TOccupancyAccount::AddCategory("C1", "Category");
  // RoomTypeExists checks categories against the same date.
  EXPECT_TRUE(RoomTypeExists("C1", Today));
  EXPECT_FALSE(RoomTypeExists("C2", Today));
}

class FreePeriodsTest : public BookingAvailabilityTest {
 protected:
  // The "Period" sub-knots written for room AItem in the window from the 1st to the 21st, as text.
  static std::string FreePeriods(const TID& AItem) {
    TItemsTree tree;
    // The window covers 1-21 March, and the tree is built with Day(0) as now.
    const TDateTimePeriod window{Day(0), Day(20)};
    BuildBookingOccupancy(tree, Day(0), window, {});
    TKnot knot;
    knot.SetName("FreePeriods");
    WriteFreePeriods(tree.FindNode(AItem), window, knot);
    std::string text;
    for (const TNode* node = knot.FirstSub(); node != nullptr; node = node->NextSibling()) {
      const auto& period = static_cast<const TKnot&>(*node);
      // Each period is written as [From-To], with an empty To for a gap still open at the window's
      // end.
      text += "[" + period.ReadStr("From") + "-" + period.ReadStr("To") + "]";
    }
    return text;
  }
};

TEST_F(FreePeriodsTest, GapsBetweenUnitedOrdersAndAnOpenLastGap) {
  for (const char* room : {"R1", "R2", "R3"}) TOccupancyAccount::AddItem(room, room);
  // B and A overlap and unite into 3-8 March, C covers 11-13 March, and X is cancelled and
  // ignored. So R1 is free until 3 March, between 8 and 11 March, and from 13 March on.
  TOccupancyAccount::AddOrder({.ID = "A", .Items = {"R1"}, .DateFrom = Day(4), .DateTo = Day(7)});
  TOccupancyAccount::AddOrder({.ID = "B", .Items = {"R1"}, .DateFrom = Day(2), .DateTo = Day(5)});
  TOccupancyAccount::AddOrder({.ID = "C", .Items = {"R1"}, .DateFrom = Day(10), .DateTo = Day(12)});
  TOccupancyAccount::AddOrder({.ID = "D", .Items = {"R2"}, .DateFrom = Day(15), .DateTo = Day(25)});
  TOccupancyAccount::AddOrder(
      {.ID = "X", .Items = {"R1"}, .DateFrom = Day(3), .DateTo = Day(11), .State = osCancelled});
  EXPECT_EQ(FreePeriods("R1"), "[01.03.2026-03.03.2026][08.03.2026-11.03.2026][13.03.2026-]");
  // D starts on 16 March and runs past the window's end, so R2 has no open last gap. R3 has no
  // order and is open from the 1st. An unknown room gives no periods.
  EXPECT_EQ(FreePeriods("R2"), "[01.03.2026-16.03.2026]");
  EXPECT_EQ(FreePeriods("R3"), "[01.03.2026-]");
  EXPECT_EQ(FreePeriods("NONE"), "");
}

}  // namespace
}  // namespace nuvra::test
