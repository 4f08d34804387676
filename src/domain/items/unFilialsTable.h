#pragma once
// TFilialsTable ("Buildings"): the location zones (branches) that group the rented items, each with its own
// company and address, and the sums of a zone over its items and orders.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "unModuleCodes.h"
#include "unNuvraTablePeriodRecords.h"

namespace nuvra {

class TNuvraAddressFields;
class TNuvraCurrencyField;
class TNuvraFloatField;
class TNuvraIntegerField;
class TNuvraLookupField;
class TNuvraTableDescriptors;

// The zones table, named period records; module 128, read and written under the rights of the items. Its
// calculated fields sum the zone's items (those actual today, local date) and orders.
class TFilialsTable : public TNuvraTableWithNamedPeriodRecords {
 public:
  static constexpr int cItemValueMacroCount = 8;

  TFilialsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TFilialsTable"; }
  // Lookup into "OwnCompanies"; nullptr when the account has no own-companies table.
  TNuvraLookupField* OwnCompany() const { return FOwnCompany; }
  TNuvraAddressFields* Address() const { return FAddress; }
  // "ItemCount": the zone's items actual today.
  TNuvraIntegerField* ItemCount() const { return FItemCount; }
  // "ItemsPricePerDaySumm" (list 1) ... "ItemsPricePerDaySumm5": the sum of those items' today-prices.
  TNuvraCurrencyField* ItemsPricePerDaySumm(int APriceNumber) const { return FPriceSumms[APriceNumber - 1]; }
  // "ItemValuesByMACRO1" ... "ItemValuesByMACRO8": the sum of the items' field with the macro "MACRO" + k.
  TNuvraFloatField* ItemValuesByMacro(int AMacroNumber) const { return FItemValueSumms[AMacroNumber - 1]; }
  // "OrderValuesByMACRO1": the sum of the orders' field with the macro "MACRO1" over the zone's orders.
  TNuvraFloatField* OrderValuesByMacro1() const { return FOrderValueSumm; }

  // Marks every calculated field for recalculation (the items or orders changed).
  void ResetItemSums();

 private:
  void AddItemSums();
  // The zone's items actual today, as record indices of the items table; empty without one.
  std::vector<int> TodayItemRecords();

  TNuvraLookupField* FOwnCompany = nullptr;
  TNuvraAddressFields* FAddress = nullptr;
  TNuvraIntegerField* FItemCount = nullptr;
  std::array<TNuvraCurrencyField*, 5> FPriceSumms{};
  std::array<TNuvraFloatField*, cItemValueMacroCount> FItemValueSumms{};
  TNuvraFloatField* FOrderValueSumm = nullptr;
};

// Installs the creation of the zones table into its class of ARegistry.
void InstallFilialsTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
