/*
 * Builds the services table's fields and the captions of its two enumerations, and turns a binding
 * mode into a count of days. The constructor adds the measure, the price, the price mode with its
 * default, the percent of cost and the binding mode, then keeps the notes field last.
 * AddServicePriceModeItems is shared, so any other enumeration of price modes gets the same
 * captions in the same order.
 */
#include "unServicesTable.h"

#include <algorithm>
#include <utility>

#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unTableRegistry.h"

namespace nuvra {

TServicesTable::TServicesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                               TNuvraTableOptions AOptions)
    : TNuvraTableWithNamedPeriodRecords(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Услуги и товары");
  FMeasure = AddStringField(this, "Measure", "Единица измерения");
  FPrice = AddPricesField(this, "Price", "Цена");
  AddPriceModeField();
  FPricePercent = AddPercentField(this, "PricePercent", "Процент от стоимости");
  AddBindModeField();
  KeepNotesLast();
}

void AddServicePriceModeItems(TEnum& AEnum) {
  // Items are added in this listed order, not by value, so the fixed price (value 3) comes first
  // and the percent of the order's price (value 0) third.
  for (const auto& [mode, caption] :
       {std::pair{TServicePriceMode::spmFixed, "Фиксированная"},
        std::pair{TServicePriceMode::spmIndividual, "Рассчитывается индивидуально"},
        std::pair{TServicePriceMode::spmOrderPrice, "Зависит от основной стоимости заказа"},
        std::pair{TServicePriceMode::spmFirstDayPrice, "Зависит от стоимости первых суток"},
        std::pair{TServicePriceMode::spmLastDayPrice, "Зависит от стоимости последних суток"}})
    AEnum.Add(static_cast<int>(mode), -1, caption);
}

// Example: ServiceBindingDays(sbmEveryDay, 3) gives 4, ServiceBindingDays(sbmEveryDayButLast, 0)
// gives 1, and mode 2 with 3 days gives 1.
int ServiceBindingDays(int ABindMode, int ADays) {
  switch (ABindMode) {
    case sbmEveryDayButLast:
    case sbmEveryDayButFirst: return std::max(ADays, 1);
    case sbmEveryDay: return ADays + 1;
    default: return 1;
  }
}

void TServicesTable::AddPriceModeField() {
  FPriceMode = AddEnumField(this, "PricePercentMode", "Уточнение цены");
  AddServicePriceModeItems(FPriceMode->Enum());
  // A new service starts on its own fixed price.
  FPriceMode->SetNewRecordDefaultValue(TVariant(static_cast<int>(TServicePriceMode::spmFixed)));
}

void TServicesTable::AddBindModeField() {
  FBindMode = AddEnumField(this, "MulToDays", "Привязка к периоду заказа");
  // Values 1, 4 and 5 are the TServiceBindMode members that ServiceBindingDays counts per day; 0,
  // 2, 3 and 6 fall to its default of one day.
  for (const auto& [mode, caption] :
       {std::pair{0, "По умолчанию"}, std::pair{6, "Указывать дату исполнения"}, std::pair{2, "День начала"},
        std::pair{3, "День завершения"}, std::pair{5, "Каждый день заказа"},
        std::pair{4, "Каждый день кроме дня начала"}, std::pair{1, "Каждый день кроме дня завершения"}})
    FBindMode->Enum().Add(mode, -1, caption);
}

void InstallServicesTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TServicesTable>(ARegistry, "TServicesTable");
}

}  // namespace nuvra
