/*
 * Works out, for the occupancy matrix, which nights each offered room is taken. WriteOccupyMatrix
 * first lists the single-room booking offers actual on the period. OccupiedNights then asks the
 * orders index for candidate records of those rooms, and OccupiedNightsOfRecords turns each order
 * the matrix shows into nights, which TNightsCollector keeps once per room. Last, each listed
 * offer gets a true parameter for every night of its room.
 */
#include "unOccupyMatrix.h"

#include <cmath>
#include <string>
#include <unordered_set>

#include "cuKnot.h"
#include "unBookingAvailability.h"
#include "unDomainTableVars.h"
#include "unInternetItemsTable.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableGuards.h"
#include "unOrdersItemIndex.h"
#include "unOrdersTable.h"
#include "unPriceValueOn.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {

// The floor keeps the calendar day: 12.75, day 12 at 18:00, is night 12.
TNightNumber NightOf(TDateTime ADate) { return static_cast<TNightNumber>(std::floor(ADate)); }

// The nights of the rooms asked for, each room's kept once in the order they come.
class TNightsCollector {
 public:
  // Every room asked for gets an empty seen-set here, so Add can tell a wanted room by the map
  // alone.
  explicit TNightsCollector(const TIDs& ARooms) {
    for (const TID& room : ARooms) FSeen.try_emplace(room);
  }

  // Adds ANights to ARoom when it is one of the rooms asked for.
  void Add(const TID& ARoom, const std::vector<TNightNumber>& ANights) {
    const auto seen = FSeen.find(ARoom);
    if (seen == FSeen.end()) return;
    // A room's night list is made only when it first gets nights, so a room no order holds has no
    // entry.
    std::vector<TNightNumber>& nights = FNights[ARoom];
    // insert tells whether the night is new; a night given by two orders is kept once, at its
    // first place.
    for (const TNightNumber night : ANights)
      if (seen->second.insert(night).second) nights.push_back(night);
  }

  TRoomNights Take() { return std::move(FNights); }

 private:
  std::unordered_map<TID, std::unordered_set<TNightNumber>> FSeen;
  TRoomNights FNights;
};

// "yyyymmdd" of a night.
std::string NightName(TNightNumber ANight) { return FormatDateTime("yyyymmdd", static_cast<TDateTime>(ANight)); }

// The booking offers of a single room that the matrix of APeriod lists, each as an "Item" of AItems; the
// rooms they offer.
TIDs AddRoomOffers(const TDateTimePeriod& APeriod, TKnot& AItems) {
  TIDs rooms;
  // A nullptr table variable gives no offers and an empty matrix.
  auto* offers = static_cast<TInternetItemsTable*>(InternetItemsTable);
  if (offers == nullptr) return rooms;
  const TNuvraTableReference reference(*offers);
  offers->ForEachRead([&](bool&) {
    if (!offers->CurrentIsActualOnPeriod(DateOf(APeriod.Start), DateOf(APeriod.Finish))) return;
    const TID room = offers->Item()->ID()->Value();
    if (room.empty() || !RoomExists(room, {}, APeriod.Start)) return;
    TKnot* item = AItems.AddKnot("Item");
    TKnotStyles styles = item->CustomIncludedStyle();
    styles.Include(TKnotStyle::nsAllowRewriteParams);
    item->SetCustomIncludedStyle(styles);
    item->WriteStr("ID", offers->Cur());
    item->WriteStr("Item", room);
    // One room may come from several offers and then appears more than once; the list only narrows
    // the orders search.
    rooms.push_back(room);
  });
  return rooms;
}

}  // namespace

std::vector<TNightNumber> CurrentOrderNights(TOrdersTable& AOrders) {
  std::vector<TNightNumber> nights;
  // Without an arrival date no nights are given, whatever the other fields hold.
  if (AOrders.DateFrom()->IsNull()) return nights;
  TNightNumber night = NightOf(AOrders.DateFrom()->Value());
  TNuvraTimeField& timeFrom = *AOrders.TimeFrom();
  // Example: arrival on day 100 before the default start begins with night 99; departure on day
  // 102 at or before the default finish time gives nights 99, 100 and 101.
  if (!timeFrom.IsNull() && MinuteNumber(timeFrom.Value()) < MinuteNumber(AOrders.DefaultStartTime())) --night;
  const TNightNumber departure = NightOf(AOrders.DateTo()->Value());
  TNuvraTimeField& timeTo = *AOrders.TimeTo();
  const bool lateDeparture = !timeTo.IsNull() && MinuteNumber(timeTo.Value()) > MinuteNumber(AOrders.DefaultFinishTime());
  // The do-while gives the first night even when the departure date is not after it, as for a
  // same-day order.
  do {
    nights.push_back(night);
    ++night;
  } while (night < departure || (night == departure && lateDeparture));
  return nights;
}

bool CurrentOrderInMatrix(TOrdersTable& AOrders, const TDateTimePeriod& APeriod) {
  if (AOrders.State()->Value() == osCancelled || AOrders.Locations()->Value().empty()) return false;
  const TDateTimePeriod period = AOrders.CurrentPeriod();
  // A zero bound on either side counts as open, so an order with no dates meets every period.
  const bool beginsBefore = period.Start == 0 || APeriod.Finish == 0 || period.Start < APeriod.Finish;
  const bool endsAfter = period.Finish == 0 || APeriod.Start == 0 || period.Finish > APeriod.Start;
  return beginsBefore && endsAfter;
}

TRoomNights OccupiedNightsOfRecords(TOrdersTable& AOrders, const std::vector<int>& ARecords, const TIDs& ARooms,
                                    const TDateTimePeriod& APeriod) {
  TNightsCollector collector(ARooms);
  const TNuvraTableReadGuard read(AOrders);
  for (const int record : ARecords) {
    AOrders.SetCurrentRecordIndex(record);
    if (!CurrentOrderInMatrix(AOrders, APeriod)) continue;
    const std::vector<TNightNumber> nights = CurrentOrderNights(AOrders);
    for (const TID& room : AOrders.Locations()->Values()) collector.Add(room, nights);
  }
  return collector.Take();
}

TRoomNights OccupiedNights(TOrdersTable& AOrders, const TIDs& ARooms, const TDateTimePeriod& APeriod) {
  // No rooms means no offers, so the index is not asked.
  if (ARooms.empty()) return {};
  const TNuvraTableReference reference(AOrders);
  const std::vector<int> records = TOrdersItemIndex::Of(AOrders).Candidates(ARooms, APeriod.Start, APeriod.Finish);
  return OccupiedNightsOfRecords(AOrders, records, ARooms, APeriod);
}

void WriteOccupyMatrix(const TDateTimePeriod& APeriod, TKnot& AKnot) {
  TKnot& items = *AKnot.AddKnot("Items");
  items.SetDynamicChildren();
  const TIDs rooms = AddRoomOffers(APeriod, items);
  auto& orders = dynamic_cast<TOrdersTable&>(*OrdersTable);
  const TRoomNights nights = OccupiedNights(orders, rooms, APeriod);
  // Each night's name is formatted once and shared by all offers that show that night.
  std::unordered_map<TNightNumber, std::string> names;
  for (TKnot* item = items.FirstKnot(); item != nullptr; item = item->NextSiblingKnot()) {
    const auto roomNights = nights.find(item->ReadStr("Item"));
    // An offer whose room no shown order takes gets no night parameters.
    if (roomNights == nights.end()) continue;
    for (const TNightNumber night : roomNights->second) {
      auto [name, added] = names.try_emplace(night);
      if (added) name->second = NightName(night);
      item->WriteBool(name->second, true);
    }
  }
}

}  // namespace nuvra
