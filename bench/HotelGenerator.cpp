#include "HotelGenerator.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace nuvra::bench {

namespace {

std::string Numbered(const char* APrefix, std::int64_t ANumber) { return APrefix + std::to_string(ANumber); }

// The stays of one room, appended to AOrders: nights 1 ... N and gaps averaging what is left of the room's
// share of the ten years per stay S (N the whole part of S, at least 1), so that the stays end near the
// last day.
void AppendStaysOfRoom(const THotel& AHotel, int ARoom, std::int64_t AStays, std::mt19937& ARandom,
                       std::vector<THotelOrder>& AOrders) {
  const auto pick = [&ARandom](int AFrom, int ATo) { return std::uniform_int_distribution<int>(AFrom, ATo)(ARandom); };
  const double share = 365.0 * cHotelYears / double(AStays);
  const int maxNights = std::max(1, static_cast<int>(share));
  const double meanGap = std::max(0.0, share - (maxNights + 1) / 2.0);
  std::uniform_real_distribution<double> gap(0, 2 * meanGap);
  const bool lastOfCategory = (ARoom + 1) % cHotelRoomsPerCategory == 0;
  TDateTime day = AHotel.FirstDay + pick(0, maxNights - 1);
  for (std::int64_t index = 0; index < AStays; ++index) {
    THotelOrder order;
    order.ID = Numbered("O", ARoom * AStays + index);
    order.Rooms = {AHotel.Rooms[ARoom].ID};
    if (!lastOfCategory && pick(0, 19) == 0) order.Rooms.push_back(AHotel.Rooms[ARoom + 1].ID);
    order.DateFrom = day;
    order.DateTo = day + pick(1, maxNights);
    order.Cancelled = pick(0, 9) == 0;
    day = order.DateTo + std::round(gap(ARandom));
    AOrders.push_back(std::move(order));
  }
}

}  // namespace

THotel GenerateHotel(std::int64_t AOrderCount, TDateTime AToday) {
  THotel hotel;
  hotel.FirstDay = AToday - 365 * (cHotelYears / 2);
  for (int category = 0; category < cHotelCategories; ++category) {
    hotel.Categories.push_back(Numbered("C", category));
    hotel.Offers.push_back({Numbered("I", category), hotel.Categories.back()});
    for (int room = 0; room < cHotelRoomsPerCategory; ++room)
      hotel.Rooms.push_back({Numbered("R", category * cHotelRoomsPerCategory + room), hotel.Categories.back()});
  }
  std::mt19937 random(1);
  hotel.Orders.reserve(static_cast<std::size_t>(AOrderCount));
  for (int room = 0; room < cHotelRooms; ++room)
    AppendStaysOfRoom(hotel, room, AOrderCount / cHotelRooms, random, hotel.Orders);
  std::ranges::stable_sort(hotel.Orders, {}, &THotelOrder::DateFrom);
  return hotel;
}

}  // namespace nuvra::bench
