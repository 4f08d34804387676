#pragma once
// The fixture of the orders table tests: a database in a temporary folder whose orders, items, categories,
// zones, clients and general values are referenced (so loaded) while it lives.

#include <memory>
#include <vector>

#include "RoomsAccount.h"
#include "unOrdersTable.h"

namespace nuvra::test {

class TOrdersTableAccount {
 public:
  TOrdersTableAccount() {
    for (TNuvraTable* table : {OrdersTable, ClientsTable, GeneralValuesTable, GenTable})
      FReferences.push_back(std::make_unique<TNuvraTableReference>(*table));
  }
  TNuvraDataBase& DataBase() { return FRooms.DataBase(); }
  const std::filesystem::path& Folder() const { return FRooms.Folder(); }
  TOrdersTable& Orders() { return dynamic_cast<TOrdersTable&>(*OrdersTable); }

 private:
  TRoomsAccount FRooms;
  std::vector<std::unique_ptr<TNuvraTableReference>> FReferences;
};

}  // namespace nuvra::test
