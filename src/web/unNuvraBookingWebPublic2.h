#pragma once
// TNuvraBookingWebPublic2: the executor the worker runs: the second-generation booking widget's stateless
// commands, the staff pages' commands about rooms, cleaning and occupancy, and the payment results; every
// other command goes to the first-generation widget.

#include <string>
#include <string_view>
#include <vector>

#include "unNuvraBookingWebPublic1.h"

namespace nuvra {

// Answers its own command table first (without a cart), then hands every other name to the first-generation
// widget. It keeps no state between queries.
class TNuvraBookingWebPublic2 : public TNuvraBookingWebPublic1 {
 public:
  using TNuvraBookingWebPublic1::TNuvraBookingWebPublic1;

  // One command of the table: its name, the logins it admits, the operation that runs it (nullptr while this
  // build does not have it yet), its parameters as a comma list, a line on what it does and whether it may change the
  // account.
  struct TCommand2 {
    std::string_view Name;
    TCommandLogins Logins;
    void (TNuvraBookingWebPublic2::*Run)(TKnot& AKnot);
    std::string_view Params;
    std::string_view Summary;
    TCommandEffect Effect = TCommandEffect::ceReads;
  };
  // The command table, in the order names are compared.
  static const std::vector<TCommand2>& Commands2();

 protected:
  void ExecuteCommand(const std::string& ACommand, TKnot& AKnot, std::vector<std::string>& AResult) override;
  bool CommandWrites(const std::string& ACommand) const override;

  // --- staff pages: items and categories (unBookingWebPublic2Items.cpp), cleaning
  // (unBookingWebPublic2Cleaning.cpp), the occupancy matrix (unBookingWebPublic2Matrix.cpp) ---
  // "GetBookingItem": the item "item" with the request's need values.
  void GetBookingItem(TKnot& AKnot);
  // "GetBookingItems": the readable items of a period, zone and category, not hidden from the matrix, in
  // natural order.
  void GetBookingItems(TKnot& AKnot);
  // "GetBookingItemTypes": the readable categories of a period in natural order of their names.
  void GetBookingItemTypes(TKnot& AKnot);
  // "GetCleaning": the readable cleanings of a period, optionally only those of one maid and those not done.
  void GetCleaning(TKnot& AKnot);
  // "FinishCleaning": the cleaning "cleaning" done by "cleaner".
  void FinishCleaning(TKnot& AKnot);
  // "GetOccupyMatrix": the nights each room offered alone is taken around a period.
  void GetOccupyMatrix(TKnot& AKnot);
  // Write the current record of the items, categories and cleaning tables into AKnot.
  static void WriteBookingItem(const TNeedValues& ANeedValues, TKnot& AKnot);
  static void WriteBookingItemType(TKnot& AKnot);
  static void WriteCleaning(TKnot& AKnot);

  // --- the stateless booking chain (unBookingWebPublic2Orders.cpp) ---
  // "GetAccessibleItems2": the offers for the stay of "date_from" and "date_to", occupied ones too when
  // "include_occupied" says so.
  void GetAccessibleItems2(TKnot& AKnot);
  // "CreateTemporaryOrder2": a new temporary order from the whole choice of the request; the order's cart
  // keys under "Order".
  void CreateTemporaryOrder2(TKnot& AKnot);
  // "ConfirmOrder2": confirms order "order" for the guest of "online_client"; answers "ReadyText".
  void ConfirmOrder2(TKnot& AKnot);
  // "ConfirmOrderPayment2": adds the payment "money" to the received sum of order "order" (the cash box is
  // left alone).
  void ConfirmOrderPayment2(TKnot& AKnot);

  // --- the order as this widget writes it (unBookingWebPublic2OrderKnot.cpp) ---
  // The inherited values, then the order's dates, items, clients, services and living rows.
  void FillCurrentOrder(bool AWithID, const TNeedValues& ANeedValues, TKnot& AKnot,
                        std::string_view ASortMode) override;
  // The booking settings' links with the current order's macros replaced.
  TOrderLinks GetCurrentOrderLinks() override;
  // The web address AText with the macros of the current order replaced, each value URL-encoded; a text
  // without "{" comes back unchanged.
  std::string ReplaceMacrosByCurrentOrderInText(std::string_view AText);

  // --- payment results (unBookingWebPublic2Payments.cpp) ---
  // "OrderSuccessPay": the bank's report of a payment "summ" with its "bank_transaction_id" for order "id",
  // recorded by RecordBankPayment; the order and "SuccessPayLink" into AKnot, or, for a report the cash box
  // already holds, the order as it is.
  void OrderSuccessPay(TKnot& AKnot);
  // "OrderFailPay": the fail link of order "id".
  void OrderFailPay(TKnot& AKnot);
};

}  // namespace nuvra
