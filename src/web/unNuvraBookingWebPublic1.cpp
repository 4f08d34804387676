#include "unNuvraBookingWebPublic1.h"

#include "cuLog.h"
#include "cuText.h"
#include "unBookingAvailabilityItems.h"
#include "unDateTime.h"

namespace nuvra {

void TNuvraBookingWebPublic1::ExecuteCommand(const std::string& ACommand, TKnot& AKnot,
                                             std::vector<std::string>& AResult) {
  const std::string cartText = ParamByName("cart");
  WriteLog("cart: " + cartText);
  FCart = ReadCart(cartText);
  LogCart(FCart);
  if (SameAsciiText(ACommand, "GetAccessibleItems")) return GetAccessibleItems(AKnot);
  TCustomWebPublicQuery::ExecuteCommand(ACommand, AKnot, AResult);
}

void TNuvraBookingWebPublic1::GetAccessibleItems(TKnot& AKnot) {
  WriteLog("building: " + ParamByName("building"));
  WriteLog("item: " + ParamByName("item"));
  TAccessibleItemsRequest request;
  request.Period = FCart.Period;
  request.Buildings = CommaTextToIDs(ParamByName("building"));
  request.ItemTypes = CommaTextToIDs(ParamByName("itemtypes"));
  request.Items = CommaTextToIDs(ParamByName("item"));
  request.CartItems = FCart.Items;
  request.CartCounts = FCart.ItemCounts;
  request.ExceptOrder = FCart.CreatedOrder;
  request.Now = DateTimeObject() != nullptr ? DateTimeObject()->LocalDateTime() : Now();
  nuvra::GetAccessibleItems(request, AKnot);
}

}  // namespace nuvra
