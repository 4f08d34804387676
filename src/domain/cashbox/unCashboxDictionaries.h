#pragma once
// The dictionaries of the cash box: its operations ("CashboxDeletionTypes") and the subtypes of operations
// ("CashboxSubtypes").

#include <string>
#include <string_view>

#include "unNuvraTablePeriodRecords.h"

namespace nuvra {

class TNuvraTableDescriptors;

// The operations a cash-box record names, and where each is offered.
class TCashboxOperationsTable : public TNuvraTableWithNamedPeriodRecords {
 public:
  TCashboxOperationsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                          TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TCashboxOperationsTable"; }
};

// The subtypes of operations, with the payment kinds and operations each is offered for.
class TCashboxSubtypesTable : public TNuvraTableWithNamedPeriodRecords {
 public:
  TCashboxSubtypesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                        TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TCashboxSubtypesTable"; }
};

// Installs the creation of the two dictionaries into their classes of ARegistry.
void InstallCashboxDictionaryClasses(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
