#pragma once
// The fixtures of the occupancy tests: a database in a temporary folder whose items, categories, zones,
// orders and clients are referenced while it lives, with items and orders added by what they mean.

#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "unDomainTableVars.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOrdersTable.h"
#include "unRoomsTable.h"
#include "unTableVarLookupField.h"

namespace nuvra::test {

// An order by what the occupancy reads of it; zero dates and times stay empty.
struct TOrderDraft {
  TID ID{};
  TIDs Items{};
  TDateTime DateFrom = 0;
  TDateTime DateTo = 0;
  int State = osBooking;
  TID BindFrom{};
  TID BindTo{};
  bool AutoProlong = false;
  TDateTime TimeFrom = 0;
  TDateTime TimeTo = 0;
  TIDs Clients{};
};

// Writes the fields of ADraft into the current record of AOrders.
inline void WriteOrderFields(TOrdersTable& AOrders, const TOrderDraft& ADraft) {
  AOrders.Locations()->SetValues(ADraft.Items);
  if (ADraft.DateFrom != 0) AOrders.DateFrom()->SetValue(ADraft.DateFrom);
  if (ADraft.DateTo != 0) AOrders.DateTo()->SetValue(ADraft.DateTo);
  if (ADraft.TimeFrom != 0) AOrders.TimeFrom()->SetValue(ADraft.TimeFrom);
  if (ADraft.TimeTo != 0) AOrders.TimeTo()->SetValue(ADraft.TimeTo);
  AOrders.State()->SetValue(ADraft.State);
  AOrders.BindFromOrderID()->SetValue(ADraft.BindFrom);
  AOrders.BindToOrderID()->SetValue(ADraft.BindTo);
  AOrders.AutoProlong()->SetValue(ADraft.AutoProlong);
  AOrders.Clients()->SetValues(ADraft.Clients);
}

class TOccupancyAccount {
 public:
  TOccupancyAccount() : FDataBase(FFolder.Path().string() + "/") {
    for (TNuvraTable* table : {RoomsTable, RoomTypesTable, BuildingsTable, OrdersTable, ClientsTable, GenTable})
      FReferences.push_back(std::make_unique<TNuvraTableReference>(*table));
  }
  TNuvraDataBase& DataBase() { return FDataBase; }
  std::string Folder() const { return FFolder.Path().string() + "/"; }
  static TOrdersTable& Orders() { return static_cast<TOrdersTable&>(*OrdersTable); }
  static TRoomsTable& Rooms() { return static_cast<TRoomsTable&>(*RoomsTable); }

  static void AddCategory(const TID& AID, const std::string& AName) {
    const TNuvraTableUpdateGuard update(*RoomTypesTable, false);
    RoomTypesTable->AppendWithID(AID);
    RoomTypesTable->FindField("Name")->SetAsVariant(TVariant(AName));
    RoomTypesTable->Post();
  }
  static void AddItem(const TID& AID, const std::string& AName, const TID& ACategory = {}, const TID& AParent = {},
                      const TID& AFilial = {}) {
    TRoomsTable& rooms = Rooms();
    const TNuvraTableUpdateGuard update(rooms, false);
    rooms.AppendWithID(AID);
    rooms.Name()->SetValue(AName);
    rooms.RoomType()->ID()->SetValue(ACategory);
    rooms.OwnerItem()->ID()->SetValue(AParent);
    rooms.Filial()->ID()->SetValue(AFilial);
    rooms.Post();
  }
  static void SetGenderMode(const TID& AItem, int AGenderMode) {
    TRoomsTable& rooms = Rooms();
    const TNuvraTableUpdateGuard update(rooms, false);
    rooms.Locate(AItem);
    rooms.Edit();
    rooms.GenderMode()->SetValue(AGenderMode);
    rooms.Post();
  }
  // A client of gender AGender (1 male, 2 female).
  static void AddClient(const TID& AID, int AGender) {
    const TNuvraTableUpdateGuard update(*ClientsTable, false);
    ClientsTable->AppendWithID(AID);
    ClientsTable->FindField("Gender")->SetAsVariant(TVariant(AGender));
    ClientsTable->Post();
  }
  static void AddOrder(const TOrderDraft& ADraft) {
    TOrdersTable& orders = Orders();
    const TNuvraTableUpdateGuard update(orders, false);
    orders.AppendWithID(ADraft.ID);
    WriteOrderFields(orders, ADraft);
    orders.Post();
  }
  // Rewrites every third order with the draft ADraftOf(its identifier) gives, in one update.
  template <typename TDraftOf>
  static void EditEveryThirdOrder(TDraftOf ADraftOf) {
    TOrdersTable& orders = Orders();
    const TNuvraTableUpdateGuard update(orders, false);
    for (int record = 0; record < orders.RecordCount(); record += 3) {
      orders.SetCurrentRecordIndex(record);
      orders.Edit();
      WriteOrderFields(orders, ADraftOf(orders.Cur()));
      orders.Post();
    }
  }
  // Deletes every fourth order from the last, in one update.
  static void DeleteEveryFourthOrder() {
    TOrdersTable& orders = Orders();
    const TNuvraTableUpdateGuard update(orders, false);
    for (int record = orders.RecordCount() - 1; record >= 0; record -= 4) {
      orders.SetCurrentRecordIndex(record);
      orders.Delete();
    }
  }

 private:
  TTempFolder FFolder;
  TNuvraDataBase FDataBase;
  std::vector<std::unique_ptr<TNuvraTableReference>> FReferences;
};

}  // namespace nuvra::test
