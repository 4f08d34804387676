/*
 * Builds the tree of rentable items from the rooms table and then lays the orders over it. Build
 * clears the tree and walks the rooms table from the top-level items down, adding each passing
 * item under its parent, in sorted place when asked. FillState asks the orders index for candidate
 * records of the tree's items and period. FillStateOfRecords moves the orders table to each record
 * in turn, where a TStateFilling marks the order as starting, occupying or finishing on each of
 * its items, and records it on the node, its ancestors and its descendants. Nodes are found
 * through a map that FindNode makes and Clear drops, so Build must come before filling.
 */
#include "unItemsTree.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>

#include "cuLog.h"
#include "cuTextWithNumbers.h"
#include "unDomainTableVars.h"
#include "unGenSettings.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableGuards.h"
#include "unOrdersItemIndex.h"
#include "unOrdersTable.h"
#include "unRoomsTable.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {

using enum TItemsTreeFillOption;

// The gender modes of an item as the rooms table gives them; GenderModeAfter yields 0 once the
// guests no longer allow a single gender.
constexpr int cGenderModeBoth = 3;
constexpr int cGenderModeMale = 1;
constexpr int cGenderModeFemale = 2;

// Moments are compared on whole minutes, so that equal stays never differ by floating-point drift.
TDateTime ToWholeMinute(TDateTime AMoment) { return std::round(AMoment * MinsPerDay) / MinsPerDay; }
// Both ends are rounded. Example: a start 0.1 second past noon is 0.5000012 days; times 1440 gives
// 720.0017, which rounds to 720 and so back to exactly 0.5.
TDateTimePeriod ToWholeMinutes(const TDateTimePeriod& APeriod) {
  return {ToWholeMinute(APeriod.Start), ToWholeMinute(APeriod.Finish)};
}

// --- building ---

// Whether the current item goes into the tree: in the zone, actual on the date and readable by the user.
bool ItemPasses(TRoomsTable& ARooms, TDateTime AActualOnDate, const TID& AFilial) {
  // An empty AFilial or a zero AActualOnDate drops its test; the access check comes last, only for
  // items that passed the other two.
  if (!AFilial.empty() && ARooms.Filial()->ID()->Value() != AFilial) return false;
  if (AActualOnDate != 0 && !ARooms.CurrentIsActualOnDate(AActualOnDate)) return false;
  return ARooms.CurrentCheckReadAccess(false);
}

// The node is keyed by the current record's identifier; the actual gender mode starts equal to the
// item's own mode.
std::unique_ptr<TItemNode> MakeNode(TRoomsTable& ARooms) {
  auto node = std::make_unique<TItemNode>(ARooms.Cur());
  node->Caption = ARooms.Name()->Value();
  node->ItemType = ARooms.RoomType()->ID()->Value();
  node->ItemTypeCaption = ARooms.RoomType()->Name()->Value();
  node->GenderMode = ARooms.GenderMode()->Value();
  node->ActualGenderMode = node->GenderMode;
  node->AlwaysFree = ARooms.AlwaysFree()->Value();
  node->Places = ARooms.Places()->Value();
  return node;
}

// At the top level the category names decide first, then the captions; below it the captions alone.
bool SortsAfter(const TItemNode& ASibling, const TItemNode& ANew, bool ATopLevel) {
  // At the top level an item of a category that sorts later goes after all items of earlier
  // categories, whatever its caption.
  if (ATopLevel) {
    const int byCategory = CompareTextWithNumbers(ASibling.ItemTypeCaption, ANew.ItemTypeCaption);
    if (byCategory != 0) return byCategory > 0;
  }
  return CompareTextWithNumbers(ASibling.Caption, ANew.Caption) > 0;
}

// The first sub-node of AParent that sorts after ANew; nullptr when none (ANew goes last).
TNode* FirstSortingAfter(const TNode& AParent, const TItemNode& ANew, bool ATopLevel) {
  // Only a sibling strictly after ANew is returned, so a new node equal to existing ones goes
  // after them and equal keys keep their record order.
  for (TNode* sibling = AParent.FirstSub(); sibling != nullptr; sibling = sibling->NextSibling())
    if (SortsAfter(static_cast<const TItemNode&>(*sibling), ANew, ATopLevel)) return sibling;
  return nullptr;
}

// Whether AID is AParent or one of its owners: an item listed as its own ancestor is not entered again.
bool IsOnPath(const TNode* AParent, const TID& AID) {
  // Climbs through the owners to the tree itself, which is not a TItemNode, so the dynamic_cast
  // passes over it.
  for (const TNode* node = AParent; node != nullptr; node = node->Owner())
    if (const auto* item = dynamic_cast<const TItemNode*>(node); item != nullptr && item->ID() == AID) return true;
  return false;
}

// Recursive: each added node takes its own children before the next sibling is read, which is why
// the record list is copied and the current record is set again on each pass.
void AddItemsUnder(TNode& AParentNode, const TID& AParent, TRoomsTable& ARooms, TDateTime AActualOnDate,
                   const TID& AFilial, bool ASort) {
  const bool topLevel = AParent.empty();
  // A copy: entering the children moves the current record.
  const std::vector<int> records = ARooms.OwnerItemRecords(AParent);
  for (const int record : records) {
    ARooms.SetCurrentRecordIndex(record);
    // Skipping an item already on the path stops a cycle in the owner links from recursing without
    // end; an item that fails the filters is dropped with all its children.
    if (!ItemPasses(ARooms, AActualOnDate, AFilial) || IsOnPath(&AParentNode, ARooms.Cur())) continue;
    std::unique_ptr<TItemNode> made = MakeNode(ARooms);
    // Without sorting, before is nullptr and each node is appended, keeping the order
    // OwnerItemRecords gives.
    TNode* before = ASort ? FirstSortingAfter(AParentNode, *made, topLevel) : nullptr;
    made->SetLocation(&AParentNode, before);
    // After SetLocation the parent holds the node, so the unique_ptr lets go of it; the raw
    // pointer serves only to descend into the children.
    TItemNode* node = made.release();
    AddItemsUnder(*node, node->ID(), ARooms, AActualOnDate, AFilial, ASort);
  }
}

// --- filling ---

// Whether the current order prolongs itself: the flag is active and set, the order is neither cancelled nor
// checked out, and no part follows it.
bool CurrentProlongs(TOrdersTable& AOrders) {
  // An inactive flag field counts as unset. A set BindToOrderID means a later part carries on, so
  // only the last part of a chain is stretched.
  if (!AOrders.AutoProlong()->Active() || !AOrders.AutoProlong()->Value()) return false;
  const int state = AOrders.State()->Value();
  return state != osCancelled && state != osCheckedOut && AOrders.BindToOrderID()->Value().empty();
}

// A zero requested bound is open, and the tests are strict. Example: requested 10..12 and order
// 8..10 give 10 < 10, false: they do not meet.
bool PeriodsMeet(const TDateTimePeriod& ARequested, const TDateTimePeriod& AOrder) {
  return (ARequested.Start == 0 || ARequested.Start < AOrder.Finish) &&
         (ARequested.Finish == 0 || ARequested.Finish > AOrder.Start);
}

// The actual gender mode of a node after an order with these guests.
int GenderModeAfter(int AMode, int AMale, int AFemale, int AUnknown) {
  // A mix of genders, any guest of unknown gender, or no guests at all gives 0. Example:
  // both-genders mode with 2 male guests gives 1; a later order of 1 female then finds mode 1, not
  // 2, and gives 0.
  if ((AMale > 0 && AFemale > 0) || AUnknown > 0 || (AMale == 0 && AFemale == 0)) return 0;
  const int single = AMale > 0 ? cGenderModeMale : cGenderModeFemale;
  if (AMode == cGenderModeBoth) return single;
  return AMode == single ? single : 0;
}

// One filling of a tree: the options and the requested period, applied to the orders
// the orders table is positioned on, one after another.
class TStateFilling {
 public:
  // The requested period is rounded once here, so that each order's rounded period compares with
  // it minute for minute.
  TStateFilling(TItemsTree& ATree, TOrdersTable& AOrders, TItemsTreeFillOptions AOptions,
                const TDateTimePeriod& APeriod)
      : FTree(ATree),
        FOrders(AOrders),
        FOptions(AOptions),
        FPeriod(ToWholeMinutes(APeriod)),
        FBufferDays(ReadGenSettings(GenTable).AutoProlongFinishBuffer) {}

  void TakeCurrent(const TItemsTreeOrderProcess& AAcceptCurrentOrder) {
    // An order without items skips the callback as well.
    const std::string items = FOrders.Locations()->Value();
    if (items.empty()) return;
    // The callback may move the orders table, so the record is taken before it and set back after
    // it, whatever it answers.
    const int record = FOrders.CurrentRecordIndex();
    if (AAcceptCurrentOrder) {
      const bool accepted = AAcceptCurrentOrder(FOrders);
      FOrders.SetCurrentRecordIndex(record);
      if (!accepted) return;
    }
    TDateTimePeriod period = ToWholeMinutes(FOrders.CurrentPeriod());
    // A prolonging order counts as lasting past its booked finish, so it meets later periods.
    if (CurrentProlongs(FOrders)) period.Finish = ProlongedFinish(period.Finish);
    if (PeriodsMeet(FPeriod, period)) ProcessCurrent(period, CommaTextToIDs(items));
  }

 private:
  TDateTime ProlongedFinish(TDateTime AFinish) const {
    // A buffer of 3 days adds 72 hours; without the setting the finish moves to the fixed date in
    // the code, keeping its time of day.
    if (FBufferDays) return ToWholeMinute(IncHour(AFinish, std::int64_t(*FBufferDays) * HoursPerDay));
    return ToWholeMinute(ComposeDateTime(EncodeDate(2199, 12, 31), TimeOf(AFinish)));
  }

  // AItems: the items of the current order.
  void ProcessCurrent(const TDateTimePeriod& APeriod, const TIDs& AItems) {
    WriteLog("ProcessCurrentOrder");
    // BoundItems moves the orders table, so the order's own fields are read first and the record
    // is set back before the item loop.
    const int record = FOrders.CurrentRecordIndex();
    const TID order = FOrders.Cur();
    const TID from = FOrders.BindFromOrderID()->Value();
    const TID to = FOrders.BindToOrderID()->Value();
    // An item that the preceding part also holds, where that part's finish reaches this start,
    // continues a stay rather than starting one; likewise an item held by the following part does
    // not finish here.
    const TIDs preceding =
        BoundItems(from, [&](const TDateTimePeriod& ABound) { return ABound.Finish >= APeriod.Start; });
    const TIDs following =
        BoundItems(to, [&](const TDateTimePeriod& ABound) { return ABound.Start <= APeriod.Finish; });
    FOrders.SetCurrentRecordIndex(record);
    // Guests are counted at most once per order, on the first node that needs them.
    FGuestsCounted = false;
    for (const TID& item : AItems) {
      TItemNode* found = FTree.FindNode(item);
      if (found == nullptr) continue;
      TItemNode& node = *found;
      // Example: an order starting inside the period on an item that its preceding part lacks is
      // started; if it also ends inside the period it is finished, and both together always
      // occupy.
      const bool started = FPeriod.Contains(APeriod.Start) && std::ranges::find(preceding, item) == preceding.end();
      const bool finished = FPeriod.Contains(APeriod.Finish) && std::ranges::find(following, item) == following.end();
      AddOrder(node, order, started, Occupies(started, finished), finished);
      // Only nodes of the both-genders mode whose actual mode has not yet fallen to 0 take the
      // guests into account.
      if (FOptions.Contains(itfoCalcActualGenderMode) && node.GenderMode == cGenderModeBoth &&
          node.ActualGenderMode != 0)
        ApplyGuests(node);
    }
  }

  // An order that neither starts nor finishes within the period spans it and occupies; one that
  // only starts or only finishes occupies just when the matching option is set.
  bool Occupies(bool AStarted, bool AFinished) const {
    if (AStarted && AFinished) return true;
    if (AStarted) return FOptions.Contains(itfoStartedIsOccupied);
    if (AFinished) return FOptions.Contains(itfoFinishedIsOccupied);
    return true;
  }

  // The items of the bound order AOrder when it exists and its period passes ATest; none otherwise. Moves the
  // current record.
  template <class TTest>
  TIDs BoundItems(const TID& AOrder, TTest ATest) {
    // An empty or unlocatable identifier gives no items, so each of the order's own items counts
    // as started or finished.
    if (AOrder.empty() || !FOrders.Locate(AOrder)) return {};
    if (!ATest(ToWholeMinutes(FOrders.CurrentPeriod()))) return {};
    return FOrders.Locations()->Values();
  }

  void AddOrder(TItemNode& ANode, const TID& AOrder, bool AStarted, bool AOccupied, bool AFinished) {
    // Each call appends once, so an order with two items under one parent appears twice in that
    // parent's ChildrenOrders.
    const auto add = [&](TItemNodeOrders& AList) {
      if (AStarted) AList.StartedOrders.push_back(AOrder);
      if (AOccupied) AList.OccupiedOrders.push_back(AOrder);
      if (AFinished) AList.FinishedOrders.push_back(AOrder);
    };
    add(ANode.Orders);
    for (TNode* owner = ANode.Owner(); owner != nullptr && owner != &FTree; owner = owner->Owner())
      add(static_cast<TItemNode*>(owner)->ChildrenOrders);
    std::vector<TNode*> below;
    ANode.CollectSub(below, true);
    for (TNode* node : below) add(static_cast<TItemNode*>(node)->OwnersOrders);
  }

  // The order's guests set the actual gender mode of the node's top-level item and of everything below it.
  void ApplyGuests(TItemNode& ANode) {
    // CurrentOrderGender reads the current order, which ProcessCurrent set back before the item
    // loop.
    if (!FGuestsCounted) {
      FMale = FFemale = FUnknown = 0;
      FOrders.CurrentOrderGender(FMale, FFemale, FUnknown);
      FGuestsCounted = true;
    }
    // The climb stops at a top-level item, so the whole branch from it down, siblings of ANode
    // included, takes the new mode.
    TNode* top = &ANode;
    while (top->Owner() != nullptr && top->Owner() != &FTree) top = top->Owner();
    std::vector<TNode*> nodes;
    top->CollectSelfAndSub(nodes);
    for (TNode* node : nodes) {
      auto& item = static_cast<TItemNode&>(*node);
      item.ActualGenderMode = GenderModeAfter(item.ActualGenderMode, FMale, FFemale, FUnknown);
    }
  }

  TItemsTree& FTree;
  TOrdersTable& FOrders;
  TItemsTreeFillOptions FOptions;
  TDateTimePeriod FPeriod;
  std::optional<int> FBufferDays;
  bool FGuestsCounted = false;
  int FMale = 0;
  int FFemale = 0;
  int FUnknown = 0;
};

// A nullptr when the orders table variable is not a TOrdersTable; both fill methods then do
// nothing.
TOrdersTable* Orders() { return dynamic_cast<TOrdersTable*>(OrdersTable); }

void CollectIDs(const TNode& AParent, TIDs& AIDs) {
  for (TNode* node = AParent.FirstSub(); node != nullptr; node = node->NextSibling()) {
    AIDs.push_back(static_cast<TItemNode*>(node)->ID());
    CollectIDs(*node, AIDs);
  }
}

// Adds the nodes under AParent to ANodes in depth-first order; an identifier met again keeps its first node.
void IndexUnder(const TNode& AParent, std::unordered_map<TID, TItemNode*>& ANodes) {
  for (TNode* node = AParent.FirstSub(); node != nullptr; node = node->NextSibling()) {
    auto* item = static_cast<TItemNode*>(node);
    ANodes.try_emplace(item->ID(), item);
    IndexUnder(*node, ANodes);
  }
}

// Example: A with children B and C, plus D, gives three leaves: B, C and D.
int LeavesUnder(const TNode& AParent) {
  int leaves = 0;
  for (TNode* node = AParent.FirstSub(); node != nullptr; node = node->NextSibling())
    leaves += node->FirstSub() == nullptr ? 1 : LeavesUnder(*node);
  return leaves;
}

}  // namespace

// --- TItemNode ---

int TItemNode::Count(TIDs TItemNodeOrders::*AList, bool AOwners, bool AChildren) const {
  // AList picks one of the three lists, so the same sum serves all three counts.
  std::size_t count = (Orders.*AList).size();
  if (AOwners) count += (OwnersOrders.*AList).size();
  if (AChildren) count += (ChildrenOrders.*AList).size();
  return static_cast<int>(count);
}

int TItemNode::StartedOrderCount(bool AOwners, bool AChildren) const {
  return Count(&TItemNodeOrders::StartedOrders, AOwners, AChildren);
}
int TItemNode::OccupiedOrderCount(bool AOwners, bool AChildren) const {
  return Count(&TItemNodeOrders::OccupiedOrders, AOwners, AChildren);
}
int TItemNode::FinishedOrderCount(bool AOwners, bool AChildren) const {
  return Count(&TItemNodeOrders::FinishedOrders, AOwners, AChildren);
}

// --- TItemsTree ---

void TItemsTree::Build(TDateTime AActualOnDate, const TID& AFilial, bool ASort) {
  // The tree is cleared even when the rooms table is missing, leaving it empty.
  Clear();
  auto* rooms = dynamic_cast<TRoomsTable*>(RoomsTable);
  if (rooms == nullptr) return;
  // The guards hold for the whole recursive walk, since every level moves the rooms table's
  // current record.
  const TNuvraTableReference reference(*rooms);
  const TNuvraTableReadGuard read(*rooms);
  AddItemsUnder(*this, {}, *rooms, AActualOnDate, AFilial, ASort);
}

void TItemsTree::FillState(TItemsTreeFillOptions AOptions, const TDateTimePeriod& APeriod,
                           const TItemsTreeOrderProcess& AAcceptCurrentOrder) {
  TOrdersTable* orders = Orders();
  if (orders == nullptr) return;
  const TNuvraTableReference reference(*orders);
  const std::vector<int> records = TOrdersItemIndex::Of(*orders).Candidates(ItemIDs(), APeriod.Start, APeriod.Finish);
  FillStateOfRecords(records, AOptions, APeriod, AAcceptCurrentOrder);
}

void TItemsTree::FillStateOfRecords(const std::vector<int>& ARecords, TItemsTreeFillOptions AOptions,
                                    const TDateTimePeriod& APeriod, const TItemsTreeOrderProcess& AAcceptCurrentOrder) {
  TOrdersTable* orders = Orders();
  if (orders == nullptr) return;
  WriteLog("FillState " + TimeToStr(orders->DefaultStartTime()) + " " + TimeToStr(orders->DefaultFinishTime()));
  const TNuvraTableReference reference(*orders);
  const TNuvraTableReadGuard read(*orders);
  TStateFilling filling(*this, *orders, AOptions, APeriod);
  for (const int record : ARecords) {
    // Record indices no longer valid in the table are skipped.
    if (!orders->IsRecordIndex(record)) continue;
    orders->SetCurrentRecordIndex(record);
    filling.TakeCurrent(AAcceptCurrentOrder);
  }
}

void TItemsTree::Clear() {
  // The map goes with the nodes, so the next FindNode builds it from the new tree.
  ClearSub();
  FNodeByID.clear();
  FNodesIndexed = false;
}

TItemNode* TItemsTree::FindNode(const TID& AID) const {
  // An empty identifier matches nothing and does not make the map.
  if (AID.empty()) return nullptr;
  if (!FNodesIndexed) IndexNodes();
  const auto found = FNodeByID.find(AID);
  return found == FNodeByID.end() ? nullptr : found->second;
}

void TItemsTree::IndexNodes() const {
  IndexUnder(*this, FNodeByID);
  FNodesIndexed = true;
}

int TItemsTree::LeafCount() const { return LeavesUnder(*this); }

TIDs TItemsTree::ItemIDs() const {
  TIDs ids;
  CollectIDs(*this, ids);
  return ids;
}

}  // namespace nuvra
