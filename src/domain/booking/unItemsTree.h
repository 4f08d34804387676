#pragma once
// TItemsTree: the tree of the rentable items that a booking command builds for one question, and the orders
// that start, finish or occupy each item within a requested period.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cuDatePeriod.h"
#include "cuID.h"
#include "cuIDObject.h"
#include "unEnumSet.h"

namespace nuvra {

class TOrdersTable;

// The orders found for an item node, each appended in the order found, once per item of the order that it is
// recorded for.
struct TItemNodeOrders {
  TIDs StartedOrders;
  TIDs OccupiedOrders;
  TIDs FinishedOrders;
};

// How FillState counts: an order that only starts, or only finishes, within the period as occupying; and
// whether the actual gender mode of the items follows their guests.
enum class TItemsTreeFillOption { itfoStartedIsOccupied, itfoFinishedIsOccupied, itfoCalcActualGenderMode };
using TItemsTreeFillOptions = TEnumSet<TItemsTreeFillOption, 3>;

// Whether the order on which the orders table stands takes part.
using TItemsTreeOrderProcess = std::function<bool(TOrdersTable& AOrders)>;

// One item in the tree, keyed by the item's identifier.
class TItemNode : public TIDObject {
 public:
  explicit TItemNode(TID AID) : TIDObject(std::move(AID)) {}

  // The length of the node's own list, plus that of the same list of OwnersOrders (AOwners) and of
  // ChildrenOrders (AChildren).
  int StartedOrderCount(bool AOwners, bool AChildren) const;
  int OccupiedOrderCount(bool AOwners, bool AChildren) const;
  int FinishedOrderCount(bool AOwners, bool AChildren) const;

  std::string Caption;
  int Kind = 0;
  TID ItemType;
  std::string ItemTypeCaption;
  int GenderMode = 0;
  int Places = 0;
  int ActualGenderMode = 0;
  bool AlwaysFree = false;
  TItemNodeOrders Orders;          // of the item itself
  TItemNodeOrders OwnersOrders;    // of any of its ancestors
  TItemNodeOrders ChildrenOrders;  // of any of its descendants

 private:
  int Count(TIDs TItemNodeOrders::*AList, bool AOwners, bool AChildren) const;
};

// The items of the items table as a tree: the top-level items as sub-nodes, each with its children below it.
// Built, filled once and dropped within one command: a second FillState adds to the lists again.
// Ownership: the tree owns its nodes; it reads the items and orders tables of the table variables.
class TItemsTree : public TNode {
 public:
  // Clears the tree and adds the items actual on AActualOnDate (0: any), of the zone AFilial (empty: any) that
  // the session's user may read, each under its parent; ASort orders siblings by their natural order (at the
  // top level by category name, then name; below by name).
  void Build(TDateTime AActualOnDate, const TID& AFilial, bool ASort);
  void Clear();
  // Adds to the nodes the orders (accepted by AAcceptCurrentOrder, when given) that meet APeriod: those the
  // orders index names for the tree's items, in table order.
  void FillState(TItemsTreeFillOptions AOptions, const TDateTimePeriod& APeriod,
                 const TItemsTreeOrderProcess& AAcceptCurrentOrder = {});
  // The same over the orders of the record indices ARecords, ascending: FillState without the index is this
  // over every record.
  void FillStateOfRecords(const std::vector<int>& ARecords, TItemsTreeFillOptions AOptions,
                          const TDateTimePeriod& APeriod, const TItemsTreeOrderProcess& AAcceptCurrentOrder = {});
  // The node of AID anywhere in the tree (the first in depth-first order); nullptr when none. Found through a
  // map of the nodes by identifier, made at the first call after Build, since filling the tree looks up every
  // item of every order.
  TItemNode* FindNode(const TID& AID) const;
  // The number of nodes without sub-nodes.
  int LeafCount() const;
  // The identifiers of every node, depth first.
  TIDs ItemIDs() const;

 private:
  void IndexNodes() const;

  mutable std::unordered_map<TID, TItemNode*> FNodeByID;  // made by FindNode; the nodes are the tree's
  mutable bool FNodesIndexed = false;
};

}  // namespace nuvra
