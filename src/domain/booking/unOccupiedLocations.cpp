/*
 * Takes out of a wanted-items list the items that orders hold on overlapping dates, visiting only
 * the orders index's candidates.
 */
#include "unOccupiedLocations.h"

#include <vector>

#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableGuards.h"
#include "unOrdersItemIndex.h"
#include "unOrdersTable.h"

namespace nuvra {

void DeleteOccupiedLocations(TOrdersTable& AOrders, TIDs& ALocations, TDateTime AFrom, TDateTime ATo) {
  if (ALocations.empty()) return;
  const TNuvraTableReference reference(AOrders);
  const std::vector<int> records = TOrdersItemIndex::Of(AOrders).Candidates(ALocations, AFrom, ATo);
  const TNuvraTableReadGuard read(AOrders);
  for (const int record : records) {
    if (ALocations.empty()) return;
    AOrders.SetCurrentRecordIndex(record);
    if (AOrders.State()->Value() == osCancelled) continue;
    // Example: AFrom 10, ATo 12 and an order dated 12..14 give 12 < 12, false, so the dates do not
    // collide.
    if (!(AOrders.DateFrom()->Value() < ATo && AOrders.DateTo()->Value() > AFrom)) continue;
    for (const TID& item : AOrders.Locations()->Values()) std::erase(ALocations, item);
  }
}

}  // namespace nuvra
