// TCustomOrders2Table: the order's payments as the cash box holds them, over the order and its bound parts:
// the latest payment and the sums by payment kind.

#include <cmath>

#include "unCashboxTable.h"
#include "unCompoundFieldFactories.h"
#include "unCustomOrderRowsTable.h"
#include "unDateTimeGroup.h"
#include "unDomainTableVars.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableGuards.h"
#include "unOrderFields.h"
#include "unOrdersTable.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {

TCustomCashboxTable* Cashbox() { return dynamic_cast<TCustomCashboxTable*>(CashboxTable); }

// Runs AFill on the cash box made current at the latest payment of AOrders; nothing without one.
template <class TFill>
void WithLastPayment(const TIDs& AOrders, TFill AFill) {
  TCustomCashboxTable* cashbox = Cashbox();
  if (cashbox == nullptr) return;
  const TNuvraTableReference reference(*cashbox);
  const TNuvraTableReadGuard read(*cashbox);
  if (cashbox->LocateLastPayByOrder(AOrders)) AFill(*cashbox);
}

}  // namespace

void TCustomOrders2Table::AddCashboxFields() {
  const auto add = [this](TNuvraField* AField, TNuvraFieldCalcEvent ACalc) {
    AField->NeedModule(cCashboxModule);
    AField->InitCalcByEvent({}, std::move(ACalc));
    FCashboxFields.push_back(AField);
  };
  add(AddCurrencyField(this, "LastPaySumm", "Сумма последней оплаты", cOrderCalculated), [this](TNuvraField& AField) {
    WithLastPayment(GetCurrentAndBindedOrders(), [&AField](TCustomCashboxTable& ACashbox) {
      SetCalculatedCurrency(AField, CurrentCurrency(*ACashbox.Money()));
    });
  });
  add(AddIntegerField(this, "LastPayCashMode", "Способ последней оплаты", cOrderCalculated),
      [this](TNuvraField& AField) {
        WithLastPayment(GetCurrentAndBindedOrders(), [&AField](TCustomCashboxTable& ACashbox) {
          AField.SetAsVariant(ACashbox.CashMode()->GetAsVariant());
        });
      });
  add(AddStringField(this, "LastPayInvoice", "Счет последней оплаты", cOrderCalculated), [this](TNuvraField& AField) {
    WithLastPayment(GetCurrentAndBindedOrders(), [&AField](TCustomCashboxTable& ACashbox) {
      AField.SetAsVariant(TVariant(ACashbox.Invoice()->ID()->Value()));
    });
  });
  add(AddStringField(this, "LastPayBalanceClient", "Баланс клиента последней оплаты", cOrderCalculated),
      [this](TNuvraField& AField) {
        WithLastPayment(GetCurrentAndBindedOrders(), [&AField](TCustomCashboxTable& ACashbox) {
          AField.SetAsVariant(TVariant(ACashbox.Client()->ID()->Value()));
        });
      });
  TNuvraDateTimeFields* lastPay =
      AddDateTimeFields(this, "LastPay", "Дата последней оплаты", "Время последней оплаты", cOrderCalculated);
  add(lastPay->Date(), [this](TNuvraField& AField) {
    WithLastPayment(GetCurrentAndBindedOrders(), [&AField](TCustomCashboxTable& ACashbox) {
      AField.SetAsVariant(TVariant::FromDateTime(std::floor(ACashbox.CreateDateTime()->ValueLocal())));
    });
  });
  add(lastPay->Time(), [this](TNuvraField& AField) {
    WithLastPayment(GetCurrentAndBindedOrders(), [&AField](TCustomCashboxTable& ACashbox) {
      const TDateTime local = ACashbox.CreateDateTime()->ValueLocal();
      AField.SetAsVariant(TVariant::FromDateTime(local - std::floor(local)));
    });
  });
  AddCashboxSum("CashboxPayments", "Оплаты по кассе", &TOrderCashboxPayments::All);
  AddCashboxSum("CashboxPaymentsCash", "Оплаты наличными", &TOrderCashboxPayments::Cash);
  AddCashboxSum("CashboxPaymentsCard", "Оплаты картой", &TOrderCashboxPayments::Card);
  AddCashboxSum("CashboxPaymentsInvoice", "Оплаты по счету", &TOrderCashboxPayments::Transfer);
  AddCashboxSum("CashboxPaymentsBalance", "Оплаты с баланса", &TOrderCashboxPayments::Balance);
  AddCashboxSum("CashboxPaymentsLoyaltyCardScores", "Оплаты баллами карты лояльности",
                &TOrderCashboxPayments::LoyaltyScores);
}

void TCustomOrders2Table::AddCashboxSum(std::string_view AName, std::string_view ACaption,
                                        TNullableCurrency TOrderCashboxPayments::*ASum) {
  TNuvraCurrencyField* field = AddCurrencyField(this, AName, ACaption, cOrderCalculated);
  field->NeedModule(cCashboxModule);
  field->InitCalcByEvent({}, [this, ASum](TNuvraField& AField) {
    TCustomCashboxTable* cashbox = Cashbox();
    if (cashbox == nullptr) return;
    const TNuvraTableReference reference(*cashbox);
    const TNuvraTableReadGuard read(*cashbox);
    SetCalculatedCurrency(AField, cashbox->OrderPayments(GetCurrentAndBindedOrders()).*ASum);
  });
  FCashboxFields.push_back(field);
}

void TCustomOrders2Table::ResetCashboxFields() {
  for (TNuvraField* field : FCashboxFields) ResetCalculatedField(*field);
}

}  // namespace nuvra
