#include "unBookingPayment.h"

#include <optional>
#include <string>

#include "cuException.h"
#include "cuLog.h"
#include "cuScopeGuard.h"
#include "unCashboxTable.h"
#include "unDomainTableVars.h"
#include "unMoneyTransaction.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableGuards.h"
#include "unOrderLocate.h"
#include "unOrdersTable.h"
#include "unTableTriggers.h"
#include "unTriggerEvents.h"
#include "unWholeTransaction.h"

namespace nuvra {

namespace {

TCustomCashboxTable& Cashbox() {
  if (CashboxTable == nullptr) throw Exception("The cash box table is missing");
  return dynamic_cast<TCustomCashboxTable&>(*CashboxTable);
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
    CallTableTrigger(cOrderCardPaymentEvent, tepkAutomatic, params);
    CallTableTrigger(cOrderPaidSumChangedEvent, tepkAutomatic, params);
    if (Price <= After && Price > Before) CallTableTrigger(cOrderPaidInFullEvent, tepkAutomatic, params);
  }
};

// One payment into an order, with what differs between the guest's confirmation and the bank's report.
struct TOrderPayment {
  TID Order;
  TCurrency Amount;
  bool ConfirmsOrder = false;                    // a temporary order becomes unprocessed
  std::optional<std::string> BankTransactionID;  // the bank's report: a card payment in the cash box
  bool CallsEvents = false;                      // events 411, 403 and 405 after the answer
  TBankPaymentAnswer Answer;                     // empty calls are skipped
};

void CallAnswer(const std::function<void()>& AAnswer) {
  if (AAnswer) AAnswer();
}

// Posts the current order with APayment added to its received sum ABefore (and its state confirmed).
void PostReceivedSum(TOrdersTable& AOrders, const TOrderPayment& APayment, TCurrency ABefore) {
  AOrders.Edit();
  const TScopeFailure cancel([&AOrders] { AOrders.Cancel(); });
  if (APayment.ConfirmsOrder && AOrders.State()->Value() == osTemporary) AOrders.State()->SetValue(osUnprocessed);
  AOrders.PriceReceived()->SetValue(ABefore + APayment.Amount);
  AOrders.Post();
}

void RecordCardPayment(const TOrderPayment& APayment) {
  TMoneyTransaction payment = UserMoneyTransaction(APayment.Amount, cmCard);
  payment.ExternalSystemID = *APayment.BankTransactionID;
  Cashbox().AddOrderPayment(payment, APayment.Order);
}

// Pays APayment into its order, the cash box and the events in one transaction: stored whole or not at all.
// An unknown order is refused before the transaction begins.
void PayIntoOrder(const TOrderPayment& APayment) {
  TOrdersTable& orders = Orders();
  const TNuvraTableReference reference(orders);
  {
    const TNuvraTableReadGuard read(orders);
    LocateOrder(orders, APayment.Order);
  }
  TOrderPaymentEvents events;
  RunInWholeTransaction([&] {
    {
      const TNuvraTableUpdateGuard update(orders, false);
      LocateOrder(orders, APayment.Order);
      events.Before = orders.PriceReceived()->Value();
      PostReceivedSum(orders, APayment, events.Before);
      CallAnswer(APayment.Answer.OrderPosted);
      if (APayment.BankTransactionID) RecordCardPayment(APayment);
      LocateOrder(orders, APayment.Order);
      CallAnswer(APayment.Answer.Order);
      events.TakeOrder(orders);
    }
    if (APayment.CallsEvents) events.Call(orders);
  });
}

}  // namespace

void ConfirmCartOrderPayment(const TID& AOrder, TCurrency AAmount) {
  PayIntoOrder({.Order = AOrder, .Amount = AAmount});
}

bool RecordBankPayment(const TBankPaymentRequest& ARequest, const TBankPaymentAnswer& AAnswer) {
  TOrdersTable& orders = Orders();
  TCustomCashboxTable& cashbox = Cashbox();
  const TNuvraTableReference ordersReference(orders);
  const TNuvraTableReference cashboxReference(cashbox);
  if (!ARequest.BankTransactionID.empty() && !cashbox.FindByExternalSystemID(ARequest.BankTransactionID).empty()) {
    WriteWarning("PaymentDuplicated");
    const TNuvraTableReadGuard read(orders);
    LocateOrder(orders, ARequest.Order);
    CallAnswer(AAnswer.Order);
    return false;
  }
  PayIntoOrder({.Order = ARequest.Order,
                .Amount = ARequest.Amount,
                .ConfirmsOrder = true,
                .BankTransactionID = ARequest.BankTransactionID,
                .CallsEvents = true,
                .Answer = AAnswer});
  return true;
}

}  // namespace nuvra
