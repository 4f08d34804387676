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

  // One command of the table: its name, the logins it admits, and the operation that runs it (nullptr while
  // this build does not have it yet).
  struct TCommand2 {
    std::string_view Name;
    TCommandLogins Logins;
    void (TNuvraBookingWebPublic2::*Run)(TKnot& AKnot);
  };
  // The command table, in the order names are compared.
  static const std::vector<TCommand2>& Commands2();

 protected:
  void ExecuteCommand(const std::string& ACommand, TKnot& AKnot, std::vector<std::string>& AResult) override;
};

}  // namespace nuvra
