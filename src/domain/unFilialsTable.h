#pragma once
// TFilialsTable ("Buildings"): the location zones (branches) that group the rented items, each with its own
// company and address.

#include <string>
#include <string_view>

#include "unNuvraTablePeriodRecords.h"

namespace nuvra {

class TNuvraAddressFields;
class TNuvraLookupField;
class TNuvraTableDescriptors;

// The zones table, named period records; module 128, read and written under the rights of the items.
class TFilialsTable : public TNuvraTableWithNamedPeriodRecords {
 public:
  static constexpr TModuleCode cFilialsModule = 128;

  TFilialsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TFilialsTable"; }
  // Lookup into "OwnCompanies"; nullptr when the account has no own-companies table.
  TNuvraLookupField* OwnCompany() const { return FOwnCompany; }
  TNuvraAddressFields* Address() const { return FAddress; }

 private:
  TNuvraLookupField* FOwnCompany = nullptr;
  TNuvraAddressFields* FAddress = nullptr;
};

// Installs the creation of the zones table into its class of ARegistry.
void InstallFilialsTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
