#pragma once
// TNuvraBookingWebPublic1: the executor of the first-generation booking widget; it answers the widget's
// commands from the guest's cart and passes every other command to the public API.

#include <string>
#include <vector>

#include "unBookingCart.h"
#include "unCustomWebPublicQuery.h"

namespace nuvra {

// Reads the cart of every query, answers the widget's commands and hands the others to the public API's
// command table.
class TNuvraBookingWebPublic1 : public TCustomWebPublicQuery {
 public:
  using TCustomWebPublicQuery::TCustomWebPublicQuery;

 protected:
  void ExecuteCommand(const std::string& ACommand, TKnot& AKnot, std::vector<std::string>& AResult) override;

  // "GetAccessibleItems": the free offers for the cart's period.
  void GetAccessibleItems(TKnot& AKnot);

  const TCart& Cart() const { return FCart; }

 private:
  TCart FCart;
};

}  // namespace nuvra
