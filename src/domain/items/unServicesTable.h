#pragma once
// TServicesTable ("Services"): the services and goods a business sells, as far as the order rows and the
// order calculator read them: name, measure, price and how the price and the times follow the order.

#include <string>
#include <string_view>

#include "unNuvraTablePeriodRecords.h"

namespace nuvra {

class TNuvraEnumField;
class TNuvraPercentField;
class TNuvraPricesField;
class TNuvraTableDescriptors;
class TEnum;

// How a service's price is found ("PricePercentMode").
enum class TServicePriceMode : int {
  spmOrderPrice = 0,     // a percent of the order's living price
  spmFirstDayPrice = 1,  // a percent of the first day's price
  spmLastDayPrice = 2,   // a percent of the last day's price
  spmFixed = 3,          // the service's own price
  spmIndividual = 4,     // set by hand
};

// Adds the ways of finding a service's price with their captions to AEnum, in their order.
void AddServicePriceModeItems(TEnum& AEnum);

// How a service binds to the order's period ("MulToDays"), where it decides the days it counts.
enum TServiceBindMode : int { sbmEveryDayButLast = 1, sbmEveryDayButFirst = 4, sbmEveryDay = 5 };

// The days a service of binding ABindMode counts in a stay of ADays whole days: the days (at least 1) for
// every day but the last or but the first, one more for every day of the order, else 1.
int ServiceBindingDays(int ABindMode, int ADays);

// The services dictionary: named period records.
class TServicesTable : public TNuvraTableWithNamedPeriodRecords {
 public:
  TServicesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                 TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TServicesTable"; }

  TNuvraStringField* Measure() const { return FMeasure; }
  TNuvraPricesField* Price() const { return FPrice; }
  TNuvraEnumField* PriceMode() const { return FPriceMode; }
  TNuvraPercentField* PricePercent() const { return FPricePercent; }
  // "MulToDays": how the service binds to the order's period.
  TNuvraEnumField* BindMode() const { return FBindMode; }

 private:
  void AddPriceModeField();
  void AddBindModeField();

  TNuvraStringField* FMeasure = nullptr;
  TNuvraPricesField* FPrice = nullptr;
  TNuvraEnumField* FPriceMode = nullptr;
  TNuvraPercentField* FPricePercent = nullptr;
  TNuvraEnumField* FBindMode = nullptr;
};

// Installs the creation of the services table into its class of ARegistry.
void InstallServicesTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
