/*
 * Builds the table of an order's living rows. The constructor adds the row fields and gives
 * PreSumm a calculated value, then makes the order reference the table's order key. Each Calc* sum
 * passes AOrders to SumOrderRows, together with a filter on the current row and a value read from
 * it. SumOfLiving and SumOfKinds build those filters, and CurrentSumm or CurrentPreSumm supplies
 * the values. InstallOrderLivingTableClass registers the class under its name.
 */
#include "unOrderLivingTable.h"

#include <fmt/printf.h>

#include <algorithm>
#include <utility>

#include "unDomainTableVars.h"
#include "unFieldCalc.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unOrderRowMoney.h"
#include "unTableRegistry.h"

namespace nuvra {

namespace {

using enum TNuvraFieldOption;

}  // namespace

TOrderLivingTable::TOrderLivingTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                     std::string_view ATableName, TNuvraTableOptions AOptions)
    : TCustomOrderRowsTable(ADataBase, ACharName, ATableName, AOptions) {
  FOrderID = AddRefField(this, "OrderID", "Заказ", OrdersTable);
  AddKindField();
  FLocationID = AddRefField(this, "LocationID", "Позиция", RoomsTable);
  FFromDate = AddDateField(this, "FromDate", "Начало периода цены");
  FCustomName = AddStringField(this, "Name", "Наименование");
  FCount = AddFloatField(this, "Count", "Количество");
  FTimes = AddFloatField(this, "Days", "Период");
  AddTimeModeField();
  FPrice = AddCurrencyField(this, "Price", "Цена");
  FDiscount = AddPercentField(this, "Discount", "Скидка");
  // PreSumm is neither stored nor editable. Its value is set by the calc event tied to Price,
  // Count and Times, through the same CurrentPreSumm that the sums read, so the shown value and
  // the summed value come from one formula.
  FPreSumm = AddCurrencyField(this, "PreSumm", "Сумма без скидки", {foNoStore, foReadOnly});
  FPreSumm->InitCalcByEvent({FPrice, FCount, FTimes},
                            [this](TNuvraField& AField) { SetCalculatedCurrency(AField, CurrentPreSumm()); });
  // It dereferences FOrderID, so it must come after that field is created.
  SetOrderKey(*FOrderID);
}

// Each item's code is the enum value itself, not its position, so the agent reward keeps code 22
// despite the gap after 3.
void AddOrderLivingKindItems(TEnum& AEnum) {
  for (const auto& [kind, caption] : {std::pair{TOrderLivingKind::olkLiving, "Использование позиции"},
                                      std::pair{TOrderLivingKind::olkDiscount, "Скидка"},
                                      std::pair{TOrderLivingKind::olkDeposit, "Обеспечительный платеж"},
                                      std::pair{TOrderLivingKind::olkDepositReturn, "Возврат обеспечительного платежа"},
                                      std::pair{TOrderLivingKind::olkAgentReward, "Агентское вознаграждение"}})
    AEnum.Add(static_cast<int>(kind), -1, caption);
}

void TOrderLivingTable::AddKindField() {
  FLivingKind = AddEnumField(this, "Kind", "Вид");
  AddOrderLivingKindItems(FLivingKind->Enum());
}

// "PerHour": the tariff of the row, as the order's tariff kinds.
void TOrderLivingTable::AddTimeModeField() {
  // These codes are the ones the recalculations copy from the order's tariff into each living
  // row's tariff. Only the daily tariff needs no module.
  FTimeMode = AddEnumField(this, "PerHour", "Тариф");
  FTimeMode->Enum().Add(0, -1, "Посуточная");
  FTimeMode->Enum().Add(1, -1, "Почасовая").NeedModule(cHourlyOrdersModule);
  FTimeMode->Enum().Add(2, -1, "Помесячная").NeedModule(cMonthlyOrdersModule);
}

std::string TOrderLivingTable::CurrentDisplayName() { return fmt::sprintf("Заказ %s", FOrderID->Value()); }

TNullableCurrency TOrderLivingTable::CurrentPreSumm() {
  // It reads the current record, so the table must be positioned on the row being valued.
  return RowPreSumm(CurrentCurrency(*FPrice), CurrentFloat(*FCount), CurrentFloat(*FTimes));
}

TNullableCurrency TOrderLivingTable::CurrentSumm() { return LivingCurrentSumm(CurrentPreSumm(), FDiscount->Value()); }

// An empty kind is the use of an item (the booking commands write none).
bool TOrderLivingTable::CurrentIsKind(TOrderLivingKind AKind) {
  return FLivingKind->Value() == static_cast<int>(AKind);
}

bool TOrderLivingTable::CurrentHasCustomName() { return !FCustomName->Value().empty(); }

// AValue chooses which current amount to add, so CalcLivingSumm and CalcLivingPreSumm share one
// filter. A row passes only when its kind is living, it has no custom name, and AItem is empty or
// equals the row's location. Named living rows are left to CalcCustomsSumm.
TNullableCurrency TOrderLivingTable::SumOfLiving(const TIDs& AOrders, const TID& AItem,
                                                 TNullableCurrency (TOrderLivingTable::*AValue)()) {
  return SumOrderRows(
      AOrders,
      [&] {
        return CurrentIsKind(TOrderLivingKind::olkLiving) && !CurrentHasCustomName() &&
               (AItem.empty() || FLocationID->Value() == AItem);
      },
      [&] { return (this->*AValue)(); });
}

// A row counts when its kind equals any of AKinds, whatever its name. For example, {olkDeposit,
// olkDepositReturn} adds deposits and their returns into one sum.
TNullableCurrency TOrderLivingTable::SumOfKinds(const TIDs& AOrders, std::initializer_list<TOrderLivingKind> AKinds) {
  return SumOrderRows(
      AOrders, [&] { return std::ranges::any_of(AKinds, [this](auto AKind) { return CurrentIsKind(AKind); }); },
      [this] { return CurrentSumm(); });
}

TNullableCurrency TOrderLivingTable::CalcLivingSumm(const TIDs& AOrders, const TID& AItem) {
  return SumOfLiving(AOrders, AItem, &TOrderLivingTable::CurrentSumm);
}

TNullableCurrency TOrderLivingTable::CalcLivingPreSumm(const TIDs& AOrders, const TID& AItem) {
  return SumOfLiving(AOrders, AItem, &TOrderLivingTable::CurrentPreSumm);
}

TNullableCurrency TOrderLivingTable::CalcDiscountSumm(const TIDs& AOrders) {
  return SumOfKinds(AOrders, {TOrderLivingKind::olkDiscount});
}

TNullableCurrency TOrderLivingTable::CalcDepositSumm(const TIDs& AOrders) {
  return SumOfKinds(AOrders, {TOrderLivingKind::olkDeposit});
}

TNullableCurrency TOrderLivingTable::CalcDepositWithBackSumm(const TIDs& AOrders) {
  return SumOfKinds(AOrders, {TOrderLivingKind::olkDeposit, TOrderLivingKind::olkDepositReturn});
}

// It filters only on a non-empty name, of any kind. A named discount or deposit is therefore
// counted here and also in its kind's sum.
TNullableCurrency TOrderLivingTable::CalcCustomsSumm(const TIDs& AOrders) {
  return SumOrderRows(
      AOrders, [this] { return CurrentHasCustomName(); }, [this] { return CurrentSumm(); });
}

TNullableCurrency TOrderLivingTable::CalcPromoSalary(const TIDs& AOrders) {
  return SumOfKinds(AOrders, {TOrderLivingKind::olkAgentReward});
}

void InstallOrderLivingTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TOrderLivingTable>(ARegistry, "TOrderLivingTable");
}

}  // namespace nuvra
