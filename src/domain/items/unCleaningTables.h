#pragma once
// The cleaning dictionaries: the cleaners ("Cleaners"), the kinds of cleaning ("CleaningTypes"), the cleaning
// zones ("CleaningZones") and the rules of automatic assignment ("CleaningAutomation"), which are stored and
// loaded only. All need module 8 and are used under the access item "Cleaning".

#include <string>
#include <string_view>

#include "unModuleCodes.h"
#include "unNuvraTablePeriodRecords.h"
#include "unPersonRolesTable.h"

namespace nuvra {

class TNuvraIntegerField;
class TNuvraTableDescriptors;
class TNuvraTableVarLookupField;
inline constexpr std::string_view cCleaningAccessItem = "Cleaning";

// The maids: a role of an employee or a partner.
class TCleanersTable : public TCustomPersonRolesTable {
 public:
  TCleanersTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                 TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TCleanersTable"; }
  std::string RoleCaption() const override { return "Горничная"; }
  bool IsRoleAccessibleForTable(const TNuvraTable& APersons) const override;
};

// The kinds of cleaning, each with an icon.
class TCleaningTypesTable : public TNuvraTableWithNamedPeriodRecords {
 public:
  TCleaningTypesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                      TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TCleaningTypesTable"; }
};

// The cleaning zones; an independent zone is not tied to the rented items (a hall).
class TCleaningZonesTable : public TNuvraTableWithNamedPeriodRecords {
 public:
  TCleaningZonesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                      TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TCleaningZonesTable"; }
};

// The rules that say when a cleaning of a type is assigned in a zone. Display name: zone and type names.
class TCleaningRulesTable : public TNuvraTable {
 public:
  TCleaningRulesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                      TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TCleaningRulesTable"; }
  std::string CurrentDisplayName() override;
  // "AddOnDay": the step in days of a cleaning during a stay.
  TNuvraIntegerField* Step() const { return FStep; }

 private:
  TNuvraTableVarLookupField* FCleaningZone;
  TNuvraTableVarLookupField* FCleaningType;
  TNuvraIntegerField* FStep = nullptr;
};

// Gives ATable the caption, the cleaning module and the access item, the part every cleaning table shares.
void MakeCleaningTable(TNuvraTable& ATable, std::string_view ACaption);

// Installs the creation of the four tables into their classes of ARegistry.
void InstallCleaningTableClasses(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
