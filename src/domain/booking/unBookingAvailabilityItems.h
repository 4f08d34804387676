#pragma once
// The booking offers for a stay: which "InternetItems" records can be booked, the rooms behind each and the
// free ones, written as the booking widget's list with details, limits, prices and the floor-plan places.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cuDatePeriod.h"
#include "cuID.h"
#include "cuVariant.h"
#include "unBookingAvailability.h"

namespace nuvra {

class TKnot;
class TInternetItemsTable;

// One offer that exists for a stay: the "InternetItems" record and the rooms that can serve it.
struct TInternetItemIDObject {
  TID ID;
  TIDs Locations;
};
using TInternetItemIDObjects = std::vector<TInternetItemIDObject>;

// The field AName of the booking settings record ("WebBooking"); empty without the record, the field or a
// value.
std::optional<TVariant> BookingSetting(std::string_view AName);

// Sorts the sub-knots of AKnot by their "Sort" and then removes "Sort" from each.
void SortBySortValue(TKnot& AKnot);

// The date limits of the booking settings record ("WebBooking"); none without it.
TBookingDateLimits BookingDateLimitsOfSettings();

// The offers of "InternetItems", in table order, actual on the dates of APeriod whose target (a room, else a
// category) exists on the start's date in one of ABuildings, whose category is one of AItemTypes and that are
// among AItems (each filter empty: any), with their rooms: the room, or the category's actual rooms of those
// zones.
TInternetItemIDObjects BuildInternetItems(const TDateTimePeriod& APeriod, const TIDs& ABuildings,
                                          const TIDs& AItemTypes, const TIDs& AItems);

// Writes the details of the current record of AOffers: "Name", "Sort", "Description", "FullDescription"
// (line breaks as "<br>") and the "Images" with one "Image" per line.
void WriteInternetItemDetails(TInternetItemsTable& AOffers, TKnot& AKnot);

// What the booking widget asks for: the stay, the filters, whether occupied offers are listed too, the cart's
// offers with their counts, the order that occupies nothing (the cart's own), and the moment asked.
struct TAccessibleItemsRequest {
  TDateTimePeriod Period{};
  TIDs Buildings{};
  TIDs ItemTypes{};
  TIDs Items{};
  bool IncludeOccupied = false;
  TIDs CartItems{};
  std::vector<std::int32_t> CartCounts{};
  TID ExceptOrder{};
  TDateTime Now = 0;
};

// Writes into AKnot the offers of ARequest ("Items", or "NoItemsText" when none) and the booking settings the
// widget shows with them. Raises "INVALIDDATE" for a refused period. Reads tables only.
void GetAccessibleItems(const TAccessibleItemsRequest& ARequest, TKnot& AKnot);

}  // namespace nuvra
