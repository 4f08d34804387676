#pragma once
// The occupancy matrix of the staff pages: for each booking offer of one room, the nights its room is taken
// by the orders that meet a period, found through the orders index however many orders the account keeps.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cuDatePeriod.h"
#include "cuID.h"

namespace nuvra {

class TKnot;
class TOrdersTable;

// A night as its day number: whole days since 30 December 1899.
using TNightNumber = std::int32_t;
// The nights of each room, in the order the orders give them (record order, then night order), each once.
using TRoomNights = std::unordered_map<TID, std::vector<TNightNumber>>;

// The nights the current order of AOrders marks: from its arrival date (the day before when "TimeFrom" is set
// and earlier than the default start time) up to the day before its departure date (the departure date too
// when "TimeTo" is set and later than the default finish time); at least the first. None for an order
// without an arrival date, whose nights would run from the calendar's origin.
std::vector<TNightNumber> CurrentOrderNights(TOrdersTable& AOrders);

// Whether the matrix of APeriod shows the current order of AOrders: it is not cancelled, holds an item, and
// its period (`CurrentPeriod`) begins before APeriod's finish and ends after its start (a zero bound of
// either period is open).
bool CurrentOrderInMatrix(TOrdersTable& AOrders, const TDateTimePeriod& APeriod);

// The nights of ARooms marked by the orders at ARecords (ascending record indices) that the matrix of APeriod
// shows; a room no such order holds has no entry.
TRoomNights OccupiedNightsOfRecords(TOrdersTable& AOrders, const std::vector<int>& ARecords, const TIDs& ARooms,
                                    const TDateTimePeriod& APeriod);
// The same over the orders the orders index names for ARooms and APeriod: equal to the walk over every order.
TRoomNights OccupiedNights(TOrdersTable& AOrders, const TIDs& ARooms, const TDateTimePeriod& APeriod);

// Adds to AKnot the sub-knot "Items" (dynamic children) with an "Item" for each "InternetItems" record, in
// table order, that is actual on APeriod's dates and offers one room that exists on APeriod's start: "ID"
// (the offer), "Item" (the room) and a Boolean parameter "yyyymmdd" set to true for each night the orders
// shown by the matrix of APeriod take that room.
void WriteOccupyMatrix(const TDateTimePeriod& APeriod, TKnot& AKnot);

}  // namespace nuvra
