#include "unNuvraBookingWebPublic2.h"

#include <algorithm>

#include "cuLog.h"
#include "cuText.h"

namespace nuvra {

namespace {

constexpr TCommandLogins cNoLogin = {};
constexpr TCommandLogins cEP = {true, true, false};

}  // namespace

const std::vector<TNuvraBookingWebPublic2::TCommand2>& TNuvraBookingWebPublic2::Commands2() {
  using Q = TNuvraBookingWebPublic2;
  static const std::vector<TCommand2> commands = {
      {"BookingItemAddFile", cEP, nullptr},
      {"ItemAddFile", cEP, nullptr},
      {"BookingItemDeleteFile", cEP, nullptr},
      {"FinishCleaning", cEP, &Q::FinishCleaning},
      {"GetAccessibleItems2", cNoLogin, &Q::GetAccessibleItems2},
      {"GetBookingItem", cEP, &Q::GetBookingItem},
      {"GetBookingItems", cEP, &Q::GetBookingItems},
      {"GetBookingItemTypes", cEP, &Q::GetBookingItemTypes},
      {"GetCleaning", cEP, &Q::GetCleaning},
      {"GetOccupyMatrix", cNoLogin, &Q::GetOccupyMatrix},
      {"CreateTemporaryOrder2", cNoLogin, &Q::CreateTemporaryOrder2},
      {"ConfirmOrder2", cNoLogin, &Q::ConfirmOrder2},
      {"ConfirmOrderPayment2", cNoLogin, &Q::ConfirmOrderPayment2},
      {"OrderSuccessPay", cNoLogin, static_cast<void (Q::*)(TKnot&)>(&Q::OrderSuccessPay)},
      {"OrderFailPay", cNoLogin, &Q::OrderFailPay},
  };
  return commands;
}

void TNuvraBookingWebPublic2::ExecuteCommand(const std::string& ACommand, TKnot& AKnot,
                                             std::vector<std::string>& AResult) {
  const std::vector<TCommand2>& commands = Commands2();
  const auto command =
      std::ranges::find_if(commands, [&ACommand](const TCommand2& AEntry) { return SameAsciiText(AEntry.Name, ACommand); });
  if (command == commands.end()) return TNuvraBookingWebPublic1::ExecuteCommand(ACommand, AKnot, AResult);
  if (command->Logins.Any()) CheckLoggedIn(command->Logins.Employee, command->Logins.Partner, command->Logins.Client);
  if (command->Run == nullptr) RaiseLocalizedText(cWidgetCommandNotAvailableYet, {std::string(command->Name)});
  (this->*command->Run)(AKnot);
}

}  // namespace nuvra
