// TNuvraBookingWebPublic2: the stateless booking chain: the free offers of a stay, a temporary order made
// from the whole choice of one request, its confirmation and a payment, each without a cart.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "cuCurrencyText.h"
#include "cuKnot.h"
#include "cuLocalization.h"
#include "cuLog.h"
#include "cuNumberText.h"
#include "unBookingAvailabilityItems.h"
#include "unBookingCartOrder.h"
#include "unBookingCartParams.h"
#include "unBookingPayment.h"
#include "unNuvraBookingWebPublic2.h"
#include "unQueryEnvironment.h"
#include "unWebParams.h"

namespace nuvra {

namespace {

constexpr TLocalizedText cNegativePlaces = {"The number of places \"%1\" is negative.",
                                            "Число мест \"%1\" отрицательно."};

// "places" as an integer: 1 when absent or not a number; a negative number is refused.
std::int32_t RequestPlaces(const std::string& AValue) {
  int places = 0;
  if (!TryStrToInt(AValue, places)) return 1;
  if (places < 0) RaiseLocalizedText(cNegativePlaces, {AValue});
  return places;
}

// Only an employee's or a partner's session may name the price of a stay; a guest's stay is priced by the
// account's price list.
bool MayNamePrice() {
  const std::string userType = CurrentQueryEnvironment().BrowserUserType;
  return userType == "E" || userType == "P";
}

// The chosen counts as the cart keeps them: a count that is no 32-bit integer chooses nothing.
std::vector<std::int32_t> CartCounts(const std::vector<std::int64_t>& ACounts) {
  std::vector<std::int32_t> counts;
  counts.reserve(ACounts.size());
  for (const std::int64_t count : ACounts)
    counts.push_back(count >= 0 && count <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(count)
                                                                                     : 0);
  return counts;
}

}  // namespace

void TNuvraBookingWebPublic2::GetAccessibleItems2(TKnot& AKnot) {
  for (const std::string_view name : {"date_from", "date_to", "building", "item"})
    WriteLog(std::string(name) + ": " + ParamByName(name));
  TAccessibleItemsRequest request;
  request.Period = {StayDate(ParamByName("date_from")), StayDate(ParamByName("date_to"))};
  request.Buildings = ParamToIDs(ParamByName("building"));
  request.ItemTypes = ParamToIDs(ParamByName("itemtypes"));
  request.Items = ParamToIDs(ParamByName("item"));
  request.IncludeOccupied = WebStrToBool(ParamByName("include_occupied"));
  request.Now = QueryNow();
  nuvra::GetAccessibleItems(request, AKnot);
}

void TNuvraBookingWebPublic2::CreateTemporaryOrder2(TKnot& AKnot) {
  for (const std::string_view name : {"date_from", "date_to", "places", "needprice", "promocode", "notes",
                                      "client_name", "client_phone", "client_email"})
    WriteLog(std::string(name) + ": " + ParamByName(name));
  TCart cart;
  cart.Period = {StayDate(ParamByName("date_from")), StayDate(ParamByName("date_to"))};
  cart.Places = RequestPlaces(ParamByName("places"));
  std::string needPrice;
  if (FindParamByName("needprice", needPrice)) {
    if (MayNamePrice())
      cart.NeedPrice = TextToCurrency(needPrice, TCurrency());
    else
      WriteWarning("NeedPrice.Refused");
  }
  ReadCartContacts(cart);
  std::vector<std::int64_t> counts;
  ExtractCommandLineDynValues("item_", cart.Items, counts);
  cart.ItemCounts = CartCounts(counts);
  ExtractCommandLineDynValues("service_", cart.Services, counts);
  cart.ServiceCounts = CartCounts(counts);
  SetCart(std::move(cart));
  CreateTemporaryOrder(AKnot);
  SaveToKnot(Cart(), *AKnot.AddKnot("Order"), false);
}

void TNuvraBookingWebPublic2::ConfirmOrder2(TKnot& AKnot) {
  const std::string onlineClient = ParamByName("online_client");
  const std::string order = ParamByName("order");
  WriteLog("online_client: " + onlineClient);
  WriteLog("order: " + order);
  ConfirmCartOrder(onlineClient, order);
  AKnot.WriteStr("ReadyText", BookingSetting("ReadyText").value_or(TVariant(std::string())).AsString());
}

void TNuvraBookingWebPublic2::ConfirmOrderPayment2(TKnot&) {
  const std::string order = ParamByName("order");
  const std::string money = ParamByName("money");
  WriteLog("order: " + order);
  WriteLog("money: " + money);
  ConfirmCartOrderPayment(order, PaymentAmount(money));
}

}  // namespace nuvra
