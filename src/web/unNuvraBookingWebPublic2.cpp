/*
 * Runs the second booking widget's own command table before falling back to the first widget's
 * executor. ExecuteCommand looks the name up in Commands2; a found row first passes a login check
 * when its logins admit anyone, then calls its member function, and a row without one raises
 * cCommandNotAvailable. Names not in the table go to TNuvraBookingWebPublic1, which alone reads
 * the cart, so this table's commands run without it. CommandWrites answers from the same table in
 * the same way.
 */
#include "unNuvraBookingWebPublic2.h"

#include <algorithm>

#include "cuLocalization.h"
#include "cuLog.h"
#include "cuText.h"

namespace nuvra {

namespace {

// Rows with no logins skip CheckLoggedIn altogether.
constexpr TCommandLogins cNoLogin = {};
// Rows with these flags call CheckLoggedIn with the first two set and the third unset.
constexpr TCommandLogins cEP = {true, true, false};
constexpr TCommandEffect cWrites = TCommandEffect::ceWrites;

}  // namespace

const std::vector<TNuvraBookingWebPublic2::TCommand2>& TNuvraBookingWebPublic2::Commands2() {
  using Q = TNuvraBookingWebPublic2;
  // Three rows have no operation yet; asking for them raises cCommandNotAvailable once the login
  // check has passed.
  static const std::vector<TCommand2> commands = {
      {"BookingItemAddFile", cEP, nullptr, "filename,item", "Attaches an uploaded file to a room.", cWrites},
      {"ItemAddFile", cEP, nullptr, "filename,item", "Attaches an uploaded file to a room, as BookingItemAddFile.",
       cWrites},
      {"BookingItemDeleteFile", cEP, nullptr, "filename,item", "Deletes a file attached to a room.", cWrites},
      {"FinishCleaning", cEP, &Q::FinishCleaning, "cleaner,cleaning", "Marks a cleaning done by a maid.", cWrites},
      {"GetAccessibleItems2", cNoLogin, &Q::GetAccessibleItems2,
       "date_from,date_to,building,item,itemtypes,include_occupied", "The offers free for a stay, without a cart."},
      {"GetBookingItem", cEP, &Q::GetBookingItem, "item,<need values>", "One room with the requested values."},
      {"GetBookingItems", cEP, &Q::GetBookingItems, "itemtype,date_from,date_to,filial,<need values>",
       "The rooms of a period, zone and category."},
      {"GetBookingItemTypes", cEP, &Q::GetBookingItemTypes, "date_from,date_to", "The room categories of a period."},
      {"GetCleaning", cEP, &Q::GetCleaning, "skipready,date_from,date_to,cleaner",
       "The cleanings of a period, optionally of one maid and only those not done."},
      {"GetOccupyMatrix", cNoLogin, &Q::GetOccupyMatrix, "date_from,date_to",
       "The nights each room is taken around a period."},
      {"CreateTemporaryOrder2", cNoLogin, &Q::CreateTemporaryOrder2,
       "date_from,date_to,places,needprice,promocode,notes,client_name,client_phone,client_email,promoemployee,"
       "promopartner,promoclient,item_<offer>,service_<service>",
       "Creates a temporary order from the request alone, without a cart.", cWrites},
      {"ConfirmOrder2", cNoLogin, &Q::ConfirmOrder2, "online_client,order", "Confirms a temporary order.", cWrites},
      {"ConfirmOrderPayment2", cNoLogin, &Q::ConfirmOrderPayment2, "order,money", "Adds a payment to an order.",
       cWrites},
      {"OrderSuccessPay", cNoLogin, static_cast<void (Q::*)(TKnot&)>(&Q::OrderSuccessPay),
       "id,bank_transaction_id,summ", "Records a successful online payment of an order.", cWrites},
      {"OrderFailPay", cNoLogin, &Q::OrderFailPay, "id", "Records a failed online payment of an order."},
  };
  return commands;
}

bool TNuvraBookingWebPublic2::CommandWrites(const std::string& ACommand) const {
  const TCommand2* command = FindCommandRow(Commands2(), ACommand);
  return command != nullptr ? CommandRowWrites(*command) : TNuvraBookingWebPublic1::CommandWrites(ACommand);
}

void TNuvraBookingWebPublic2::ExecuteCommand(const std::string& ACommand, TKnot& AKnot,
                                             std::vector<std::string>& AResult) {
  // The own table is searched first, so a name in both tables runs here.
  const TCommand2* command = FindCommandRow(Commands2(), ACommand);
  if (command == nullptr) return TNuvraBookingWebPublic1::ExecuteCommand(ACommand, AKnot, AResult);
  // The login check comes before the null-operation check, so even an unavailable command first
  // requires the login.
  if (command->Logins.Any()) CheckLoggedIn(command->Logins.Employee, command->Logins.Partner, command->Logins.Client);
  if (command->Run == nullptr) RaiseLocalizedText(cCommandNotAvailable, {std::string(command->Name)});
  (this->*command->Run)(AKnot);
}

}  // namespace nuvra
