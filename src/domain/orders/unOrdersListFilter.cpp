/*
 * Decides whether the current order is listed, and picks the records worth testing against that.
 * ForEachOrderToTest visits every record when neither date period bounds the filter. Otherwise it
 * gets candidate records from OrdersOfDates, before taking the read guard, and makes each one
 * current in turn before calling AProcess. The indexes return supersets, so a candidate can still
 * fail Accepts.
 */
#include "unOrdersListFilter.h"

#include <algorithm>
#include <iterator>

#include "cuDatePeriod.h"
#include "unDateTimeGroup.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableGuards.h"
#include "unOrdersCreationIndex.h"
#include "unOrdersItemIndex.h"
#include "unOrdersTable.h"

namespace nuvra {

namespace {

// The records of the orders that the indexes find for the dates bounding AFilter (at least one period), in
// record order: the stay dates give the orders of the items index, narrowed by the creation dates when these
// find fewer.
std::vector<int> OrdersOfDates(TOrdersTable& AOrders, const TOrdersListFilter& AFilter) {
  const TOpenDatePeriod& created = AFilter.Created;
  TOrdersCreationIndex& creation = TOrdersCreationIndex::Of(AOrders);
  // Both periods open is handled by the caller, so an open Executed means Created bounds the list
  // and the creation index alone answers.
  if (AFilter.Executed.IsOpen()) return creation.CandidatesOfDates(created.From, created.To);
  std::vector<int> staying =
      TOrdersItemIndex::Of(AOrders).CandidatesOfDates(AFilter.Executed.From, AFilter.Executed.To);
  // Only the count of creation candidates is taken first. With 40 orders created on the dates
  // against 5000 staying, the two lists are intersected; with 6000 created, the 5000 stay
  // candidates are returned as they are.
  if (created.IsOpen() || creation.CountOfDates(created.From, created.To) >= staying.size()) return staying;
  const std::vector<int> createdOnDates = creation.CandidatesOfDates(created.From, created.To);
  std::vector<int> both;
  // Both lists ascend by record, as set_intersection needs, and the result keeps record order.
  std::ranges::set_intersection(staying, createdOnDates, std::back_inserter(both));
  return both;
}

}  // namespace

std::string TOpenDatePeriod::ToString() const { return DateToStr(From) + " " + DateToStr(To); }

bool TOrdersListFilter::Accepts(TOrdersTable& AOrders) const {
  if (std::ranges::find(States, AOrders.State()->Value()) == States.end()) return false;
  if (AOrders.Locations()->Value().empty()) return false;
  if (Client && !HasClient(AOrders)) return false;
  if (!AOrders.CurrentCheckReadAccess(false)) return false;
  // The creation moment is taken in local time and cut to its date before the inclusive date test.
  if (!Created.IsOpen() && !Created.Contains(DateOf(AOrders.CreateDateTime()->ValueLocal()))) return false;
  if (Executed.IsOpen()) return true;
  const TDateTimePeriod period = AOrders.CurrentPeriod();
  // Start and finish are cut to dates, and Overlaps is inclusive. An order departing at noon on
  // Executed.From is still listed.
  return Executed.Overlaps(DateOf(period.Start), DateOf(period.Finish));
}

bool TOrdersListFilter::HasClient(TOrdersTable& AOrders) const {
  const TIDs clients = AOrders.Clients()->Values();
  return std::ranges::find(clients, *Client) != clients.end();
}

void ForEachOrderToTest(TOrdersTable& AOrders, const TOrdersListFilter& AFilter,
                        const std::function<void()>& AProcess) {
  if (AFilter.Created.IsOpen() && AFilter.Executed.IsOpen()) {
    AOrders.ForEachRead([&](bool&) { AProcess(); });
    return;
  }
  const TNuvraTableReference reference(AOrders);
  const std::vector<int> records = OrdersOfDates(AOrders, AFilter);
  const TNuvraTableReadGuard read(AOrders);
  for (const int record : records) {
    AOrders.SetCurrentRecordIndex(record);
    AProcess();
  }
}

}  // namespace nuvra
