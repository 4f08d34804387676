/*
 * Answers the booking widget's request for offers. BuildInternetItems picks the offers actual over
 * the stay that pass the building, category and item filters, each with its candidate rooms.
 * RemoveDeniedLocations copies that list and strips rooms that are occupied or whose dates the
 * settings deny. TAccessibleItemsWriter then writes one "Item" per offer that is found, actual and
 * within its day limits. Each item carries its details, the counts it may be booked in and an
 * indicative price, plus placement and free periods in floor-plan mode. GetAccessibleItems runs
 * these steps in order, sorts the items and appends the widget settings read by BookingSetting
 * from the first web-booking record.
 */
#include "unBookingAvailabilityItems.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "cuException.h"
#include "cuKnot.h"
#include "cuLog.h"
#include "unDomainTableVars.h"
#include "unGeneralValuesSource.h"
#include "unInternetItemsTable.h"
#include "unItemsTree.h"
#include "unNuvraTableGuards.h"
#include "unOrdersTable.h"
#include "unRoomsTable.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {

// The default no-items text, written when GeneralValue("22") is empty.
constexpr std::string_view cNoItemsText =
    "К сожалению, на выбранный период указанные позиции заняты. Попробуйте изменить период или выбрать другие "
    "позиции.";

bool Contains(const TIDs& AIDs, const TID& AID) { return std::ranges::find(AIDs, AID) != AIDs.end(); }

// The value of field AName of the current record of ATable; empty when the table lacks it or it is Null.
std::optional<TVariant> FieldValue(TNuvraTable* ATable, std::string_view AName) {
  // A null table and a missing field both give nothing, as a Null value does.
  TNuvraField* field = ATable == nullptr ? nullptr : ATable->FindField(AName);
  if (field == nullptr || field->IsNull()) return std::nullopt;
  return field->AsVariant();
}

std::optional<int> IntegerOf(TNuvraIntegerField& AField) {
  if (AField.IsNull()) return std::nullopt;
  return AField.Value();
}

std::string WithHtmlBreaks(std::string AText) {
  // "\r\n" is replaced before the lone characters. Doing "\r" first would turn one CR LF into two
  // breaks. The search resumes after the inserted "<br>".
  for (const std::string_view lineBreak : {"\r\n", "\r", "\n"})
    for (auto at = AText.find(lineBreak); at != std::string::npos; at = AText.find(lineBreak, at + 4))
      AText.replace(at, lineBreak.size(), "<br>");
  return AText;
}

// The lines of AText, broken at CR LF, CR or LF.
std::vector<std::string> TextLines(std::string_view AText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = 0; at < AText.size(); ++at) {
    if (AText[at] != '\r' && AText[at] != '\n') continue;
    lines.emplace_back(AText.substr(start, at - start));
    // A CR directly followed by LF is one break. So "a\r\nb\n" gives "a" and "b", while "a\n\nb"
    // gives "a", an empty line and "b".
    if (AText[at] == '\r' && at + 1 < AText.size() && AText[at + 1] == '\n') ++at;
    start = at + 1;
  }
  // A trailing break adds no empty last line.
  if (start < AText.size()) lines.emplace_back(AText.substr(start));
  return lines;
}

// The rooms of an offer: its one room, or the actual rooms of its category in ABuildings over From..To.
TIDs OfferLocations(TRoomsTable& ARooms, const TID& ARoom, const TID& ACategory, const TIDs& ABuildings,
                    TDateTime AFrom, TDateTime ATo) {
  TIDs locations;
  // An offer bound to one room gets that room alone. Its existence was already checked by
  // TargetPasses.
  if (!ARoom.empty()) {
    locations.push_back(ARoom);
    WriteLog("Locations " + ARoom);
    return locations;
  }
  ARooms.GetActualRoomsByRoomType(ACategory, ABuildings, AFrom, ATo, locations);
  WriteLog("GetActualRoomsByRoomType " + IDsToCommaText(locations));
  return locations;
}

// Whether the current offer's target exists on AFrom in ABuildings and belongs to one of AItemTypes.
bool TargetPasses(TRoomsTable& ARooms, const TID& ARoom, const TID& ACategory, const TIDs& ABuildings,
                  const TIDs& AItemTypes, TDateTime AFrom) {
  // A room offer is filtered by the category of that room, while a category offer is filtered by
  // its own ID.
  if (!ARoom.empty()) {
    if (!RoomExists(ARoom, ABuildings, AFrom)) return false;
    return AItemTypes.empty() || Contains(AItemTypes, ARooms.GetItemItemType(ARoom));
  }
  if (!RoomTypeExists(ACategory, AFrom)) return false;
  return AItemTypes.empty() || Contains(AItemTypes, ACategory);
}

// The free rooms of every offer of AFree: the rooms taken or denied for the stay removed.
void RemoveDeniedLocations(TInternetItemIDObjects& AFree, const TAccessibleItemsRequest& ARequest) {
  TIDs locations;
  {
    // Collects each room once across all offers, so a single occupancy tree and one date check
    // serve every offer. The views point into the offers' own IDs, which are not touched until the
    // erase below.
    std::unordered_set<std::string_view> seen;  // of the offers' own rooms, which stay while it is used
    for (const TInternetItemIDObject& offer : AFree)
      for (const TID& room : offer.Locations)
        if (seen.insert(room).second) locations.push_back(room);
  }
  DeleteBookingOccupiedLocations(locations, ARequest.Period, ARequest.ExceptOrder, BookingDateLimitsOfSettings(),
                                 DateOf(ARequest.Now));
  // Offers whose rooms are all removed stay in AFree with empty Locations, which the writer treats
  // as occupied.
  const std::unordered_set<std::string_view> left(locations.begin(), locations.end());
  for (TInternetItemIDObject& offer : AFree)
    std::erase_if(offer.Locations, [&left](const TID& ARoom) { return !left.contains(ARoom); });
}

// The floor-plan place of an offer's room.
struct TFloorPlace {
  TVariant Left, Top, Width, Height;
};

// The place of room ARoom when it has both PositionLeft and PositionTop.
std::optional<TFloorPlace> FloorPlaceOf(const TID& ARoom) {
  // Locate moves the rooms table's current record, and the fields below read that record.
  if (ARoom.empty() || RoomsTable == nullptr || !RoomsTable->Locate(ARoom)) return std::nullopt;
  const auto left = FieldValue(RoomsTable, "PositionLeft");
  const auto top = FieldValue(RoomsTable, "PositionTop");
  if (!left || !top) return std::nullopt;
  // A room without a width or height is placed with size 0.
  return TFloorPlace{*left, *top, FieldValue(RoomsTable, "PositionWidth").value_or(TVariant(0)),
                     FieldValue(RoomsTable, "PositionHeight").value_or(TVariant(0))};
}

// Writes the offers' list of one request; the floor-plan tree is built only in floor-plan mode.
class TAccessibleItemsWriter {
 public:
  TAccessibleItemsWriter(const TAccessibleItemsRequest& ARequest, TInternetItemsTable& AOffers)
      : FRequest(ARequest), FOffers(AOffers), FDayCount(BookingDayCount(ARequest.Period)) {
    WriteLog("DayCount " + std::to_string(FDayCount));
    // The floor-plan flag is GeneralValue("123") equal to "1". It decides whether FTree is built
    // and whether items need a place.
    FFloorPlan = GeneralValue("123") == "1";
    // The free-periods window starts at the later of now and one month before the stay, and spans
    // ten months. With now 1 March and a stay on 15 June, it runs from 15 May to 15 March.
    const TDateTime windowStart = std::max(ARequest.Now, IncMonth(ARequest.Period.Start, -1));
    FWindow = {windowStart, IncMonth(windowStart, 10)};
  }

  // Adds an "Item" to AItems for every listed offer of AAll, AFree holding their free rooms.
  void WriteItems(const TInternetItemIDObjects& AAll, const TInternetItemIDObjects& AFree, TKnot& AItems) {
    // The tree covers the whole window and excludes no order, unlike the stay check in
    // RemoveDeniedLocations.
    if (FFloorPlan) BuildBookingOccupancy(FTree, DateOf(FRequest.Period.Start), FWindow, {});
    const TNuvraTableReference reference(FOffers);
    const TNuvraTableReadGuard read(FOffers);
    for (const TInternetItemIDObject& offer : AAll) {
      // The free twin is matched by offer ID. An offer with no twin gets no free rooms, so it is
      // written as occupied.
      const auto twin = std::ranges::find(AFree, offer.ID, &TInternetItemIDObject::ID);
      WriteItem(offer, twin == AFree.end() ? TIDs() : twin->Locations, AItems);
    }
  }

 private:
  void WriteItem(const TInternetItemIDObject& AOffer, const TIDs& AFreeLocations, TKnot& AItems) {
    const bool occupied = AFreeLocations.empty();
    // The filters run in order: not found or not actual over the stay's dates (logged as a
    // warning), occupied when occupied items are not requested, no floor place in floor-plan mode,
    // and the offer's day limits.
    if (!FOffers.Locate(AOffer.ID) ||
        !FOffers.CurrentIsActualOnPeriod(DateOf(FRequest.Period.Start), DateOf(FRequest.Period.Finish))) {
      WriteWarning("InternetItem NotFound " + AOffer.ID);
      return;
    }
    if (occupied && !FRequest.IncludeOccupied) return;
    const TID room = FOffers.Item()->ID()->Value();
    std::optional<TFloorPlace> place;
    if (FFloorPlan) {
      place = FloorPlaceOf(room);
      if (!place) return;
    }
    if (!StayFitsLimits()) return;
    TKnot& item = *AItems.AddKnot("Item");
    item.WriteStr("ID", AOffer.ID);
    WriteInternetItemDetails(FOffers, item);
    if (occupied) item.WriteBool("Occupied", true);
    if (place) WritePlace(*place, room, occupied, item);
    if (FOffers.SingleSelect()->Value()) item.WriteBool("SingleSelect", true);
    WriteCounts(AOffer.ID, static_cast<int>(AFreeLocations.size()), item);
    if (!AOffer.Locations.empty()) {
      // The price is that of the offer's first candidate room, which may be occupied, for one
      // place and no clients.
      const TNullableCurrency price = CalcRoomPrice({AOffer.Locations.front()}, {}, {}, FRequest.Period, 1);
      if (price) item.WriteFloat("Price", price->ToDouble());
    }
  }

  bool StayFitsLimits() {
    const std::optional<int> minDays = IntegerOf(*FOffers.MinDays());
    const std::optional<int> maxDays = IntegerOf(*FOffers.MaxDays());
    // With MinDays 2, MaxDays 7 and a 3-day stay, the stay fits. An unset limit never refuses.
    return !(minDays && *minDays > FDayCount) && !(maxDays && *maxDays < FDayCount);
  }

  void WritePlace(const TFloorPlace& APlace, const TID& ARoom, bool AOccupied, TKnot& AItem) {
    AItem.WriteInt("Left", APlace.Left.AsInteger());
    AItem.WriteInt("Top", APlace.Top.AsInteger());
    AItem.WriteInt("Width", APlace.Width.AsInteger());
    AItem.WriteInt("Height", APlace.Height.AsInteger());
    if (AOccupied) WriteFreePeriods(FTree.FindNode(ARoom), FWindow, *AItem.AddKnot("FreePeriods"));
  }

  void WriteCounts(const TID& AOffer, int AFreeCount, TKnot& AItem) {
    const std::optional<int> maxCount = IntegerOf(*FOffers.MaxCount());
    // The bookable count is the number of free rooms, capped by the offer's MaxCount when set: 5
    // free rooms and MaxCount 2 give 2.
    AItem.WriteInt("MaxCount", maxCount ? std::min(AFreeCount, *maxCount) : AFreeCount);
    const auto inCart = std::ranges::find(FRequest.CartItems, AOffer);
    const auto index = static_cast<std::size_t>(inCart - FRequest.CartItems.begin());
    // CartItems and CartCounts are parallel lists. A cart item past the end of CartCounts gets no
    // "Count".
    if (inCart != FRequest.CartItems.end() && index < FRequest.CartCounts.size())
      AItem.WriteInt("Count", FRequest.CartCounts[index]);
  }

  const TAccessibleItemsRequest& FRequest;
  TInternetItemsTable& FOffers;
  const int FDayCount;
  bool FFloorPlan = false;
  TDateTimePeriod FWindow;
  TItemsTree FTree;  // of the floor-plan window, built in floor-plan mode only
};

void WriteSettingInt(TKnot& AKnot, std::string_view AName) {
  // An absent or Null setting is written as 0.
  AKnot.WriteInt(AName, static_cast<int>(BookingSetting(AName).value_or(TVariant(0)).AsInteger()));
}

void WriteSettingStr(TKnot& AKnot, std::string_view AName) {
  AKnot.WriteStr(AName, BookingSetting(AName).value_or(TVariant(std::string())).AsString());
}

void WriteSettings(TKnot& AKnot, bool AFloorPlan) {
  for (const std::string_view name : {"AuthMode", "CustomerName", "CustomerPhone", "CustomerEmail"})
    WriteSettingInt(AKnot, name);
  WriteSettingStr(AKnot, "CurrSuffix");
  AKnot.WriteBool("UseItemPositions", AFloorPlan);
  AKnot.WriteStr("ItemPositionsMap", GeneralValue("124"));
  WriteSettingStr(AKnot, "TextAboveItems");
  WriteSettingStr(AKnot, "TextBelowItems");
}

}  // namespace

std::optional<TVariant> BookingSetting(std::string_view AName) {
  // Nothing without a web-booking table or when it has no record.
  if (WebBookingTable == nullptr || WebBookingTable->RecordCount() == 0) return std::nullopt;
  const TNuvraTableReadGuard read(*WebBookingTable);
  // Settings come from the first record only.
  WebBookingTable->SetCurrentRecordIndex(0);
  return FieldValue(WebBookingTable, AName);
}

void SortBySortValue(TKnot& AKnot) {
  AKnot.SortKnots("Sort");
  // Every sub-node is taken to be a knot. "Sort" is only a sort key and is removed once the order
  // is set.
  for (TNode* node = AKnot.FirstSub(); node != nullptr; node = node->NextSibling())
    static_cast<TKnot*>(node)->RemoveParam("Sort");
}

TBookingDateLimits BookingDateLimitsOfSettings() {
  TBookingDateLimits limits;
  if (const auto days = BookingSetting("MaxBookingDays")) limits.MaxBookingDays = static_cast<int>(days->AsInteger());
  // Deny dates keep only their date part, matching the dates that BookingDatesDenied compares.
  if (const auto before = BookingSetting("DenyBefore")) limits.DenyBefore = DateOf(before->AsDateTime());
  if (const auto after = BookingSetting("DenyAfter")) limits.DenyAfter = DateOf(after->AsDateTime());
  return limits;
}

TInternetItemIDObjects BuildInternetItems(const TDateTimePeriod& APeriod, const TIDs& ABuildings,
                                          const TIDs& AItemTypes, const TIDs& AItems) {
  WriteLog("BuildInternetItems.Begin " + DateTimeToStr(APeriod.Start) + " - " + DateTimeToStr(APeriod.Finish));
  const TDateTime from = DateOf(APeriod.Start);
  const TDateTime to = DateOf(APeriod.Finish);
  TInternetItemIDObjects list;
  auto* offers = static_cast<TInternetItemsTable*>(InternetItemsTable);
  auto* rooms = static_cast<TRoomsTable*>(RoomsTable);
  if (offers != nullptr && rooms != nullptr && RoomTypesTable != nullptr) {
    const TNuvraTableReference offersReference(*offers);
    const TNuvraTableReadGuard readRooms(*rooms);
    const TNuvraTableReadGuard readCategories(*RoomTypesTable);
    for (int record = 0; record < offers->RecordCount(); ++record) {
      offers->SetCurrentRecordIndex(record);
      const TID id = offers->Cur();
      // An empty AItems means no filter by offer.
      if (!AItems.empty() && !Contains(AItems, id)) continue;
      const TID room = offers->Item()->ID()->Value();
      const TID category = offers->ItemType()->ID()->Value();
      // Skips offers not actual over the stay's dates and offers bound to neither a room nor a
      // category.
      if (!offers->CurrentIsActualOnPeriod(from, to) || (room.empty() && category.empty())) continue;
      if (!TargetPasses(*rooms, room, category, ABuildings, AItemTypes, from)) continue;
      WriteLog("GetLocationsFor " + id);
      // A room binding takes precedence over a category binding.
      list.push_back({id, OfferLocations(*rooms, room, category, ABuildings, from, to)});
    }
  }
  WriteLog("BuildInternetItems.End " + std::to_string(list.size()));
  return list;
}

void WriteInternetItemDetails(TInternetItemsTable& AOffers, TKnot& AKnot) {
  const std::string name = AOffers.Name()->Value();
  AKnot.WriteStr("Name", name);
  // Offers without a weight sort by name.
  AKnot.WriteStr("Sort", AOffers.Weight()->IsNull() ? name : AOffers.Weight()->AsSortValue());
  AKnot.WriteStr("Description", WithHtmlBreaks(AOffers.Description()->Value()));
  AKnot.WriteStr("FullDescription", WithHtmlBreaks(AOffers.FullDescription()->Value()));
  const std::string images = AOffers.Images()->Value();
  if (images.empty()) return;
  TKnot& knot = *AKnot.AddKnot("Images");
  knot.SetDynamicChildren();
  // One image source per non-empty line.
  for (const std::string& line : TextLines(images))
    if (!line.empty()) knot.AddKnot("Image")->WriteStr("Src", line);
}

void GetAccessibleItems(const TAccessibleItemsRequest& ARequest, TKnot& AKnot) {
  WriteLog("GetAccessibleItems.Begin");
  // Throws before any table is read when the period is invalid, so later code never meets a zero
  // bound.
  CheckBookingPeriod(ARequest.Period, DateOf(ARequest.Now));
  auto* offers = static_cast<TInternetItemsTable*>(InternetItemsTable);
  if (offers == nullptr || RoomsTable == nullptr || OrdersTable == nullptr)
    throw Exception("The booking offers, items or orders table is missing");
  // Built before the locks, since it only computes the day count, the floor-plan flag and the
  // window.
  TAccessibleItemsWriter writer(ARequest, *offers);
  TInternetItemIDObjects all;
  TInternetItemIDObjects free;
  {
    const TNuvraTableReference roomsReference(*RoomsTable);
    const TNuvraTableReference ordersReference(*OrdersTable);
    const TNuvraTableReadGuard readRooms(*RoomsTable);
    const TNuvraTableReadGuard readOrders(*OrdersTable);
    all = BuildInternetItems(ARequest.Period, ARequest.Buildings, ARequest.ItemTypes, ARequest.Items);
    WriteLog("AllItems.Count " + std::to_string(all.size()));
    // The free offers start as the same list: building it again under the same read locks gives the same.
    free = all;
    RemoveDeniedLocations(free, ARequest);
    WriteLog("FreeItems.Count " + std::to_string(free.size()));
  }
  TKnot& items = *AKnot.AddKnot("Items");
  items.SetDynamicChildren();
  writer.WriteItems(all, free, items);
  // "Items" is written even when empty. The no-items text is added only when no item passed the
  // writer's filters.
  if (items.KnotCount() > 0) {
    SortBySortValue(items);
  } else {
    const std::string text = GeneralValue("22");
    AKnot.WriteStr("NoItemsText", text.empty() ? std::string(cNoItemsText) : text);
  }
  WriteSettings(AKnot, GeneralValue("123") == "1");
  WriteLog("GetAccessibleItems.End");
}

}  // namespace nuvra
