#pragma once
// The fixture of the orders table tests: a database in a temporary folder whose orders with their rows,
// items, categories, zones, clients and settings are referenced (so loaded) while it lives.

#include <memory>
#include <string_view>
#include <vector>

#include "RoomsAccount.h"
#include "unGeneralValuesTable.h"
#include "unOrdersTable.h"

namespace nuvra::test {

class TOrdersTableAccount {
 public:
  TOrdersTableAccount() {
    for (TNuvraTable* table : {OrdersTable, OrderLivingTable, OrderServicesTable, OrderPromoCodesTable, ClientsTable,
                               GeneralValuesTable, GenTable})
      FReferences.push_back(std::make_unique<TNuvraTableReference>(*table));
  }
  TNuvraDataBase& DataBase() { return FRooms.DataBase(); }
  const std::filesystem::path& Folder() const { return FRooms.Folder(); }
  TOrdersTable& Orders() { return dynamic_cast<TOrdersTable&>(*OrdersTable); }

  // Gen "OrdersDepositMode".
  void SetDepositMode(bool AOn) {
    const TNuvraTableUpdateGuard update(*GenTable, false);
    GenTable->First();
    GenTable->Edit();
    GenTable->FindField("OrdersDepositMode")->SetAsVariant(TVariant(AOn));
    GenTable->Post();
  }
  void SetGeneralValue(std::string_view AKey, std::string_view AValue) {
    dynamic_cast<TGeneralValuesTable&>(*GeneralValuesTable).SetValues(AKey, AValue);
  }

 private:
  TRoomsAccount FRooms;
  std::vector<std::unique_ptr<TNuvraTableReference>> FReferences;
};

}  // namespace nuvra::test
