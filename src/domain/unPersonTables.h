#pragma once
// The four tables of persons: clients ("Clients"), partners ("Partners"), own companies ("OwnCompanies")
// and employees ("Persons").

#include <string>
#include <string_view>

#include "unCustomExtPersonsTable.h"

namespace nuvra {

class TNuvraRefField;
class TNuvraTableDescriptors;

// Clients: persons or organisations that order stays; module 16777216.
class TClientsTable : public TCustomExtPersonsTable {
 public:
  TClientsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TClientsTable"; }
  // Another client who represents this one.
  TNuvraRefField* Guardian() const { return FGuardian; }

  // The trigger event of a client whose marks changed.
  static constexpr int cMarksChangedEvent = 705;

 protected:
  // Calls the trigger event 705 for the client, automatically.
  void MarksChanged() override;

 private:
  TNuvraRefField* FGuardian;
};

// Partners: agents, owners and other parties the business settles with; module 32.
class TPartnersTable : public TCustomExtPersonsTable {
 public:
  TPartnersTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                 TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TPartnersTable"; }
};

// The business's own companies; their company fields need no module.
class TOwnCompaniesTable : public TCustomExtPersonsTable {
 public:
  TOwnCompaniesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                     TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TOwnCompaniesTable"; }
};

// Employees.
class TEmployeesTable : public TCustomPersonsTable {
 public:
  using TCustomPersonsTable::TCustomPersonsTable;
  std::string ClassName() const override { return "TEmployeesTable"; }
};

// Installs the creation of the four tables into their classes of ARegistry.
void InstallPersonTableClasses(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
