#pragma once
// The items that orders hold on given dates, taken out of a list of wanted items.

#include "cuDateTime.h"
#include "cuID.h"

namespace nuvra {

class TOrdersTable;

// Removes from ALocations every item of an order that is not cancelled and whose dates overlap AFrom..ATo
// ("DateFrom" < ATo and "DateTo" > AFrom; the times of day play no part); stops once ALocations is empty.
// Temporary, unprocessed and checked-out orders block their items too. Visits only the orders the orders index
// names for those items and dates.
void DeleteOccupiedLocations(TOrdersTable& AOrders, TIDs& ALocations, TDateTime AFrom, TDateTime ATo);

}  // namespace nuvra
