/*
 * Builds the common fields of an order's job rows and computes each row's money. The constructor
 * adds the order lookup, the calculated full name, measure, count, times and price with their
 * automatic flags, then the money fields, and keys the rows by the order lookup's ID. Calculated
 * amounts are neither stored nor editable and are recomputed when the stored fields they name
 * change. The Current methods chain: the sum before discount feeds the discount, both feed the
 * sum, and the sum feeds the price after discount. CalcSumm and CalcDiscountSumm add these up over
 * an order's rows.
 */
#include "unCustomJobsTable.h"

#include "unDomainTableVars.h"
#include "unFieldCalc.h"
#include "unNuvraFieldFactories.h"
#include "unOrderRowMoney.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {
using enum TNuvraFieldOption;
const TNuvraFieldOptions cCalculated = {foNoStore, foReadOnly};
}  // namespace

TCustomJobsTable::TCustomJobsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                   std::string_view ATableName, TNuvraTableOptions AOptions)
    : TCustomOrderRowsTable(ADataBase, ACharName, ATableName, AOptions) {
  FOrder = new TNuvraTableVarLookupField(this, &OrdersTable, "Order", "Заказ");
  FFullName = AddStringField(this, "FullName", "Наименование", cCalculated);
  SetDisplayNameField(FFullName);
  FMeasure = AddStringField(this, "Measure", "Единица измерения");
  FCount = AddFloatField(this, "Count", "Количество");
  FAutoTimes = AddBooleanField(this, "AutoTimes", "Период по заказу");
  FTimes = AddFloatField(this, "Times", "Период");
  FAutoPrice = AddBooleanField(this, "AutoPrice", "Цена по прайсу");
  FPrice = AddCurrencyField(this, "Price", "Цена");
  AddMoneyFields();
  // Rows belong to an order through the ID field of the order lookup.
  SetOrderKey(*FOrder->ID());
}

// Each calculated amount is computed from the stored values, so none depends on another being current.
void TCustomJobsTable::AddMoneyFields() {
  FPreDiscountSumm = AddCurrencyField(this, "PreDiscountSumm", "Сумма без скидки", cCalculated);
  // The sum before discount changes only with count, times and price, so the discount fields are
  // not among its sources.
  FPreDiscountSumm->InitCalcByEvent({FCount, FTimes, FPrice}, [this](TNuvraField& AField) {
    SetCalculatedCurrency(AField, CurrentPreDiscountSumm());
  });
  FDiscountPercent = AddPercentField(this, "Discount", "Скидка");
  FDiscountFixed = AddCurrencyField(this, "DiscountFixed", "Фиксированная скидка");
  // The stored fields that every later amount is recalculated on, since each of them reaches the
  // discount.
  const std::vector<TNuvraField*> stored = {FCount, FTimes, FPrice, FDiscountPercent, FDiscountFixed};
  FDiscountValue = AddCurrencyField(this, "DiscountValue", "Сумма скидки", cCalculated);
  FDiscountValue->InitCalcByEvent(
      stored, [this](TNuvraField& AField) { SetCalculatedCurrency(AField, CurrentDiscountValue()); });
  FSumm = AddCurrencyField(this, "Summ", "Сумма", cCalculated);
  FSumm->InitCalcByEvent(stored, [this](TNuvraField& AField) { SetCalculatedCurrency(AField, CurrentSumm()); });
  FPreDiscountPrice = AddCurrencyField(this, "PreDiscountPrice", "Цена с учетом скидки", cCalculated);
  FPreDiscountPrice->InitCalcByEvent(
      stored, [this](TNuvraField& AField) { SetCalculatedCurrency(AField, CurrentPreDiscountPrice()); });
}

void TCustomJobsTable::SetFullNameSource(TNuvraTableVarLookupField& ALookup) {
  // The lambda keeps a reference to ALookup and reads its shown name at each recalculation, which
  // runs when the lookup's ID or name changes.
  FFullName->InitCalcByEvent({ALookup.ID(), ALookup.Name()},
                             [&ALookup](TNuvraField& AField) { AField.SetAsVariant(ALookup.Name()->AsVariant()); });
}

void TCustomJobsTable::AddJobNotes() { AddNotesField("Примечание", ""); }

TNullableCurrency TCustomJobsTable::CurrentPreDiscountSumm() {
  return RowPreSumm(CurrentCurrency(*FPrice), CurrentFloat(*FCount), CurrentFloat(*FTimes));
}

TNullableCurrency TCustomJobsTable::CurrentDiscountValue() {
  return JobDiscountValue(CurrentPreDiscountSumm(), FDiscountPercent->Value(), CurrentCurrency(*FDiscountFixed));
}

TNullableCurrency TCustomJobsTable::CurrentSumm() { return JobSumm(CurrentPreDiscountSumm(), CurrentDiscountValue()); }

TNullableCurrency TCustomJobsTable::CurrentPreDiscountPrice() {
  // Derived from the sum after both discounts, so it changes with either discount as well as with
  // count and times.
  return JobPreDiscountPrice(CurrentSumm(), CurrentFloat(*FCount), CurrentFloat(*FTimes));
}

TNullableCurrency TCustomJobsTable::CalcSumm(const TIDs& AOrders) {
  // The filter accepts every row, so all rows of the given orders count.
  return SumOrderRows(
      AOrders, [] { return true; }, [this] { return CurrentSumm(); });
}

TNullableCurrency TCustomJobsTable::CalcDiscountSumm(const TID& AOrder) {
  return SumOrderRows(
      {AOrder}, [] { return true; }, [this] { return CurrentDiscountValue(); });
}

void TCustomJobsTable::OrderStateChanged(const TID&) {}

}  // namespace nuvra
