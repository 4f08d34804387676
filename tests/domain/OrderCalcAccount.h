#pragma once
// The fixture of the order calculator tests: the orders account with items, a category with early-arrival
// and late-departure services, dated prices in the price table, and helpers that read an order's rows.

#include <memory>
#include <string>
#include <vector>

#include "OrdersTableAccount.h"
#include "cuDateTime.h"
#include "unCustomOrderRowsTable.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unOrderLivingTable.h"
#include "unOrderServicesTable.h"
#include "unOrdersTable.h"
#include "unTableVarLookupField.h"

namespace nuvra::test {

inline TDateTime Jan(int ADay) { return EncodeDate(2026, 1, ADay); }
inline TVariant Day(int ADay) { return TVariant::FromDateTime(Jan(ADay)); }
inline TVariant At(int AHour, int AMinute = 0) { return TVariant::FromDateTime(EncodeTime(AHour, AMinute, 0, 0)); }
inline TVariant Cash(std::string_view AText) { return TVariant::FromCurrency(StrToCurrency(AText)); }

// One row of an order's living or service rows as the tests compare it.
struct TRowView {
  TID ID;
  int Kind = 0;
  std::string Name;
  TID Item;
  std::string Price;
  double Times = 0;
  friend bool operator==(const TRowView&, const TRowView&) = default;
};

class TOrderCalcAccount {
 public:
  // "R1": 1000 a day, 1200 from 5 January, deposit 500, category "T1"; "R2": 800 a day. "T1": early arrival
  // up to 2 hours "SE1", up to 4 hours "SE2", beyond "SE3"; late departure up to 2 hours "SL1", beyond "SL3".
  TOrderCalcAccount() {
    for (TNuvraTable* table : {ServicesTable, PricesTable})
      FReferences.push_back(std::make_unique<TNuvraTableReference>(*table));
    for (const char* service : {"SE1", "SE2", "SE3", "SL1", "SL3"})
      AddRecord(*ServicesTable, service, {{"Name", TVariant(service)}});
    AddRecord(*RoomTypesTable, "T1",
              {{"Name", TVariant("Люкс")},
               {"BeforeStart1Hours", TVariant(2)},
               {"BeforeStart1ServiceID", TVariant("SE1")},
               {"BeforeStart2Hours", TVariant(4)},
               {"BeforeStart2ServiceID", TVariant("SE2")},
               {"BeforeStartElseServiceID", TVariant("SE3")},
               {"AfterEnd1Hours", TVariant(2)},
               {"AfterEnd1ServiceID", TVariant("SL1")},
               {"AfterEndElseServiceID", TVariant("SL3")}});
    AddRecord(*RoomsTable, "R1",
              {{"Name", TVariant("Номер 1")}, {"RoomTypeID", TVariant("T1")}, {"PrePrice", Cash("500")}});
    AddRecord(*RoomsTable, "R2", {{"Name", TVariant("Номер 2")}});
    AddRule("P1", "Rooms.Price", "R1", Jan(1), "1000");
    AddRule("P2", "Rooms.Price", "R1", Jan(5), "1200");
    AddRule("P3", "Rooms.Price", "R2", Jan(1), "800");
    for (const char* service : {"SE1", "SE2", "SE3", "SL1", "SL3"})
      AddRule(std::string("P") + service, "Services.Price", service, Jan(1), "100");
  }

  TOrdersTable& Orders() { return FOrders.Orders(); }
  TOrderLivingTable& Living() { return dynamic_cast<TOrderLivingTable&>(*OrderLivingTable); }
  TOrderServicesTable& Services() { return dynamic_cast<TOrderServicesTable&>(*OrderServicesTable); }
  TOrdersTableAccount& Account() { return FOrders; }

  static void AddRule(const std::string& AID, const char* AField, const TID& ARecord, TDateTime AFrom,
                      const char* AValue) {
    AddRecord(*PricesTable, AID,
              {{"TableAndFieldName", TVariant(AField)},
               {"RefID", TVariant(ARecord)},
               {"ValueActualFrom", TVariant::FromDateTime(AFrom)},
               {"PeriodValues", TVariant(std::string("<Prices Value=\"") + AValue + "\"/>")}});
  }

  // The living rows of AOrder in table order.
  std::vector<TRowView> LivingRows(const TID& AOrder) {
    std::vector<TRowView> rows;
    Living().ForEachRead(Living().OrderRows(AOrder), [&](bool&) {
      rows.push_back({Living().Cur(), Living().LivingKind()->Value(), Living().CustomName()->Value(),
                      Living().LocationID()->Value(), Living().Price()->AsDisplayText(), Living().Times()->Value()});
    });
    return rows;
  }
  // The services of AOrder's rows, in table order.
  TIDs ServiceIDs(const TID& AOrder) {
    TIDs services;
    Services().ForEachRead(Services().OrderRows(AOrder),
                           [&](bool&) { services.push_back(Services().Service()->ID()->Value()); });
    return services;
  }
  // Recalculates AOrder; its new "Price".
  TNullableCurrency Recalculate(const TID& AOrder, bool AKeepCurrentPrices = false) {
    Orders().Locate(AOrder);
    Orders().CurrentUpdateCalc(AKeepCurrentPrices);
    Orders().Locate(AOrder);
    return CurrentCurrency(*Orders().Price());
  }

 private:
  TOrdersTableAccount FOrders;
  std::vector<std::unique_ptr<TNuvraTableReference>> FReferences;
};

}  // namespace nuvra::test
