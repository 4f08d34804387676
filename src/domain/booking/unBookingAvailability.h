#pragma once
// Booking availability: which rooms the booking widgets may offer for a stay, the limits of the booking
// settings on its dates, the indicative living price of a room and the free gaps of a room in a window.

#include <optional>
#include <string>
#include <vector>

#include "cuCurrency.h"
#include "cuDatePeriod.h"
#include "cuID.h"

namespace nuvra {

class TItemNode;
class TItemsTree;
class TKnot;

// The date limits of the booking settings ("MaxBookingDays", "DenyBefore", "DenyAfter"); empty: not set.
struct TBookingDateLimits {
  std::optional<int> MaxBookingDays{};
  std::optional<TDateTime> DenyBefore{};
  std::optional<TDateTime> DenyAfter{};
};

// The text of every refused booking period.
inline constexpr const char* cInvalidBookingDate = "INVALIDDATE";

// The whole days a stay spans: its minutes divided by 1440, rounded up; 2147483647 when a bound is zero.
int BookingDayCount(const TDateTimePeriod& APeriod);

// Raises "INVALIDDATE" when the start is zero or its date is before AToday, the finish is zero or the finish is
// not after the start.
void CheckBookingPeriod(const TDateTimePeriod& APeriod, TDateTime AToday);

// Whether the limits deny a stay of APeriod booked on AToday: its finish's date is more than MaxBookingDays
// after today; or, with both deny dates, DenyBefore < DenyAfter and the stay starts on or before DenyBefore or
// finishes on or after DenyAfter, or otherwise the stay touches the span from DenyAfter to DenyBefore; with
// DenyBefore alone a start on or before it; with DenyAfter alone a finish on or after it.
bool BookingDatesDenied(const TBookingDateLimits& ALimits, const TDateTimePeriod& APeriod, TDateTime AToday);

// Whether room ARoom is in the rooms table, actual on ADate and, when ABuildings is not empty, in one of them.
bool RoomExists(const TID& ARoom, const TIDs& ABuildings, TDateTime ADate);
// Whether category ARoomType is in the categories table and actual on ADate.
bool RoomTypeExists(const TID& ARoomType, TDateTime ADate);

// Builds ATree of the rooms actual on AActualOnDate (every zone, unsorted) and fills it with the orders that
// start, finish or occupy within APeriod, all counted as occupying, except cancelled and checked-out orders
// and AExceptOrder (empty: none).
void BuildBookingOccupancy(TItemsTree& ATree, TDateTime AActualOnDate, const TDateTimePeriod& APeriod,
                           const TID& AExceptOrder);

// Removes from ALocations, last to first, every room that cannot be booked for APeriod on AToday: a room
// missing from the occupancy tree of the start's date, one occupied by an order that is neither cancelled nor
// checked out and is not AExceptOrder, and any room when the date limits deny the stay. Visits only the orders
// the orders index names for the tree's rooms.
void DeleteBookingOccupiedLocations(TIDs& ALocations, const TDateTimePeriod& APeriod, const TID& AExceptOrder,
                                    const TBookingDateLimits& ALimits, TDateTime AToday);

// The living price of ALocations for APeriod and APlaces with the "Интернет-прайс" list (10), daily and with
// united prices: the sum of price × count × time units over the price rows; empty when no row has a price.
TNullableCurrency CalcRoomPrice(const TIDs& ALocations, const TIDs& AClients,
                                const std::vector<std::string>& AClientToItemsAssocs, const TDateTimePeriod& APeriod,
                                int APlaces);

// Adds to AKnot a "Period" sub-knot per gap of AWindow that none of the orders of ANode (its own, its
// ancestors' and its descendants' occupied orders) covers: "From" as "dd.mm.yyyy" and, unless the gap runs to
// the window's end, "To". Nothing without a node.
void WriteFreePeriods(const TItemNode* ANode, const TDateTimePeriod& AWindow, TKnot& AKnot);

}  // namespace nuvra
