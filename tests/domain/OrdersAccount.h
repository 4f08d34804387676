#pragma once
// The fixture of the order rows tests: a database in a temporary folder whose orders, their sub-tables and
// the services are referenced (so loaded) while it lives, and the money values the tests write and expect.

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "TempFolder.h"
#include "cuCurrency.h"
#include "cuVariant.h"
#include "unDomainTableVars.h"
#include "unNuvraDataBase.h"
#include "unNuvraTableGuards.h"

namespace nuvra::test {

// A currency value from its stored form ("10.5"), exactly.
inline TVariant Money(std::string_view AText) { return TVariant::FromCurrency(StrToCurrency(AText)); }
inline TNullableCurrency Amount(std::string_view AText) { return StrToCurrency(AText); }

class TOrdersAccount {
 public:
  TOrdersAccount() : FDataBase(FFolder.Path().string() + "/") {
    for (TNuvraTable* table :
         {OrdersTable, OrderLivingTable, OrderServicesTable, OrderPromoCodesTable, ServicesTable, PromoCodesTable})
      FReferences.push_back(std::make_unique<TNuvraTableReference>(*table));
  }
  TNuvraDataBase& DataBase() { return FDataBase; }

 private:
  TTempFolder FFolder;
  TNuvraDataBase FDataBase;
  std::vector<std::unique_ptr<TNuvraTableReference>> FReferences;
};

}  // namespace nuvra::test
