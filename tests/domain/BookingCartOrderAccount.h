#pragma once
// The fixture of the cart order tests: a database in a temporary folder with categories, rooms, booking
// offers and services, price rules of the internet price list and the services, and the orders the tests
// add; the tables the order of a cart reads and writes are referenced (so loaded) while it lives.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "cuDateTime.h"
#include "cuVariant.h"
#include "unDomainTableVars.h"
#include "unInternetItemsTable.h"
#include "unInternetServicesTable.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOrderLivingTable.h"
#include "unOrderServicesTable.h"
#include "unOrdersTable.h"
#include "unServicesTable.h"
#include "unTableVarLookupField.h"

namespace nuvra::test {

// A record of a table by field name: the values as the field's variant takes them.
using TCartFieldValues = std::vector<std::pair<std::string, TVariant>>;

// The limits of a booking offer; empty: not set.
struct TOfferLimits {
  std::optional<int> MinDays{};
  std::optional<int> MaxDays{};
  std::optional<int> MaxCount{};
  std::optional<int> MaxPlaceCount{};
};

class TBookingCartOrderAccount {
 public:
  TBookingCartOrderAccount() : FDataBase(Folder()) {
    for (TNuvraTable* table : {RoomsTable, RoomTypesTable, OrdersTable, OrderLivingTable, OrderServicesTable,
                               ClientsTable, ServicesTable, PricesTable, InternetItemsTable, InternetServicesTable})
      FReferences.push_back(std::make_unique<TNuvraTableReference>(*table));
  }
  std::string Folder() const { return FFolder.Path().string() + "/"; }

  static TOrdersTable& Orders() { return dynamic_cast<TOrdersTable&>(*OrdersTable); }
  static TOrderLivingTable& Living() { return dynamic_cast<TOrderLivingTable&>(*OrderLivingTable); }
  static TOrderServicesTable& ServiceRows() { return dynamic_cast<TOrderServicesTable&>(*OrderServicesTable); }
  static TInternetItemsTable& Offers() { return dynamic_cast<TInternetItemsTable&>(*InternetItemsTable); }

  static void AddRecord(TNuvraTable& ATable, const TID& AID, const TCartFieldValues& AValues) {
    const TNuvraTableUpdateGuard update(ATable, false);
    ATable.AppendWithID(AID);
    for (const auto& [name, value] : AValues) ATable.FindField(name)->SetAsVariant(value);
    ATable.Post();
  }
  // A price rule: AValue every day from 2000 on, for the field "table.field" of ARecord.
  static void AddPrice(const TID& AID, const std::string& AField, const TID& ARecord, const std::string& AValue) {
    AddRecord(*PricesTable, AID,
              {{"TableAndFieldName", TVariant(AField)},
               {"RefID", TVariant(ARecord)},
               {"ValueActualFrom", TVariant::FromDateTime(EncodeDate(2000, 1, 1))},
               {"PeriodValues", TVariant("<Prices Value=\"" + AValue + "\"/>")}});
  }
  static void AddCategory(const TID& AID, const TIDs& ARooms) {
    AddRecord(*RoomTypesTable, AID, {{"Name", TVariant(AID)}});
    for (const TID& room : ARooms)
      AddRecord(*RoomsTable, room, {{"Name", TVariant(room)}, {"RoomTypeID", TVariant(AID)}});
  }
  // A booking offer of a category (or of one room when ARoom is set) at APrice a day, kept in "Prices".
  static void AddOffer(const TID& AID, const TID& ACategory, const std::string& APrice,
                       const TOfferLimits& ALimits = {}, const TID& ARoom = {}) {
    TInternetItemsTable& offers = Offers();
    {
      const TNuvraTableUpdateGuard update(offers, false);
      offers.AppendWithID(AID);
      offers.Name()->SetValue("Offer " + AID);
      offers.ItemType()->ID()->SetValue(ACategory);
      offers.Item()->ID()->SetValue(ARoom);
      if (ALimits.MinDays) offers.MinDays()->SetValue(*ALimits.MinDays);
      if (ALimits.MaxDays) offers.MaxDays()->SetValue(*ALimits.MaxDays);
      if (ALimits.MaxCount) offers.MaxCount()->SetValue(*ALimits.MaxCount);
      if (ALimits.MaxPlaceCount) offers.MaxPlaceCount()->SetValue(*ALimits.MaxPlaceCount);
      offers.Post();
    }
    AddPrice("P" + AID, "InternetItems.Price", AID, APrice);
  }
  // A booking service "W" + AID of the service AID at a fixed APrice, bound to the order's days by ABindMode.
  static void AddService(const TID& AID, int ABindMode, const std::string& APrice) {
    TServicesTable& services = dynamic_cast<TServicesTable&>(*ServicesTable);
    {
      const TNuvraTableUpdateGuard update(services, false);
      services.AppendWithID(AID);
      services.Name()->SetValue("Service " + AID);
      services.PriceMode()->SetValue(static_cast<int>(TServicePriceMode::spmFixed));
      services.BindMode()->SetValue(ABindMode);
      services.Post();
    }
    AddPrice("P" + AID, "Services.Price", AID, APrice);
    auto& offered = dynamic_cast<TInternetServicesTable&>(*InternetServicesTable);
    const TNuvraTableUpdateGuard update(offered, false);
    offered.AppendWithID("W" + AID);
    offered.Name()->SetValue("Booking " + AID);
    offered.Service()->ID()->SetValue(AID);
    offered.Post();
  }
  static void AddOrder(const TID& AID, const TIDs& ARooms, TDateTime AFrom, TDateTime ATo, int AState) {
    TOrdersTable& orders = Orders();
    const TNuvraTableUpdateGuard update(orders, false);
    orders.AppendWithID(AID);
    orders.Locations()->SetValues(ARooms);
    orders.DateFrom()->SetValue(AFrom);
    orders.DateTo()->SetValue(ATo);
    orders.State()->SetValue(AState);
    orders.Post();
  }
  static void SetOrderState(const TID& AOrder, int AState) {
    TOrdersTable& orders = Orders();
    const TNuvraTableUpdateGuard update(orders, false);
    orders.Locate(AOrder);
    orders.Edit();
    orders.State()->SetValue(AState);
    orders.Post();
  }

  // The names of the data folder's files, sorted.
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FFolder.Path()))
      names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
  }
  std::size_t TransactionFileCount() const {
    return static_cast<std::size_t>(std::ranges::count_if(
        Listing(), [](const std::string& AName) { return std::filesystem::path(AName).extension() == ".ts"; }));
  }

 private:
  TTempFolder FFolder;
  TNuvraDataBase FDataBase;
  std::vector<std::unique_ptr<TNuvraTableReference>> FReferences;
};

}  // namespace nuvra::test
