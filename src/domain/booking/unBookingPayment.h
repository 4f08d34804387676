#pragma once
// The guest's payments for an order: the amount paid into the order's received sum in one transaction, and
// the bank's own report of a payment, which the cash box records too and the automation is told of.

#include <functional>
#include <string>

#include "cuCurrency.h"
#include "cuID.h"

namespace nuvra {

// Adds the payment AAmount (above zero) to the "PriceReceived" of order AOrder and to nothing else: the cash
// box records only the bank's own report of a payment (RecordBankPayment), so a payment is never counted twice
// there. An unknown order gives "Заказ %s не найден в базе данных" before anything changes.
void ConfirmCartOrderPayment(const TID& AOrder, TCurrency AAmount);

// The bank's report of a payment for an order, as the executor read it.
struct TBankPaymentRequest {
  TID Order;
  std::string BankTransactionID;  // the bank's number of the payment; empty when the report has none
  TCurrency Amount;               // above zero
};

// What the executor answers from inside the payment's transaction, each call with the order current.
struct TBankPaymentAnswer {
  // Right after the order's state and received sum are posted, before the cash box records the payment.
  std::function<void()> OrderPosted;
  // Once the whole payment is recorded, before the events run; for a repeated report, the order as it is.
  std::function<void()> Order;
};

// Records the bank's report ARequest in one transaction: a temporary order becomes unprocessed, the amount is
// added to its received sum and recorded in the cash box as a card payment under the bank's number; then
// events 411, 403 and, when the received sum now reaches the price for the first time, 405. When anything
// fails, nothing of it is stored. A report whose number the cash box already holds changes nothing: false.
bool RecordBankPayment(const TBankPaymentRequest& ARequest, const TBankPaymentAnswer& AAnswer);

}  // namespace nuvra
