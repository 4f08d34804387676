// TClientsTable: the money fields of a client, computed on read: the personal balance in the cash box, the
// price and paid sum of the client's orders, what is left to pay, and the day the client's debt arose.

#include <algorithm>
#include <vector>

#include "unCashboxTable.h"
#include "unClientDebtDate.h"
#include "unCustomOrderRowsTable.h"
#include "unDomainTableVars.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableGuards.h"
#include "unOrderFields.h"
#include "unOrdersTable.h"
#include "unPersonTables.h"

namespace nuvra {

namespace {

// A minus B, formed as A plus B negated through SumCurrency.
TNullableCurrency DiffCurrency(const TNullableCurrency& A, const TNullableCurrency& B) {
  return SumCurrency(A, Negated(B));
}

// Null when the global orders table is not a TOrdersTable.
TOrdersTable* Orders() { return dynamic_cast<TOrdersTable*>(OrdersTable); }

// The user may read the orders, so the sums over them are shown.
bool OrdersReadable() {
  TOrdersTable* orders = Orders();
  return orders != nullptr && orders->UserHasReadAccess();
}

}  // namespace

void TClientsTable::AddMoneyFields() {
  FBalance = AddCurrencyField(this, "Balance", "Баланс", cOrderCalculated);
  FBalance->SetMacro("BALANCE");
  FBalance->NeedModule(cClientBalancesModule);
  // Left uncalculated when there is no cash box or the user may not read it; otherwise read from
  // the cash box's balance index.
  FBalance->InitCalcByEvent({}, [this](TNuvraField& AField) {
    auto* cashbox = dynamic_cast<TCustomCashboxTable*>(CashboxTable);
    if (cashbox == nullptr || !cashbox->UserHasReadAccess()) return;
    const TNuvraTableReference reference(*cashbox);
    SetCalculatedCurrency(AField, cashbox->ClientBalance(Cur()));
  });
  FOrdersPrice = AddCurrencyField(this, "OrdersPrice", "Стоимость заказов", cOrderCalculated);
  FOrdersPrice->SetMacro("ORDERSSUMM");
  FOrdersPrice->InitCalcByEvent({}, [this](TNuvraField& AField) {
    if (OrdersReadable()) SetCalculatedCurrency(AField, CurrentOrdersSum(false));
  });
  FOrdersPriceReceived = AddCurrencyField(this, "OrdersPriceReceived", "Оплачено по заказам", cOrderCalculated);
  FOrdersPriceReceived->SetMacro("ORDERSSUMMRECEIVED");
  FOrdersPriceReceived->InitCalcByEvent({}, [this](TNuvraField& AField) {
    if (OrdersReadable()) SetCalculatedCurrency(AField, CurrentOrdersSum(true));
  });
  FOrdersToPay = AddCurrencyField(this, "OrdersToPay", "К оплате по заказам", cOrderCalculated);
  FOrdersToPay->SetMacro("ORDERSSUMMTOPAY");
  // Price minus paid: orders priced 1000 with 600 paid give 400.
  FOrdersToPay->InitCalcByEvent({FOrdersPrice, FOrdersPriceReceived}, [this](TNuvraField& AField) {
    SetCalculatedCurrency(AField, DiffCurrency(CurrentCurrency(*FOrdersPrice), CurrentCurrency(*FOrdersPriceReceived)));
  });
  FBalanceDelta = AddCurrencyField(this, "BalanceDelta", "Состояние расчетов", cOrderCalculated);
  FBalanceDelta->SetMacro("BALANCEDELTA");
  FBalanceDelta->NeedModule(cClientBalancesModule);
  // Balance minus what is left to pay: a balance of 300 against 400 to pay gives -100.
  FBalanceDelta->InitCalcByEvent({FBalance, FOrdersToPay}, [this](TNuvraField& AField) {
    SetCalculatedCurrency(AField, DiffCurrency(CurrentCurrency(*FBalance), CurrentCurrency(*FOrdersToPay)));
  });
  FMinusDate = AddDateField(this, "MinusDate", "Дата образования задолженности", false, cOrderCalculated);
  FMinusDate->SetMacro("MINUSDATE");
  FMinusDate->NeedModule(cClientBalancesModule);
  FMinusDate->InitCalcByEvent({FBalance}, [this](TNuvraField& AField) {
    if (!OrdersReadable()) return;
    const TDateTime day = CurrentMinusDate();
    // ClientMinusDate returns 0 when every day is covered, and then the field stays empty.
    if (day != 0) AField.SetAsVariant(TVariant::FromDateTime(day));
  });
}

template <class TVisit>
void TClientsTable::ForEachOwnOrder(TVisit AVisit) {
  TOrdersTable* orders = Orders();
  const TID client = Cur();
  // Without an orders table or a current client the visitor is never called.
  if (orders == nullptr || client.empty()) return;
  const TNuvraTableReference reference(*orders);
  const TNuvraTableReadGuard read(*orders);
  for (int record = 0; record < orders->RecordCount(); ++record) {
    // The visitor reads the order as the orders table's current record; the loop leaves the
    // current record on the last order it reached.
    orders->SetCurrentRecordIndex(record);
    const TIDs clients = orders->Clients()->Values();
    // Only orders whose first client is this one and that are not bound from another order count,
    // so each split order is visited once, through its head.
    if (clients.empty() || clients.front() != client || !orders->BindFromOrderID()->Value().empty()) continue;
    AVisit(*orders);
  }
}

TNullableCurrency TClientsTable::CurrentOrdersSum(bool AReceived) {
  TNullableCurrency sum;
  ForEachOwnOrder([&](TOrdersTable& AOrders) {
    // The sum starts empty and adds the paid or the full price of each visited order.
    sum = SumCurrency(sum, CurrentCurrency(AReceived ? *AOrders.PriceReceived() : *AOrders.Price()));
  });
  return sum;
}

TDateTime TClientsTable::CurrentMinusDate() {
  std::vector<TClientOrderDebt> debts;
  ForEachOwnOrder([&debts](TOrdersTable& AOrders) {
    TClientOrderDebt debt{AOrders.DateFrom()->Value(), AOrders.DateTo()->Value(), CurrentCurrency(*AOrders.Price()),
                          CurrentCurrency(*AOrders.PriceReceived()), AOrders.Days()->Value()};
    // A split order runs to the departure of its last part.
    const TID first = AOrders.Cur();
    // Locate moves the current record to each part, so the head order is located again after the
    // parts are read.
    for (const TID& part : AOrders.GetCurrentAndBindedOrders())
      if (AOrders.Locate(part)) debt.DateTo = std::max(debt.DateTo, AOrders.DateTo()->Value());
    AOrders.Locate(first);
    debts.push_back(debt);
  });
  // The client's balance is the pool that covers days later overpayments leave unpaid.
  return ClientMinusDate(CurrentCurrency(*FBalance), debts);
}

void TClientsTable::ResetMoneyFields() {
  // Every money field is reset, so each is calculated anew at its next read.
  for (TNuvraField* field : {static_cast<TNuvraField*>(FBalance), static_cast<TNuvraField*>(FOrdersPrice),
                             static_cast<TNuvraField*>(FOrdersPriceReceived), static_cast<TNuvraField*>(FOrdersToPay),
                             static_cast<TNuvraField*>(FBalanceDelta), static_cast<TNuvraField*>(FMinusDate)})
    ResetCalculatedField(*field);
}

}  // namespace nuvra
