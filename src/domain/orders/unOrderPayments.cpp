// The payment of an order: its payment state, whether it counts as paid, and the guests' links to the maker's
// web service for cancelling and paying it.

#include <string>
#include <utility>

#include "cuURLEncode.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsText.h"
#include "unOrdersTable.h"

namespace nuvra {

namespace {

constexpr std::string_view cDefaultMakerWebServiceHost = "https://www.nuvraapartments.ru";

// The host is a function-local static, so it exists at its first use. It starts at the default
// host and is replaced only through SetMakerWebServiceHost.
std::string& MakerHost() {
  static std::string host(cDefaultMakerWebServiceHost);
  return host;
}

// Only in these states can a payment below the price count as a pre-payment.
bool PrePaymentState(int AState) { return AState == osBooking || AState == osUnprocessed || AState == osTemporary; }

}  // namespace

// The checks run in order and the first match wins. For example, with price 10000, PrePrice 3000
// and a booking state: 3000 received gives full pre-paid, 2000 gives partial pre-paid, and 4000
// gives partial paid.
TOrderPayState OrderPayState(const TOrderPayment& APayment) {
  const auto& [state, price, received, prePrice] = APayment;
  if (state == osRepair) return opsFullPaid;
  if (price < received) return opsOverPaid;
  if (price == received) return opsFullPaid;
  if (received <= TCurrency()) return opsNotPaid;
  if (!PrePaymentState(state) || prePrice.IsZero()) return opsPartialPaid;
  if (received > prePrice) return opsPartialPaid;
  return received == prePrice ? opsFullPrePaid : opsPartialPrePaid;
}

// Overpayment counts as full only in deposit mode. Below the price, a pre-payment of at least
// PrePrice in a pre-payment state also counts.
bool OrderFullPriceReceived(const TOrderPayment& APayment, bool ADepositMode) {
  const auto& [state, price, received, prePrice] = APayment;
  if (state == osRepair) return true;
  if (received > price) return ADepositMode;
  if (received == price) return true;
  return received > TCurrency() && PrePaymentState(state) && !prePrice.IsZero() && received >= prePrice;
}

const std::string& MakerWebServiceHost() { return MakerHost(); }

// Trailing slashes are stripped, so the path that CurrentLink appends follows the host with no
// extra slash.
void SetMakerWebServiceHost(std::string_view AHost) {
  std::string host(AHost);
  while (!host.empty() && host.back() == '/') host.pop_back();
  MakerHost() = std::move(host);
}

// Host + APath + "?" + AQueryStart + "global_order_id=NuvraApartments:" + account + ":" + the encoded
// identifier, and "&order_key=" + the key when AWithKey.
std::string TCustomOrders2Table::CurrentLink(std::string_view APath, std::string_view AQueryStart, bool AWithKey) {
  // When the database is not a TNuvraDataBase, the account part is empty and the link is still
  // built.
  const auto* dataBase = dynamic_cast<const TNuvraDataBase*>(DataBase());
  const std::string account = dataBase != nullptr ? dataBase->Account() : std::string();
  std::string link = MakerWebServiceHost() + std::string(APath) + "?" + std::string(AQueryStart) +
                     "global_order_id=NuvraApartments:" + account + ":" + URLEncode(Cur());
  if (AWithKey) link += "&order_key=" + URLEncode(Key()->Value());
  return link;
}

}  // namespace nuvra
