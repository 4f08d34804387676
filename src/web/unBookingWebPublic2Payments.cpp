// TNuvraBookingWebPublic2: what the online payment service reports back: a payment received for an order
// (its received sum and the cash box's card payment stored together, reported to the automation) or a
// payment that failed.

#include <optional>
#include <string>
#include <string_view>

#include "cuCurrency.h"
#include "cuException.h"
#include "cuKnot.h"
#include "cuLocalization.h"
#include "cuLog.h"
#include "cuScopeGuard.h"
#include "unBookingCartOrder.h"
#include "unCashboxTable.h"
#include "unDomainTableVars.h"
#include "unMoneyTransaction.h"
#include "unNeedValues.h"
#include "unNuvraBookingWebPublic2.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableGuards.h"
#include "unOrderLocate.h"
#include "unOrdersTable.h"
#include "unTableTriggers.h"
#include "unWholeTransaction.h"

namespace nuvra {

namespace {

constexpr int cCardPaymentEvent = 411;      // "Получена оплата по банковской карте"
constexpr int cPaidSummChangedEvent = 403;  // "Изменена оплаченная сумма в заказе"
constexpr int cPaidInFullEvent = 405;       // "Заказ полностью оплачен"

TCustomCashboxTable& Cashbox() {
  if (CashboxTable == nullptr) throw Exception("The cash box table is missing");
  return dynamic_cast<TCustomCashboxTable&>(*CashboxTable);
}

// AText read as a knot reads a float (the last "," taken for "."), rounded to ten-thousandths from its decimal
// digits; empty when it does not read as an amount.
std::optional<TCurrency> KnotFloatAmount(std::string_view AText) {
  std::string text(AText);
  if (const std::size_t comma = text.rfind(','); comma != std::string::npos) text[comma] = '.';
  TCurrency amount;
  if (text.empty() || !TryStrToCurrency(text, amount)) return std::nullopt;
  return amount;
}

// What the automation is told of a payment for an order: the order, its clients and agents, and its received
// sum before and after the payment against its price.
struct TOrderPaymentEvents {
  TID Order;
  TIDs Clients;
  TID PromoEmployee;
  TID PromoPartner;
  TID PromoClient;
  TCurrency Before;
  TCurrency After;
  TCurrency Price;

  // The current order's side after the payment was posted.
  void TakeOrder(TOrdersTable& AOrders) {
    Order = AOrders.Cur();
    Clients = AOrders.Clients()->Values();
    PromoEmployee = AOrders.PromoEmployeeID()->Value();
    PromoPartner = AOrders.PromoPartnerID()->Value();
    PromoClient = AOrders.PromoClientID()->Value();
    After = AOrders.PriceReceived()->Value();
    Price = AOrders.Price()->Value();
  }

  // Events 411 and 403, and 405 when this payment made the received sum reach the price.
  void Call(TOrdersTable& AOrders) const {
    TTriggerEventParams params;
    params.SetSource(&AOrders, Order);
    params.SetPersons(ClientsTable, Clients);
    params.SetPromouters(PromoEmployee, PromoPartner, PromoClient);
    CallTableTrigger(cCardPaymentEvent, tepkAutomatic, params);
    CallTableTrigger(cPaidSummChangedEvent, tepkAutomatic, params);
    if (Price <= After && Price > Before) CallTableTrigger(cPaidInFullEvent, tepkAutomatic, params);
  }
};

}  // namespace

void TNuvraBookingWebPublic2::OrderSuccessPay(TKnot& AKnot) {
  const std::string order = ParamByName("id");
  const std::string bankTransactionID = ParamByName("bank_transaction_id");
  const std::string summ = ParamByName("summ");
  WriteLog("id: " + order);
  WriteLog("bank_transaction_id: " + bankTransactionID);
  WriteLog("summ: " + summ);
  const std::optional<TCurrency> amount = KnotFloatAmount(summ);
  if (!amount || *amount <= TCurrency()) RaiseLocalizedText(cBadPaymentAmount, {summ});
  OrderSuccessPay(order, bankTransactionID, AKnot, *amount);
}

void TNuvraBookingWebPublic2::OrderSuccessPay(const TID& AOrder, const std::string& ABankTransactionID, TKnot& AKnot,
                                              TCurrency ASumm) {
  TOrdersTable& orders = Orders();
  TCustomCashboxTable& cashbox = Cashbox();
  const TNuvraTableReference ordersReference(orders);
  const TNuvraTableReference cashboxReference(cashbox);
  const TNeedValues needValues = TNeedValues::CreateFromCommandLine(*this, "");
  const bool duplicated = !ABankTransactionID.empty() && !cashbox.FindByExternalSystemID(ABankTransactionID).empty();
  if (duplicated) WriteWarning("PaymentDuplicated");
  {
    const TNuvraTableReadGuard read(orders);
    LocateOrder(orders, AOrder);
    if (duplicated) return FillCurrentOrder(true, needValues, AKnot, "");
  }
  TOrderLinks links;
  TOrderPaymentEvents events;
  RunInWholeTransaction([&] {
    {
      const TNuvraTableUpdateGuard update(orders, false);
      LocateOrder(orders, AOrder);
      events.Before = orders.PriceReceived()->Value();
      orders.Edit();
      {
        const TScopeFailure cancel([&orders] { orders.Cancel(); });
        if (orders.State()->Value() == osTemporary) orders.State()->SetValue(osUnprocessed);
        orders.PriceReceived()->SetValue(events.Before + ASumm);
        orders.Post();
      }
      links = GetCurrentOrderLinks();
      TMoneyTransaction payment = UserMoneyTransaction(ASumm, cmCard);
      payment.ExternalSystemID = ABankTransactionID;
      cashbox.AddOrderPayment(payment, AOrder);
      LocateOrder(orders, AOrder);
      FillCurrentOrder(true, needValues, AKnot, "");
      events.TakeOrder(orders);
    }
    events.Call(orders);
  });
  AKnot.WriteStr("SuccessPayLink", links.SuccessPay);
}

void TNuvraBookingWebPublic2::OrderFailPay(TKnot& AKnot) {
  const std::string order = ParamByName("id");
  WriteLog("id: " + order);
  TOrdersTable& orders = Orders();
  const TNuvraTableReference reference(orders);
  const TNuvraTableReadGuard read(orders);
  LocateOrder(orders, order);
  AKnot.WriteStr("FailPayLink", GetCurrentOrderLinks().FailPay);
}

}  // namespace nuvra
