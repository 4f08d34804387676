#pragma once
// TNuvraBookingWebPublic1: the executor of the first-generation booking widget; it answers the widget's
// commands from the guest's cart and passes every other command to the public API.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cuCurrency.h"
#include "cuDateTime.h"
#include "unBookingCart.h"
#include "unCustomWebPublicQuery.h"

namespace nuvra {

// Reads the cart of every query, answers the widget's commands and hands the others to the public API's
// command table.
class TNuvraBookingWebPublic1 : public TCustomWebPublicQuery {
 public:
  using TCustomWebPublicQuery::TCustomWebPublicQuery;

  // One command of the widget: its name, the operation that runs it (nullptr while this build does not
  // have it yet), its parameters as a comma list, a line on what it does and whether it may change the account.
  struct TWidgetCommand {
    std::string_view Name;
    void (TNuvraBookingWebPublic1::*Run)(TKnot& AKnot);
    std::string_view Params;
    std::string_view Summary;
    TCommandEffect Effect = TCommandEffect::ceReads;
  };
  // The widget's commands.
  static const std::vector<TWidgetCommand>& WidgetCommands();

 protected:
  void ExecuteCommand(const std::string& ACommand, TKnot& AKnot, std::vector<std::string>& AResult) override;
  bool CommandWrites(const std::string& ACommand) const override;

  // "SetPeriod": the stay of "date_from" and "date_to"; the rest of the choice is cleared.
  void SetPeriod(TKnot& AKnot);
  // "SetItems": the chosen offers from the "Item_" parameters and "selected"; fails when nothing is chosen.
  void SetItems(TKnot& AKnot);
  // "SetCartValues": places, contacts, promo code and agent, notes and the chosen services.
  void SetCartValues(TKnot& AKnot);
  // "CreateTemporaryOrder": makes the cart's temporary order (or rewrites it while it is still temporary).
  void CreateTemporaryOrder(TKnot& AKnot);
  // "ConfirmOrder": confirms the cart's order for the guest of "online_client"; answers "ReadyText" too.
  void ConfirmOrder(TKnot& AKnot);
  // "ConfirmOrderPayment": adds the payment "money" to the received sum of the cart's order (the cash box is
  // left alone).
  void ConfirmOrderPayment(TKnot& AKnot);
  // "GetOrderFinal": the texts of the final page: the guest's e-mail, the business's name and e-mail.
  void GetOrderFinal(TKnot& AKnot);
  // "GetCartFinal": how the cart's order is confirmed or paid, its amounts and the page's texts.
  void GetCartFinal(TKnot& AKnot);
  // "GetAccessibleItems": the free offers for the cart's period.
  void GetAccessibleItems(TKnot& AKnot);
  // "GetCartFields": what the contact form needs, with the services that go with the cart's offers.
  void GetCartFields(TKnot& AKnot);
  // "GetCartInfo": the cart with the details of its offers and services, and the settings' view texts.
  void GetCartInfo(TKnot& AKnot);

  // Prices the cart's choice in a checking run: LivingPrice and TotalPrice, both Null when it has no offers
  // or cannot be priced (a cart edit never fails on its prices).
  static void UpdateCartCalcs(TCart& ACart);
  // Writes a "Service" into AKnot for each booking service actual on AFrom..ATo that goes with one of
  // AItems (or with every offer), with its details, the cart's count, its days and its fixed price, sorted.
  void GetServices(const TIDs& AItems, TKnot& AKnot, TDateTime AFrom, TDateTime ATo) const;

  // The guest's name, phone and e-mail, the promo code and agents, and the notes of the request into ACart.
  void ReadCartContacts(TCart& ACart) const;
  // The moment of the query by the worker's clock.
  static TDateTime QueryNow();
  // A date parameter of the stay: 0 when it is no date, else that day at 12:00.
  static TDateTime StayDate(std::string_view AValue);

  const TCart& Cart() const { return FCart; }
  // Makes ACart the query's cart, for commands that build it from their parameters.
  void SetCart(TCart ACart) { FCart = std::move(ACart); }

 private:
  // Drops the cart's order when the cart names it with a key other than the order's: a forged or stale
  // cart never confirms, pays for, rewrites or exempts an order it was not given.
  void ForgetForeignOrder();
  // When the orders table holds the cart's created order: its receipts for the prepayment APrePrice and for
  // the whole price, nothing received yet, as texts and sub-knots, and the cart's contacts.
  void WriteCartOrderReceipts(TCurrency APrePrice, TKnot& AKnot) const;
  // For every record of ATable, in table order, whose parameter APrefix + identifier chooses it: the
  // identifier and its count.
  void ReadChosenRecords(TNuvraTable& ATable, std::string_view APrefix, TIDs& AIDs,
                         std::vector<std::int32_t>& ACounts) const;

  TCart FCart;
};

}  // namespace nuvra
