#pragma once
// The commands a browser may run: a request without the account's API key stands for a guest or a logged-in
// client, so it runs only the booking widget, the logins, registration and codes, and the client's own orders
// and account. Everything else (staff and person commands, payment results) needs the key.

#include <span>
#include <string_view>

namespace nuvra {

// How a browser may use a command.
enum class TBrowserUse {
  buKeyOnly,  // not at all: the command needs the API key
  buRead,     // reads; GET or POST
  buChange,   // changes data; POST only, from an allowed origin
  buLogin,    // a login: POST only, from an allowed origin; a session in its answer becomes the cookie
};

struct TBrowserCommand {
  std::string_view Name;
  TBrowserUse Use;
};

// Every command a browser may run, with its use.
std::span<const TBrowserCommand> BrowserCommands();

// The use a browser may make of ACommand (compared without regard to case); buKeyOnly for any other name.
TBrowserUse BrowserUseOf(std::string_view ACommand);

}  // namespace nuvra
