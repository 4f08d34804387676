#pragma once
// TInternetServicesTable ("InternetServices"): the extra services the booking widget offers, to every
// offered item or only to some.

#include <string>
#include <string_view>

#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTablePeriodRecords.h"

namespace nuvra {

class TNuvraLookupArrField;
class TNuvraTableDescriptors;
class TNuvraTableVarLookupField;

// The booking services table: named period records. Ownership: the fields are sub-nodes of the table.
class TInternetServicesTable : public TNuvraTableWithNamedPeriodRecords {
 public:
  TInternetServicesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                         TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TInternetServicesTable"; }

  TNuvraMemoField* Description() const { return FDescription; }
  // "Service": the service of the services table the record offers.
  TNuvraTableVarLookupField* Service() const { return FService; }
  // "InternetItemsOnly" (references stored as "InternetItemOnlyID"): the offers it comes with; empty: every
  // offer. nullptr when the offers table does not exist.
  TNuvraLookupArrField* InternetItemsOnly() const { return FInternetItemsOnly; }
  TNuvraIntegerField* MaxCount() const { return FMaxCount; }
  TNuvraIntegerField* Weight() const { return FWeight; }

 private:
  TNuvraMemoField* FDescription = nullptr;
  TNuvraTableVarLookupField* FService = nullptr;
  TNuvraLookupArrField* FInternetItemsOnly = nullptr;
  TNuvraIntegerField* FMaxCount = nullptr;
  TNuvraIntegerField* FWeight = nullptr;
};

// Installs the creation of the booking services table into its class of ARegistry.
void InstallInternetServicesTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
