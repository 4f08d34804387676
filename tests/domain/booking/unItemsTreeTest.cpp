// TItemsTree: building the items tree (filters, natural sort, lookups) and filling it with the orders that
// start, finish or occupy its items within a period: partial overlaps and the options, a chain of bound parts,
// auto-prolonged orders, and the lists of owners and children.

#include "unItemsTree.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "../../storage/NuvraTableFixture.h"
#include "OccupancyAccount.h"
#include "unModuleCodes.h"

namespace nuvra::test {
namespace {

using enum TItemsTreeFillOption;

// Monday 2 March 2026 plus ADays, at AHour o'clock.
TDateTime Day(int ADays, int AHour = 0) { return EncodeDate(2026, 3, 2) + ADays + AHour * OneHour; }
constexpr int Mon = 0, Tue = 1, Wed = 2, Thu = 3, Fri = 4, Sat = 5;

// The started, occupied and finished lists of a node's own orders as one text, e.g. "S[A] O[] F[A]".
std::string Lists(const TItemNodeOrders& AOrders) {
  const auto join = [](const TIDs& AIDs) {
    std::string text;
    for (const TID& id : AIDs) text += (text.empty() ? "" : ",") + id;
    return "[" + text + "]";
  };
  return "S" + join(AOrders.StartedOrders) + " O" + join(AOrders.OccupiedOrders) + " F" + join(AOrders.FinishedOrders);
}

class ItemsTreeTest : public ::testing::Test {
 protected:
  // The own lists of item AItem after filling a fresh tree of every item.
  std::string Filled(const TID& AItem, TItemsTreeFillOptions AOptions, const TDateTimePeriod& APeriod) {
    TItemsTree tree;
    tree.Build(0, {}, false);
    tree.FillState(AOptions, APeriod);
    const TItemNode* node = tree.FindNode(AItem);
    return node == nullptr ? "no node" : Lists(node->Orders);
  }

  TOccupancyAccount FAccount;
};

TEST_F(ItemsTreeTest, PartialOverlapsFollowTheOptions) {
  struct TCase {
    int From, To;  // the order's dates; its times are the default 12:00
    TDateTimePeriod Asked;
    TItemsTreeFillOptions Options;
    std::string Expected;
  };
  const TCase cases[] = {
      // Monday to Wednesday asked Tuesday to Thursday: it finishes, and occupies only when finishing counts.
      {Mon, Wed, {Day(Tue), Day(Thu)}, {}, "S[] O[] F[X]"},
      {Mon, Wed, {Day(Tue), Day(Thu)}, {itfoFinishedIsOccupied}, "S[] O[X] F[X]"},
      {Mon, Wed, {Day(Tue), Day(Thu)}, {itfoStartedIsOccupied}, "S[] O[] F[X]"},
      // Starting inside only.
      {Tue, Fri, {Day(Mon), Day(Wed)}, {}, "S[X] O[] F[]"},
      {Tue, Fri, {Day(Mon), Day(Wed)}, {itfoStartedIsOccupied}, "S[X] O[X] F[]"},
      // Covering the whole period: occupied whatever the options.
      {Mon, Fri, {Day(Tue), Day(Thu)}, {}, "S[] O[X] F[]"},
      {Mon, Fri, {Day(Tue), Day(Thu)}, {itfoStartedIsOccupied, itfoFinishedIsOccupied}, "S[] O[X] F[]"},
      // Inside the period: started, finished and occupied.
      {Tue, Wed, {Day(Mon), Day(Fri)}, {}, "S[X] O[X] F[X]"},
      // The period's finish is outside it: a stay from 12:00 on Thursday does not meet a period ending then.
      {Thu, Fri, {Day(Mon), Day(Thu, 12)}, {}, "S[] O[] F[]"},
      // A stay ending at 12:00 on Tuesday does not meet a period starting then.
      {Mon, Tue, {Day(Tue, 12), Day(Thu)}, {}, "S[] O[] F[]"},
      // Open bounds take every moment on their side.
      {Mon, Wed, {0, 0}, {}, "S[X] O[X] F[X]"},
      {Mon, Wed, {Day(Tue), 0}, {}, "S[] O[] F[X]"},
  };
  TOccupancyAccount::AddItem("R1", "Room 1");
  int number = 0;
  for (const TCase& c : cases) {
    TOccupancyAccount::Orders().Clear();
    TOccupancyAccount::AddOrder({.ID = "X", .Items = {"R1"}, .DateFrom = Day(c.From), .DateTo = Day(c.To)});
    EXPECT_EQ(Filled("R1", c.Options, c.Asked), c.Expected) << "case " << number;
    ++number;
  }
}

TEST_F(ItemsTreeTest, TheJointOfAChainOnOneItemIsNeitherFinishedNorStarted) {
  for (const char* item : {"R1", "R2", "R3"}) TOccupancyAccount::AddItem(item, item);
  // A continues as B in the same room; C continues as D in another room.
  TOccupancyAccount::AddOrder({.ID = "A", .Items = {"R1"}, .DateFrom = Day(Mon), .DateTo = Day(Wed), .BindTo = "B"});
  TOccupancyAccount::AddOrder({.ID = "B", .Items = {"R1"}, .DateFrom = Day(Wed), .DateTo = Day(Fri), .BindFrom = "A"});
  TOccupancyAccount::AddOrder({.ID = "C", .Items = {"R2"}, .DateFrom = Day(Mon), .DateTo = Day(Wed), .BindTo = "D"});
  TOccupancyAccount::AddOrder({.ID = "D", .Items = {"R3"}, .DateFrom = Day(Wed), .DateTo = Day(Fri), .BindFrom = "C"});
  const TDateTimePeriod week{Day(Mon), Day(Sat)};
  EXPECT_EQ(Filled("R1", {}, week), "S[A] O[] F[B]");
  EXPECT_EQ(Filled("R2", {}, week), "S[C] O[C] F[C]");
  EXPECT_EQ(Filled("R3", {}, week), "S[D] O[D] F[D]");
  EXPECT_EQ(Filled("R1", {itfoStartedIsOccupied, itfoFinishedIsOccupied}, week), "S[A] O[A,B] F[B]");
}

TEST_F(ItemsTreeTest, AnAutoProlongedOpenOrderRunsUntil2199OrForTheBuffer) {
  TOccupancyAccount::AddItem("R1", "Room 1");
  TOccupancyAccount::AddOrder(
      {.ID = "P", .Items = {"R1"}, .DateFrom = Day(Mon), .DateTo = Day(Tue), .AutoProlong = true});
  const TDateTimePeriod nextWeek{Day(7), Day(8)};
  FAccount.DataBase().SetEnabledModules({});
  EXPECT_EQ(Filled("R1", {}, nextWeek), "S[] O[] F[]") << "without the module the flag is not active";
  FAccount.DataBase().SetEnabledModules({cOrdersProlongModule});
  EXPECT_EQ(Filled("R1", {}, nextWeek), "S[] O[P] F[]");
  EXPECT_EQ(Filled("R1", {}, {EncodeDate(2199, 12, 31), EncodeDate(2200, 1, 1)}), "S[] O[] F[P]");
  {
    const TNuvraTableUpdateGuard update(*GenTable, false);
    GenTable->First();
    GenTable->Edit();
    GenTable->FindField("AutoProlongFinishBuffer")->SetAsVariant(TVariant(5));
    GenTable->Post();
  }
  // Tuesday 12:00 and five days: Sunday 12:00.
  EXPECT_EQ(Filled("R1", {}, {Day(Thu), Day(Fri)}), "S[] O[P] F[]");
  EXPECT_EQ(Filled("R1", {}, {Day(6), Day(7)}), "S[] O[] F[P]");
  EXPECT_EQ(Filled("R1", {}, nextWeek), "S[] O[] F[]");
  // Checked out, or followed by another part: no prolongation.
  TOccupancyAccount::Orders().Clear();
  TOccupancyAccount::AddOrder({.ID = "Q",
                               .Items = {"R1"},
                               .DateFrom = Day(Mon),
                               .DateTo = Day(Tue),
                               .State = osCheckedOut,
                               .AutoProlong = true});
  EXPECT_EQ(Filled("R1", {}, {Day(Thu), Day(Fri)}), "S[] O[] F[]");
}

TEST_F(ItemsTreeTest, OwnersAndChildrenListsCountEveryItemOfTheOrder) {
  TOccupancyAccount::AddItem("P", "Flat");
  TOccupancyAccount::AddItem("C1", "Bed 1", {}, "P");
  TOccupancyAccount::AddItem("C2", "Bed 2", {}, "P");
  TOccupancyAccount::AddOrder({.ID = "Two", .Items = {"C1", "C2"}, .DateFrom = Day(Mon), .DateTo = Day(Fri)});
  TOccupancyAccount::AddOrder({.ID = "Whole", .Items = {"P"}, .DateFrom = Day(Mon), .DateTo = Day(Fri)});
  TItemsTree tree;
  tree.Build(0, {}, false);
  tree.FillState({}, {Day(Tue), Day(Wed)});
  const TItemNode& flat = *tree.FindNode("P");
  const TItemNode& bed = *tree.FindNode("C1");
  EXPECT_EQ(Lists(flat.Orders), "S[] O[Whole] F[]");
  EXPECT_EQ(Lists(flat.ChildrenOrders), "S[] O[Two,Two] F[]");
  EXPECT_EQ(Lists(bed.Orders), "S[] O[Two] F[]");
  EXPECT_EQ(Lists(bed.OwnersOrders), "S[] O[Whole] F[]");
  EXPECT_EQ(flat.OccupiedOrderCount(false, false), 1);
  EXPECT_EQ(flat.OccupiedOrderCount(false, true), 3);
  EXPECT_EQ(bed.OccupiedOrderCount(true, false), 2);
  EXPECT_EQ(bed.OccupiedOrderCount(true, true), 2);
  EXPECT_EQ(bed.StartedOrderCount(true, true), 0);
  EXPECT_EQ(bed.FinishedOrderCount(true, true), 0);
}

// "Room 9" before "Room 10": at the top level by category name, then by name; below by name alone.
TEST_F(ItemsTreeTest, BuildSortsNaturallyByCategoryThenName) {
  TOccupancyAccount::AddCategory("T10", "Cat 10");
  TOccupancyAccount::AddCategory("T9", "Cat 9");
  TOccupancyAccount::AddItem("A", "Room 1", "T10");
  TOccupancyAccount::AddItem("B", "Room 10", "T9");
  TOccupancyAccount::AddItem("C", "Room 9", "T9");
  TOccupancyAccount::AddItem("B10", "Bed 10", {}, "B");
  TOccupancyAccount::AddItem("B2", "Bed 2", "T10", "B");
  TItemsTree tree;
  tree.Build(0, {}, true);
  EXPECT_EQ(tree.ItemIDs(), (TIDs{"C", "B", "B2", "B10", "A"}));
  EXPECT_EQ(tree.LeafCount(), 4);
  EXPECT_EQ(tree.FindNode("B10")->Caption, "Bed 10");
  EXPECT_EQ(tree.FindNode("B10")->Owner(), tree.FindNode("B"));
  EXPECT_EQ(tree.FindNode("C")->ItemTypeCaption, "Cat 9");
  EXPECT_EQ(tree.FindNode("missing"), nullptr);
  EXPECT_EQ(tree.FindNode(""), nullptr);
}

TEST_F(ItemsTreeTest, BuildKeepsTheItemsOfTheZoneOnly) {
  TOccupancyAccount::AddItem("A", "Room 1", {}, {}, "Z1");
  TOccupancyAccount::AddItem("B", "Room 2", {}, {}, "Z2");
  TOccupancyAccount::AddItem("A1", "Bed", {}, "A", "Z1");
  TItemsTree tree;
  tree.Build(0, "Z1", false);
  EXPECT_EQ(tree.ItemIDs(), (TIDs{"A", "A1"}));
  tree.Build(0, {}, false);
  EXPECT_EQ(tree.ItemIDs(), (TIDs{"A", "A1", "B"}));
}

// The guests of an order on an item of mode 3 set the actual mode of its top-level item and everything below.
TEST_F(ItemsTreeTest, GuestsSetTheActualGenderModeOfTheWholeBranch) {
  struct TCase {
    std::vector<TIDs> Guests;  // one order on C1 per entry, in table order
    int ParentMode;
    TItemsTreeFillOptions Options;
    std::string Expected;  // actual modes of P, C1, C2, Q
  };
  const TCase cases[] = {
      {{{"M"}}, 3, {itfoCalcActualGenderMode}, "1113"},
      {{{"F", "F"}}, 3, {itfoCalcActualGenderMode}, "2223"},
      {{{"M", "F"}}, 3, {itfoCalcActualGenderMode}, "0003"},
      {{{"M", "U"}}, 3, {itfoCalcActualGenderMode}, "0003"},
      {{{}}, 3, {itfoCalcActualGenderMode}, "0003"},
      {{{"M"}, {"F"}}, 3, {itfoCalcActualGenderMode}, "0003"},
      {{{"M"}, {"M"}}, 3, {itfoCalcActualGenderMode}, "1113"},
      {{{"M"}}, 2, {itfoCalcActualGenderMode}, "0113"},  // a parent of mode 2 takes no male guests
      {{{"M"}}, 3, {}, "3333"},
  };
  TOccupancyAccount::AddClient("M", 1);
  TOccupancyAccount::AddClient("F", 2);
  TOccupancyAccount::AddClient("U", 0);
  TOccupancyAccount::AddItem("P", "Flat");
  TOccupancyAccount::AddItem("C1", "Bed 1", {}, "P");
  TOccupancyAccount::AddItem("C2", "Bed 2", {}, "P");
  TOccupancyAccount::AddItem("Q", "Other flat");
  for (const char* item : {"C1", "C2", "Q"}) TOccupancyAccount::SetGenderMode(item, 3);
  int number = 0;
  for (const TCase& c : cases) {
    TOccupancyAccount::SetGenderMode("P", c.ParentMode);
    TOccupancyAccount::Orders().Clear();
    int order = 0;
    for (const TIDs& guests : c.Guests)
      TOccupancyAccount::AddOrder({.ID = "O" + std::to_string(order++),
                                   .Items = {"C1"},
                                   .DateFrom = Day(Mon),
                                   .DateTo = Day(Fri),
                                   .Clients = guests});
    TItemsTree tree;
    tree.Build(0, {}, false);
    tree.FillState(c.Options, {Day(Tue), Day(Wed)});
    std::string modes;
    for (const char* item : {"P", "C1", "C2", "Q"}) modes += std::to_string(tree.FindNode(item)->ActualGenderMode);
    EXPECT_EQ(modes, c.Expected) << "case " << number;
    ++number;
  }
}

TEST_F(ItemsTreeTest, FillStateLogsTheDefaultTimesAndEveryOrderItProcesses) {
  TOccupancyAccount::AddItem("R1", "Room 1");
  TOccupancyAccount::AddOrder({.ID = "A", .Items = {"R1"}, .DateFrom = Day(Mon), .DateTo = Day(Wed)});
  TOccupancyAccount::AddOrder({.ID = "B", .Items = {"R1"}, .DateFrom = Day(Thu), .DateTo = Day(Fri)});
  const TLogCapture log;
  TItemsTree tree;
  tree.Build(0, {}, false);
  tree.FillState({}, {Day(Tue), Day(Wed)});
  const std::string text = log.Text();
  EXPECT_NE(text.find(";I;FillState 12:00:00 12:00:00\r\n"), std::string::npos) << text;
  std::size_t processed = 0;
  for (std::size_t at = text.find("ProcessCurrentOrder"); at != std::string::npos;
       at = text.find("ProcessCurrentOrder", at + 1))
    ++processed;
  EXPECT_EQ(processed, 1u);
}

// An item that is no longer actual leaves out its children with it.
TEST_F(ItemsTreeTest, BuildKeepsTheItemsActualOnTheDate) {
  TOccupancyAccount::AddItem("A", "Room 1");
  TOccupancyAccount::AddItem("Old", "Room 2");
  TOccupancyAccount::AddItem("OldBed", "Bed", {}, "Old");
  {
    TRoomsTable& rooms = TOccupancyAccount::Rooms();
    const TNuvraTableUpdateGuard update(rooms, false);
    rooms.Locate("Old");
    rooms.Edit();
    rooms.ActualTo()->SetValue(Day(Mon));
    rooms.Post();
  }
  TItemsTree tree;
  tree.Build(Day(Fri), {}, false);
  EXPECT_EQ(tree.ItemIDs(), (TIDs{"A"}));
  tree.Build(Day(Mon) - 1, {}, false);
  EXPECT_EQ(tree.ItemIDs(), (TIDs{"A", "Old", "OldBed"}));
  tree.Build(0, {}, false);
  EXPECT_EQ(tree.LeafCount(), 2);
}

TEST_F(ItemsTreeTest, ThePredicateChoosesTheOrders) {
  TOccupancyAccount::AddItem("R1", "Room 1");
  TOccupancyAccount::AddOrder({.ID = "A", .Items = {"R1"}, .DateFrom = Day(Mon), .DateTo = Day(Fri)});
  TOccupancyAccount::AddOrder({.ID = "B", .Items = {"R1"}, .DateFrom = Day(Mon), .DateTo = Day(Fri)});
  TItemsTree tree;
  tree.Build(0, {}, false);
  tree.FillState({}, {Day(Tue), Day(Wed)}, [](TOrdersTable& AOrders) { return AOrders.Cur() != "A"; });
  EXPECT_EQ(Lists(tree.FindNode("R1")->Orders), "S[] O[B] F[]");
}

}  // namespace
}  // namespace nuvra::test
