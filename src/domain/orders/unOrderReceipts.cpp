// TOrdersTable: the receipts an online payment service prints for an order. Nothing due gives an empty
// receipt, so no line is ever offered at a zero or negative price.

#include "cuLog.h"
#include "unCustomOrderRowsTable.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsText.h"
#include "unOrderCalcTable.h"
#include "unOrdersTable.h"

namespace nuvra {

namespace {

// The receipt object type given to the single booking-service line that
// CurrentGetReceiptForRequiredPrice adds.
constexpr int cServiceObjectType = 4;

}  // namespace

TReceipt TOrdersTable::CurrentGetReceipt(TCurrency APriceReceived) {
  WriteLog("Orders.CurrentGetReceipt " + CurrencyToStr(APriceReceived));
  TOrderCalcTable calc;
  calc.SetPeriod(CurrentPeriod());
  calc.ShowValues(Cur(), GetBindedOrdersForCurrent());
  TReceipt receipt;
  TCurrency discounts;
  // Each calculation row with a sum and a non-zero count (Count, times Times when set) gets a unit
  // price of sum / count rounded to cents. A non-negative price becomes a receipt line; a negative
  // one, such as a discount row, adds its magnitude to discounts. For example, a sum of -150 at
  // count 1 gives a unit price of -150, so discounts becomes 150.
  calc.ForEachRead([&](bool&) {
    const TNullableCurrency summ = calc.CurrentSumm();
    if (!summ) return;
    double count = CurrentFloat(*calc.Count()).value_or(0);
    if (const std::optional<double> times = CurrentFloat(*calc.Times())) count *= *times;
    if (count == 0) return;
    const TCurrency unitPrice = (*summ / count).RoundTo2();
    if (unitPrice >= TCurrency())
      receipt.AddItem(calc.ReceiptObjectType()->Value(), calc.ViewName()->Value(), count, unitPrice);
    else
      discounts -= *summ;
  });
  // For example, lines totalling 1000, discounts of 150 and 200 already received give 650 due. The
  // lines are corrected to that amount only when discounts or a prepayment made it differ from the
  // lines' total.
  const TCurrency due = receipt.Total() - discounts - APriceReceived;
  if (due <= TCurrency()) return {};
  if (discounts > TCurrency() || APriceReceived > TCurrency()) receipt.CorrectToSumm(due);
  return receipt;
}

TReceipt TOrdersTable::CurrentGetReceiptForRequiredPrice(TCurrency ARequiredPrice, TCurrency APriceReceived) {
  WriteLog("Orders.CurrentGetReceiptForRequiredPrice");
  TReceipt receipt;
  // A required price that is not above what was received gives an empty receipt.
  if (ARequiredPrice - APriceReceived <= TCurrency()) return receipt;
  receipt.AddItem(cServiceObjectType, "Услуга бронирования, заказ " + Key()->Value(), 1,
                  ARequiredPrice - APriceReceived);
  return receipt;
}

}  // namespace nuvra
