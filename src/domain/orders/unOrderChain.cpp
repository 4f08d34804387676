// TOrdersTable: the chain of bound parts of a split order, walked through "BindFromOrderID" and
// "BindToOrderID", each order once, whatever the links say.

#include <algorithm>
#include <cmath>
#include <set>

#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableGuards.h"
#include "unOrdersTable.h"

namespace nuvra {

namespace {

// Appends the items not yet in AList, keeping their order and the entries already there.
void AddMissing(TIDs& AList, const TIDs& AItems) {
  for (const TID& item : AItems)
    if (std::ranges::find(AList, item) == AList.end()) AList.push_back(item);
}

}  // namespace

// Starts on AFrom and follows ALink from each located record. The walk stops on an empty link, on
// an order that is not found, or on one already visited, so a cycle back to AFrom or to any
// earlier part ends it. AFrom itself is not returned, and nothing is returned when AFrom is not
// found.
TIDs TOrdersTable::FollowBindLinks(const TID& AFrom, TNuvraRefField& ALink) {
  TIDs reached;
  std::set<TID> visited = {AFrom};
  if (!Locate(AFrom)) return reached;
  for (TID next = ALink.Value(); !next.empty() && visited.insert(next).second && Locate(next); next = ALink.Value())
    reached.push_back(next);
  return reached;
}

TIDs TOrdersTable::GetBindedOrdersForCurrentEx(TDateTimePeriod& ABindedPeriod, int& ABindedDayCount,
                                               TIDs& ABindedLocations, bool AIncludeCurrent) {
  const TNuvraTableReadGuard read(*this);
  const TID current = Cur();
  TIDs orders;
  if (AIncludeCurrent) orders.push_back(current);
  // Earlier parts come nearest first, so the last one is the head of the chain. Walking forward
  // from the head reaches the later parts, skipping the current order and those already listed.
  const TIDs earlier = FollowBindLinks(current, *FBindFromOrderID);
  orders.insert(orders.end(), earlier.begin(), earlier.end());
  const TID first = earlier.empty() ? current : earlier.back();
  for (const TID& later : FollowBindLinks(first, *FBindToOrderID))
    if (later != current && std::ranges::find(orders, later) == orders.end()) orders.push_back(later);

  ABindedPeriod = {};
  ABindedDayCount = 0;
  // Example: an order from 10.6 to 12.5 counts floor 12 − 10 = 2 days. ABindedLocations is
  // appended to, not cleared.
  for (std::size_t index = 0; index < orders.size(); ++index) {
    Locate(orders[index]);
    const TDateTimePeriod period = CurrentPeriod();
    ABindedPeriod.Start = index == 0 ? period.Start : std::min(ABindedPeriod.Start, period.Start);
    ABindedPeriod.Finish = index == 0 ? period.Finish : std::max(ABindedPeriod.Finish, period.Finish);
    ABindedDayCount += static_cast<int>(std::floor(period.Finish) - std::floor(period.Start));
    AddMissing(ABindedLocations, Locations()->Values());
  }
  // With the current order included, the count is at least 1.
  if (AIncludeCurrent) ABindedDayCount = std::max(ABindedDayCount, 1);
  return orders;
}

// Both wrappers discard the period, the day count and the locations, and differ only in whether
// the current order is listed first.
TIDs TOrdersTable::GetBindedOrdersForCurrent() {
  TDateTimePeriod period;
  int days = 0;
  TIDs locations;
  return GetBindedOrdersForCurrentEx(period, days, locations, false);
}

TIDs TOrdersTable::GetCurrentAndBindedOrders() {
  TDateTimePeriod period;
  int days = 0;
  TIDs locations;
  return GetBindedOrdersForCurrentEx(period, days, locations, true);
}

}  // namespace nuvra
