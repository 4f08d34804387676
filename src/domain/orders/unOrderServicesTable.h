#pragma once
// TOrderServicesTable ("OrderServices"): the services and goods sold in orders, each row a job of its order
// that names the service sold.

#include <string>
#include <string_view>

#include "unCustomJobsTable.h"

namespace nuvra {

class TNuvraDateField;
class TNuvraIntegerField;
class TNuvraTableDescriptors;

// The service rows of orders; the row's full name is the service's name.
class TOrderServicesTable : public TCustomJobsTable {
 public:
  TOrderServicesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                      TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TOrderServicesTable"; }

  TNuvraTableVarLookupField* Service() const { return FService; }
  // "AddMode": how the row came in; 1 = added automatically for an early arrival or a late departure.
  TNuvraIntegerField* AddMode() const { return FAddMode; }
  TNuvraDateField* ServiceDate() const { return FServiceDate; }

 private:
  TNuvraTableVarLookupField* FService = nullptr;
  TNuvraIntegerField* FAddMode = nullptr;
  TNuvraDateField* FServiceDate = nullptr;
};

// Installs the creation of the service rows table into its class of ARegistry.
void InstallOrderServicesTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
