#pragma once
// A synthetic hotel for the availability benchmarks: 500 rooms in 20 categories, one booking offer per
// category and a given number of orders over ten years, as plain values that each store is filled from.

#include <cstdint>
#include <string>
#include <vector>

#include "cuDateTime.h"
#include "cuID.h"

namespace nuvra::bench {

inline constexpr int cHotelCategories = 20;
inline constexpr int cHotelRoomsPerCategory = 25;
inline constexpr int cHotelRooms = cHotelCategories * cHotelRoomsPerCategory;
inline constexpr int cHotelYears = 10;

// A room and its category.
struct THotelRoom {
  TID ID;
  TID Category;
};

// A booking offer ("InternetItems") of a whole category.
struct THotelOffer {
  TID ID;
  TID Category;
};

// An order by what availability reads of it: its rooms, its dates (whole days) and whether it is cancelled.
struct THotelOrder {
  TID ID;
  TIDs Rooms;
  TDateTime DateFrom = 0;
  TDateTime DateTo = 0;
  bool Cancelled = false;
};

// The whole hotel. The ten years run from five years before AToday to five years after it.
struct THotel {
  TDateTime FirstDay = 0;
  std::vector<TID> Categories;
  std::vector<THotelRoom> Rooms;    // category after category
  std::vector<THotelOffer> Offers;  // one per category, in category order
  std::vector<THotelOrder> Orders;  // sorted by arrival
};

// The hotel with AOrderCount orders (a multiple of 500): each room gets the same number of stays, one after
// the other, their nights and the gaps between them drawn so that they fill the ten years (at 2 000 stays a
// room, one-night stays with gaps of 0 to 2 nights); one stay in twenty
// also holds the next room of its category and one in ten is cancelled. Deterministic for a given AToday.
THotel GenerateHotel(std::int64_t AOrderCount, TDateTime AToday);

}  // namespace nuvra::bench
