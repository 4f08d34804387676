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
  // build does not have it yet), its parameters as a comma list and a line on what it does.
  struct TCommand2 {
    std::string_view Name;
    TCommandLogins Logins;
    void (TNuvraBookingWebPublic2::*Run)(TKnot& AKnot);
    std::string_view Params;
    std::string_view Summary;
  };
  // The command table, in the order names are compared.
  static const std::vector<TCommand2>& Commands2();

 protected:
  void ExecuteCommand(const std::string& ACommand, TKnot& AKnot, std::vector<std::string>& AResult) override;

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
};

}  // namespace nuvra
