// TNuvraBookingWebPublic2: the items and categories of the staff pages ("GetBookingItem", "GetBookingItems",
// "GetBookingItemTypes").

#include <string>

#include "cuDatePeriod.h"
#include "cuException.h"
#include "cuKnot.h"
#include "cuLog.h"
#include "cuTextWithNumbers.h"
#include "unDomainTableVars.h"
#include "unLookupKnots.h"
#include "unMarksKnots.h"
#include "unNeedValues.h"
#include "unNuvraBookingWebPublic2.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unRoomTypesTable.h"
#include "unRoomsTable.h"
#include "unTableVarLookupField.h"
#include "unWebParams.h"

namespace nuvra {

namespace {

constexpr const char* cItemNotFound = "Позиция не найдена в базе данных";

// dynamic_cast on a reference throws std::bad_cast when the shared table is of another type.
TRoomsTable& Rooms() { return dynamic_cast<TRoomsTable&>(*RoomsTable); }
// The items table and the tables whose names an item shows.
TNuvraTableReferences ItemTables() { return TNuvraTableReferences{RoomsTable, RoomTypesTable, BuildingsTable}; }
TRoomTypesTable& Categories() { return dynamic_cast<TRoomTypesTable&>(*RoomTypesTable); }

// The period of "date_from" and "date_to" as dates; 0 for an open side.
TDatePeriod RequestedDates(const TCustomWebQuery& AQuery) {
  return {WebStrToDate(AQuery.ParamByName("date_from")), WebStrToDate(AQuery.ParamByName("date_to"))};
}

void WriteIntegerWhenSet(TKnot& AKnot, TNuvraIntegerField& AField, std::string_view AName) {
  // A null field leaves the key out, while a stored zero is still written.
  if (!AField.IsNull()) AKnot.WriteInt(AName, AField.Value());
}

// Sorts the sub-knots of AKnot by their "Sort" in natural order (numbers inside as numbers), then removes
// "Sort" from each.
void SortNaturally(TKnot& AKnot) {
  // Example: "Room 10" and "Room 2" behind equal weight text come out as Room 2 before Room 10.
  AKnot.SortKnots("Sort", false, {}, CompareTextWithNumbers);
  // Removing "Sort" afterwards leaves the reply with only the items' own keys.
  for (TKnot* item = AKnot.FirstKnot(); item != nullptr; item = item->NextSiblingKnot()) item->RemoveParam("Sort");
}

}  // namespace

void TNuvraBookingWebPublic2::GetBookingItem(TKnot& AKnot) {
  WriteLog("GetBookingItem.Begin");
  TRoomsTable& rooms = Rooms();
  const TNuvraTableReferences references = ItemTables();
  const TNuvraTableReadGuard read(rooms);
  // When Locate does not find "item", the not-found exception is raised before any access check.
  if (!rooms.Locate(ParamByName("item"))) throw Exception(std::string(cItemNotFound));
  // Passes true and ignores the result, whereas the list methods pass false and skip a record on a
  // false result.
  rooms.CurrentCheckReadAccess(true);
  // A single item is not sorted, so its "Sort" key stays in the reply.
  WriteBookingItem(TNeedValues::CreateFromCommandLine(*this, ""), AKnot);
  WriteLog("GetBookingItem.End");
}

void TNuvraBookingWebPublic2::GetBookingItems(TKnot& AKnot) {
  WriteLog("GetBookingItems.Begin");
  const TDatePeriod period = RequestedDates(*this);
  const TID filial = ParamByName("filial");
  const TID category = ParamByName("itemtype");
  // Parameters and need values are read once, before the loop, not once per record.
  const TNeedValues needValues = TNeedValues::CreateFromCommandLine(*this, "");
  TRoomsTable& rooms = Rooms();
  const TNuvraTableReferences references = ItemTables();
  AKnot.SetDynamicChildren();
  rooms.ForEachRead([&](bool&) {
    // A record must be current for the period and readable before the other filters are tried.
    if (!rooms.CurrentIsActualOnPeriod(period) || !rooms.CurrentCheckReadAccess(false)) return;
    if (rooms.HideInMatrix()->Value()) return;
    // An empty "filial" or "itemtype" parameter means no filter on that field.
    if (!filial.empty() && rooms.Filial()->ID()->Value() != filial) return;
    if (!category.empty() && rooms.RoomType()->ID()->Value() != category) return;
    WriteBookingItem(needValues, *AKnot.AddKnot("Item"));
  });
  SortNaturally(AKnot);
  WriteLog("GetBookingItems.End");
}

void TNuvraBookingWebPublic2::GetBookingItemTypes(TKnot& AKnot) {
  WriteLog("GetBookingItemTypes.Begin");
  const TDatePeriod period = RequestedDates(*this);
  TRoomTypesTable& categories = Categories();
  // One reference is enough, since a category writes no names from other tables.
  const TNuvraTableReference reference(categories);
  AKnot.SetDynamicChildren();
  categories.ForEachRead([&](bool&) {
    // Categories have no hidden flag or building filter; only the period and read access decide.
    if (categories.CurrentIsActualOnPeriod(period) && categories.CurrentCheckReadAccess(false))
      WriteBookingItemType(*AKnot.AddKnot("Item"));
  });
  SortNaturally(AKnot);
  WriteLog("GetBookingItemTypes.End");
}

// Attached files are not written: this build does not keep them yet.
void TNuvraBookingWebPublic2::WriteBookingItem(const TNeedValues& ANeedValues, TKnot& AKnot) {
  TRoomsTable& rooms = Rooms();
  AKnot.WriteStr("ID", rooms.Cur());
  AKnot.WriteStr("Name", rooms.Name()->Value());
  // "OwnerItem" appears only when the item has an owner.
  if (const TID owner = rooms.OwnerItem()->ID()->Value(); !owner.empty()) AKnot.WriteStr("OwnerItem", owner);
  WriteLookupWhenSet(AKnot, *rooms.RoomType(), "ItemType", "ItemTypeName");
  WriteLookupWhenSet(AKnot, *rooms.Filial(), "Building", "BuildingName");
  if (const std::string floor = rooms.Floor()->Value(); !floor.empty()) AKnot.WriteStr("Floor", floor);
  WriteIntegerWhenSet(AKnot, *rooms.RoomCount(), "RoomCount");
  WriteIntegerWhenSet(AKnot, *rooms.Square(), "Square");
  WriteIntegerWhenSet(AKnot, *rooms.Places(), "Places");
  if (ANeedValues.Has("Styles", false)) WriteCurrentMarksStyle(rooms, AKnot, "Styles");
  // The weight's sort text comes first and the name after it, so the name decides the order only
  // between items of equal weight.
  AKnot.WriteStr("Sort", rooms.SortWeightActual()->AsSortValue() + rooms.Name()->Value());
}

void TNuvraBookingWebPublic2::WriteBookingItemType(TKnot& AKnot) {
  TRoomTypesTable& categories = Categories();
  AKnot.WriteStr("ID", categories.Cur());
  AKnot.WriteStr("Name", categories.Name()->Value());
  if (const std::string description = categories.Description()->Value(); !description.empty())
    AKnot.WriteStr("Description", description);
  // Categories sort by name alone.
  AKnot.WriteStr("Sort", categories.Name()->Value());
}

}  // namespace nuvra
