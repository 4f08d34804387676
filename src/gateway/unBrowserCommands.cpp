#include "unBrowserCommands.h"

#include <array>

#include "cuText.h"

namespace nuvra {

namespace {

using enum TBrowserUse;

constexpr std::array<TBrowserCommand, 32> cBrowserCommands = {{
    // The booking widget, second and first generation: offers, carts, the temporary order, its confirmation.
    {"GetAccessibleItems2", buRead},
    {"CreateTemporaryOrder2", buChange},
    {"ConfirmOrder2", buChange},
    {"GetAccessibleItems", buRead},
    {"SetPeriod", buRead},
    {"SetItems", buRead},
    {"SetCartValues", buRead},
    {"GetCartInfo", buRead},
    {"GetCartFields", buRead},
    {"GetCartFinal", buRead},
    {"GetOrderFinal", buRead},
    {"CreateTemporaryOrder", buChange},
    {"ConfirmOrder", buChange},
    {"GetDataBaseEnabledModules", buRead},
    // A guest's own order by the key the guest was given.
    {"GetOrderByKey", buRead},
    {"ViewOrderByKey", buRead},
    {"RequestPhoneCallback", buChange},
    // Logins, registration, passwords and confirmation codes.
    {"Login", buLogin},
    {"LoginClient", buLogin},
    {"RegisterClient", buLogin},
    {"RestorePassword", buChange},
    {"GenerateEmailConfirmCode", buChange},
    {"GeneratePhoneConfirmCode", buChange},
    {"CheckEmailConfirmCode", buChange},
    {"CheckPhoneConfirmCode", buChange},
    // The logged-in client's own orders and account (the worker checks that they are the client's).
    {"GetOrders", buRead},
    {"GetOnlineAccount", buRead},
    {"GetAccountInfo", buRead},
    {"EditOnlineAccount", buChange},
    {"UpdateAccountInfo", buChange},
    {"ChangeLogin", buChange},
    {"ChangePassword", buChange},
}};

}  // namespace

std::span<const TBrowserCommand> BrowserCommands() { return cBrowserCommands; }

TBrowserUse BrowserUseOf(std::string_view ACommand) {
  for (const TBrowserCommand& command : cBrowserCommands)
    if (SameAsciiText(command.Name, ACommand)) return command.Use;
  return buKeyOnly;
}

}  // namespace nuvra
