#pragma once
// The account of the payment-result tests: the temporary order "O1" (price 3000, nothing received, client C1,
// an agent employee, partner and client) and the booking settings' success link, written by the account
// tool's own units; and what the account folder then holds for O1, read as a fresh worker reads it.

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "AccountDescription.h"
#include "AccountWriter.h"
#include "cuCurrency.h"
#include "unCashboxTable.h"
#include "unDomainTableVars.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOrdersTable.h"
#include "unTableVarLookupField.h"

namespace nuvra::test {

// Writes the account into AFolder (missing or empty).
inline void WriteOrderPaymentAccount(const std::string& AFolder) {
  const nlohmann::json description = nlohmann::json::parse(R"({
    "dataBaseID": "OrderPaymentTestBase001",
    "generalValues": {"1007": "1,6,128,1073741824,16777216"},
    "tables": [
      {"name": "WebBooking", "records": [
        {"ID": "ACACAC12ACACAC34ACACAC56ACACAC78", "SuccessPayLink": "https://shop.example/paid?order={ID}"}]},
      {"name": "Rooms", "records": [{"ID": "R1", "Name": "Номер 1"}]},
      {"name": "Clients", "records": [{"ID": "C1", "Name": "Иванов Иван"}, {"ID": "C2", "Name": "Агент Анна"}]},
      {"name": "Orders", "records": [
        {"ID": "O1", "Key": "000401", "State": 6, "DateFrom": "2031-06-11", "DateTo": "2031-06-13", "RoomID": ["R1"],
         "Clients": ["C1"], "Price": "3000", "PromoEmployeeID": "E1", "PartnerID": "P1", "PromoClientID": "C2"}]}
    ]})");
  WriteAccount(ParseAccountDescription(description), AFolder);
}

// What the account folder holds for order O1: its state, its received sum and the bank identifiers of its
// cash-box payments with their sum.
struct TOrderPaymentState {
  int State = 0;
  TCurrency Received;
  TCurrency Paid;
  int Payments = 0;
  std::multiset<std::string> BankTransactionIDs;

  // Reads the folder AFolder as a fresh worker loads it.
  static TOrderPaymentState Read(const std::string& AFolder) {
    TNuvraDataBase dataBase(AFolder + "/");
    TOrderPaymentState result;
    auto& orders = dynamic_cast<TOrdersTable&>(*OrdersTable);
    auto& cashbox = dynamic_cast<TCustomCashboxTable&>(*CashboxTable);
    const TNuvraTableReference ordersReference(orders);
    const TNuvraTableReference cashboxReference(cashbox);
    {
      const TNuvraTableReadGuard read(orders);
      if (!orders.Locate("O1")) throw std::runtime_error("order O1 is missing");
      result.State = orders.State()->Value();
      result.Received = orders.PriceReceived()->Value();
    }
    cashbox.ForEachRead([&](bool&) {
      if (cashbox.Order()->ID()->Value() != "O1") return;
      ++result.Payments;
      result.Paid = result.Paid + cashbox.Money()->Value();
      result.BankTransactionIDs.insert(cashbox.ExternalSystemID()->Value());
    });
    return result;
  }
};

}  // namespace nuvra::test
