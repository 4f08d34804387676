#pragma once
// The fixture of the cash-box tests: the orders account with the cash box referenced (so loaded), and the
// writing of payments at chosen moments.

#include <memory>
#include <string_view>

#include "OrdersTableAccount.h"
#include "unCashboxTable.h"

namespace nuvra::test {

class TCashboxAccount {
 public:
  TCashboxAccount() : FReference(std::make_unique<TNuvraTableReference>(*CashboxTable)) {}
  TNuvraDataBase& DataBase() { return FOrders.DataBase(); }
  const std::filesystem::path& Folder() const { return FOrders.Folder(); }
  TOrdersTable& Orders() { return FOrders.Orders(); }
  TCashboxTable& Cashbox() { return dynamic_cast<TCashboxTable&>(*CashboxTable); }

  // A transaction of AMoney made at local moment ADateTime.
  static TMoneyTransaction Payment(std::string_view AMoney, TDateTime ADateTime, int ACashMode = cmCash) {
    TMoneyTransaction transaction;
    transaction.DateTime = ADateTime;
    transaction.Money = StrToCurrency(AMoney);
    transaction.CashMode = ACashMode;
    return transaction;
  }

 private:
  TOrdersTableAccount FOrders;
  std::unique_ptr<TNuvraTableReference> FReference;
};

}  // namespace nuvra::test
