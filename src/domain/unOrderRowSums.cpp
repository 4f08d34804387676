// TOrdersTable: the calculated sums of an order's rows over the order and its bound parts, and the fields
// derived from them.

#include "unOrderFields.h"
#include "unOrdersTable.h"

namespace nuvra {

namespace {

// AAmount per day of ADays, rounded to 1/10000; the amount itself for fewer than two days.
TNullableCurrency PerDay(const TNullableCurrency& AAmount, int ADays) {
  if (!AAmount || ADays < 2) return AAmount;
  return *AAmount / ADays;
}

TNullableCurrency Negated(const TNullableCurrency& AAmount) {
  if (!AAmount) return AAmount;
  return -*AAmount;
}

}  // namespace

void TOrdersTable::InitRowSumCalcs() {
  FPriceSubDiscount->InitCalcByEvent({Price(), FPriceDiscount}, [this](TNuvraField& AField) {
    SetNullableCurrency(AField, SumCurrency(NullableValue(*Price()), NullableValue(*FPriceDiscount)));
  });
  FPriceWithoutDeposit->InitCalcByEvent({Price(), FPriceDeposit}, [this](TNuvraField& AField) {
    SetNullableCurrency(AField, SumCurrency(NullableValue(*Price()), Negated(NullableValue(*FPriceDeposit))));
  });
  FPriceLivingPerDay->InitCalcByEvent({FPriceLiving, FDays}, [this](TNuvraField& AField) {
    SetNullableCurrency(AField, PerDay(NullableValue(*FPriceLiving), FDays->Value()));
  });
  FPricePreLivingPerDay->InitCalcByEvent({FPricePreLiving, FDays}, [this](TNuvraField& AField) {
    SetNullableCurrency(AField, PerDay(NullableValue(*FPricePreLiving), FDays->Value()));
  });
}

}  // namespace nuvra
