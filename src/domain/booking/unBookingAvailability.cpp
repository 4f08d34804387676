/*
 * Decides which rooms can be offered for a stay and what they cost. BuildBookingOccupancy fills an
 * items tree with the orders that count as occupying. DeleteBookingOccupiedLocations walks that
 * tree and the settings' date limits (BookingDatesDenied) to strip rooms from a candidate list.
 * CalcRoomPrice prices rooms through the stay-pricing engine with the internet price list.
 * WriteFreePeriods turns one node's occupying orders into free gaps of a window. Each function
 * that reads the rooms, categories or orders table holds a reference and a read guard on it for
 * the whole read, and returns the empty or false result when the table variable is null.
 */
#include "unBookingAvailability.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "cuException.h"
#include "cuKnot.h"
#include "cuLog.h"
#include "cuNumberText.h"
#include "unDomainTableVars.h"
#include "unItemsTree.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableGuards.h"
#include "unOrdersTable.h"
#include "unPeriods.h"
#include "unRoomsTable.h"
#include "unStayPricingRooms.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {

using enum TItemsTreeFillOption;

constexpr int cInternetPriceNumber = 10;

std::string LogBit(bool AValue) { return AValue ? "1" : "0"; }

// Both DenyBefore and DenyAfter must be set. When DenyBefore is earlier, only stays strictly
// between the two dates pass: with 10th and 20th, 12th–15th passes and 8th–12th is denied.
// Otherwise the pair marks a closed span: with DenyBefore 20th and DenyAfter 10th, 12th–15th is
// denied and 21st–25th passes.
bool DeniedByWindow(const TBookingDateLimits& ALimits, TDateTime AFrom, TDateTime ATo) {
  const TDateTime before = *ALimits.DenyBefore;
  const TDateTime after = *ALimits.DenyAfter;
  if (before < after) return AFrom <= before || ATo >= after;
  return AFrom <= before && ATo >= after;
}

// Whether the room of ANode is taken for the stay: no node, or an occupying order of its own, its ancestors' or
// its descendants'.
bool NodeOccupied(const TItemNode* ANode) {
  // A room missing from the tree counts as taken, so it is removed rather than offered. An
  // AlwaysFree node is never taken, whatever its orders.
  if (ANode == nullptr) return true;
  return !ANode->AlwaysFree && ANode->OccupiedOrderCount(true, true) > 0;
}

void LogDeletion(const TID& ALocation, const TItemNode* ANode) {
  if (ANode == nullptr) {
    WriteLog("DeleteOccupiedLocations.Delete " + ALocation + " ByNil");
    return;
  }
  // The three lists are logged in the order own, descendants', ancestors'.
  WriteLog("DeleteOccupiedLocations.Delete " + ALocation + " ByOccupiedOrders " +
           IDsToCommaText(ANode->Orders.OccupiedOrders) + "---" + IDsToCommaText(ANode->ChildrenOrders.OccupiedOrders) +
           "---" + IDsToCommaText(ANode->OwnersOrders.OccupiedOrders));
}

// The periods of the orders that occupy the room of ANode, as the orders table holds them, cut to AWindow
// (the gaps are taken of periods inside it only).
TPeriods OccupyingPeriods(const TItemNode& ANode, const TDateTimePeriod& AWindow) {
  TPeriods periods;
  auto* orders = static_cast<TOrdersTable*>(OrdersTable);
  // Without an orders table there are no periods, so the whole window comes out free.
  if (orders == nullptr) return periods;
  const TNuvraTableReference reference(*orders);
  const TNuvraTableReadGuard read(*orders);
  for (const TIDs* list :
       {&ANode.Orders.OccupiedOrders, &ANode.OwnersOrders.OccupiedOrders, &ANode.ChildrenOrders.OccupiedOrders})
    for (const TID& order : *list)
      if (orders->Locate(order)) {
        const TDateTimePeriod period = orders->CurrentPeriod();
        // Each period is clipped to the window. A period wholly outside it, or of zero length,
        // gives Start >= Finish and is dropped.
        const TDateTimePeriod inside{std::max(period.Start, AWindow.Start), std::min(period.Finish, AWindow.Finish)};
        if (inside.Start < inside.Finish) periods.Add(inside);
      }
  return periods;
}

}  // namespace

void BuildBookingOccupancy(TItemsTree& ATree, TDateTime AActualOnDate, const TDateTimePeriod& APeriod,
                           const TID& AExceptOrder) {
  ATree.Build(AActualOnDate, {}, false);
  ATree.FillState({itfoStartedIsOccupied, itfoFinishedIsOccupied}, APeriod, [&AExceptOrder](TOrdersTable& AOrders) {
    const int state = AOrders.State()->Value();
    // Keeps an order as occupying unless it is cancelled, checked out or, when AExceptOrder is not
    // empty, that order itself.
    return state != osCancelled && state != osCheckedOut && (AExceptOrder.empty() || AOrders.Cur() != AExceptOrder);
  });
}

int BookingDayCount(const TDateTimePeriod& APeriod) {
  if (APeriod.Start == 0 || APeriod.Finish == 0) return INT_MAX;
  // Rounds the stay up to whole days: 1440 minutes give 1 day, 1441 give 2. The clamp keeps a huge
  // span inside int.
  const std::int64_t minutes = MinutesBetween(APeriod.Finish, APeriod.Start);
  const std::int64_t days = (minutes + MinsPerDay - 1) / MinsPerDay;
  return static_cast<int>(std::clamp<std::int64_t>(days, INT_MIN, INT_MAX));
}

void CheckBookingPeriod(const TDateTimePeriod& APeriod, TDateTime AToday) {
  // A start on today's date is allowed, since only dates before AToday are refused. A finish equal
  // to the start is refused.
  if (APeriod.Start == 0 || DateOf(APeriod.Start) < AToday || APeriod.Finish == 0 || APeriod.Finish <= APeriod.Start)
    throw Exception(cInvalidBookingDate);
}

bool BookingDatesDenied(const TBookingDateLimits& ALimits, const TDateTimePeriod& APeriod, TDateTime AToday) {
  // Only dates are compared, so times of day never change the result.
  const TDateTime from = DateOf(APeriod.Start);
  const TDateTime to = DateOf(APeriod.Finish);
  // With today the 1st and MaxBookingDays 30, a finish dated the 31st passes and one dated the
  // 32nd day is denied. This check comes before the deny dates.
  if (ALimits.MaxBookingDays && to > AToday + *ALimits.MaxBookingDays) return true;
  if (ALimits.DenyBefore && ALimits.DenyAfter) return DeniedByWindow(ALimits, from, to);
  if (ALimits.DenyBefore) return *ALimits.DenyBefore >= from;
  if (ALimits.DenyAfter) return *ALimits.DenyAfter <= to;
  return false;
}

bool RoomExists(const TID& ARoom, const TIDs& ABuildings, TDateTime ADate) {
  auto* rooms = static_cast<TRoomsTable*>(RoomsTable);
  bool exists = false;
  if (rooms != nullptr) {
    const TNuvraTableReference reference(*rooms);
    const TNuvraTableReadGuard read(*rooms);
    exists = rooms->Locate(ARoom) && rooms->CurrentIsActualOnDate(ADate) &&
             (ABuildings.empty() || std::ranges::find(ABuildings, rooms->Filial()->ID()->Value()) != ABuildings.end());
  }
  WriteLog("RoomExists " + LogBit(exists));
  return exists;
}

bool RoomTypeExists(const TID& ARoomType, TDateTime ADate) {
  bool exists = false;
  if (RoomTypesTable != nullptr) {
    const TNuvraTableReference reference(*RoomTypesTable);
    const TNuvraTableReadGuard read(*RoomTypesTable);
    exists = RoomTypesTable->Locate(ARoomType) && RoomTypesTable->CurrentIsActualOnDate(ADate);
  }
  WriteLog("RoomTypeExists " + LogBit(exists));
  return exists;
}

void DeleteBookingOccupiedLocations(TIDs& ALocations, const TDateTimePeriod& APeriod, const TID& AExceptOrder,
                                    const TBookingDateLimits& ALimits, TDateTime AToday) {
  if (Logging())
    WriteLog("DeleteOccupiedLocations.Begin " + IDsToCommaText(ALocations) + " " + DateTimeToStr(APeriod.Start) + " " +
             DateTimeToStr(APeriod.Finish));
  TItemsTree tree;
  BuildBookingOccupancy(tree, DateOf(APeriod.Start), APeriod, AExceptOrder);
  // Computed once for the whole list: when the dates are denied, every location is removed and
  // each removal is still logged.
  const bool datesDenied = BookingDatesDenied(ALimits, APeriod, AToday);
  // From the last to the first, as the deletions are logged; the kept ones are then compacted in order.
  std::vector<bool> denied(ALocations.size());
  // The first pass only marks. Indices stay valid because nothing is erased until the second pass.
  for (auto location = ALocations.size(); location-- > 0;) {
    const TItemNode* node = tree.FindNode(ALocations[location]);
    if (!NodeOccupied(node) && !datesDenied) continue;
    if (Logging()) LogDeletion(ALocations[location], node);
    denied[location] = true;
  }
  TIDs kept;
  // Copies the unmarked locations in their original order, moving the IDs out of ALocations before
  // it is replaced.
  for (std::size_t location = 0; location < ALocations.size(); ++location)
    if (!denied[location]) kept.push_back(std::move(ALocations[location]));
  ALocations = std::move(kept);
  if (Logging()) WriteLog("DeleteOccupiedLocations.End " + IDsToCommaText(ALocations));
}

TNullableCurrency CalcRoomPrice(const TIDs& ALocations, const TIDs& AClients,
                                const std::vector<std::string>& AClientToItemsAssocs, const TDateTimePeriod& APeriod,
                                int APlaces) {
  WriteLog("CalcRoomPrice.Begin " + IDsToCommaText(ALocations));
  TStayPricingRequest request;
  request.Locations = ALocations;
  request.Clients = AClients;
  request.ClientToItemsAssocs = AClientToItemsAssocs;
  request.Period = APeriod;
  request.Places = APlaces;
  request.TimeMode = TStayTimeMode::stmDays;
  request.PriceNumber = cInternetPriceNumber;
  request.UnionPrices = true;
  const std::vector<TStayPriceRow> rows = CalcPricingOfDataBase(request);
  WriteLog("Length Prices " + std::to_string(rows.size()));
  // Only the first row is logged in detail. The sum below uses every row.
  if (!rows.empty()) {
    WriteLog("LPrices[0]: " + (rows[0].Price ? CurrencyToStr(*rows[0].Price) : std::string()));
    WriteLog("LCounts[0]: " + FloatToStrGeneral(rows[0].Count));
    WriteLog("LTimes[0]: " + FloatToStrGeneral(rows[0].Times));
  }
  TNullableCurrency price;
  for (const TStayPriceRow& row : rows)
    if (row.Price) price = price.value_or(TCurrency()) + *row.Price * (row.Count * row.Times);
  WriteLog("CalcRoomPrice.End " + (price ? CurrencyToStr(*price) : std::string()));
  return price;
}

void WriteFreePeriods(const TItemNode* ANode, const TDateTimePeriod& AWindow, TKnot& AKnot) {
  if (ANode == nullptr) return;
  TPeriods occupied = OccupyingPeriods(*ANode, AWindow);
  // The occupied periods are merged and ordered before being inverted over AWindow into free gaps.
  occupied.UnitePeriods();
  occupied.Sort();
  TPeriods free;
  free.FillByInvertedPeriods(occupied, AWindow);
  for (int index = 0; index < free.Count(); ++index) {
    const TDateTimePeriod& gap = free.Items(index).Period;
    // Empty gaps are not written.
    if (gap.Finish <= gap.Start) continue;
    TKnot* period = AKnot.AddKnot("Period");
    period->WriteStr("From", FormatDateTime("dd.mm.yyyy", gap.Start));
    // A gap that runs to the window's end gets no "To", leaving it open.
    if (gap.Finish < AWindow.Finish) period->WriteStr("To", FormatDateTime("dd.mm.yyyy", gap.Finish));
  }
}

}  // namespace nuvra
