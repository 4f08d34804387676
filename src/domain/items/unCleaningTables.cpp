/*
 * Builds the cleaning dictionary tables and registers their classes. Each constructor calls
 * MakeCleaningTable with its own caption, then adds its own fields. The cleaners table is a person
 * role, the types and zones tables are named period records, and the rules table holds a zone, a
 * type, boolean conditions and a step.
 */
#include "unCleaningTables.h"

#include <fmt/printf.h>
#include <utility>

#include "unDomainTableVars.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unTableRegistry.h"
#include "unTableVarLookupField.h"

namespace nuvra {

// This is the setup every cleaning table shares, which ties all of them to one access item and one
// module.
void MakeCleaningTable(TNuvraTable& ATable, std::string_view ACaption) {
  ATable.SetTableCaption(ACaption);
  ATable.SetTableUserAccessItemName(cCleaningAccessItem);
  ATable.NeedModule(cCleaningModule);
}

TCleanersTable::TCleanersTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                               TNuvraTableOptions AOptions)
    : TCustomPersonRolesTable(ADataBase, ACharName, ATableName, AOptions, "EmployeeID") {
  // Cleaners are a role of persons, bound through the column "EmployeeID".
  MakeCleaningTable(*this, "Горничные");
}

bool TCleanersTable::IsRoleAccessibleForTable(const TNuvraTable& APersons) const {
  // The role is allowed only for the persons table and the partners table, matched by object
  // identity rather than by name.
  return &APersons == PersonsTable || &APersons == PartnersTable;
}

TCleaningTypesTable::TCleaningTypesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                         std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTableWithNamedPeriodRecords(ADataBase, ACharName, ATableName, AOptions) {
  MakeCleaningTable(*this, "Виды уборки");
  // The icon is stored as an integer.
  AddIntegerField(this, "Image", "Значок");
  // This is called after the table's own fields are added, so the notes stay at the end.
  KeepNotesLast();
}

TCleaningZonesTable::TCleaningZonesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                         std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTableWithNamedPeriodRecords(ADataBase, ACharName, ATableName, AOptions) {
  MakeCleaningTable(*this, "Зоны уборки");
  // A zone with this flag set is marked as not tied to the rented positions.
  AddBooleanField(this, "Independent", "Не связана с позициями");
  KeepNotesLast();
}

TCleaningRulesTable::TCleaningRulesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                         std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions),
      FCleaningZone(new TNuvraTableVarLookupField(this, &CleaningZonesTable, "CleaningZone", "Зона уборки")),
      FCleaningType(new TNuvraTableVarLookupField(this, &CleaningTypesTable, "CleaningType", "Вид уборки")) {
  MakeCleaningTable(*this, "Автоматическое назначение уборки");
  // This adds the eight boolean rule conditions in the order listed, each with its stored name and
  // caption.
  for (const auto& [name, caption] :
       {std::pair{"AddBeforeStart", "Перед заездом"}, std::pair{"AddOnStart", "При заезде"},
        std::pair{"AddOnLeave", "При выезде"}, std::pair{"AddForEmpty", "Для свободных позиций"},
        std::pair{"AddOnLiving", "Во время проживания"}, std::pair{"FromNextDay", "Со следующего дня"},
        std::pair{"OwnerEvents", "По событиям родительских позиций"},
        std::pair{"ChildEvents", "По событиям вложенных позиций"}})
    AddBooleanField(this, name, caption);
  // This is the only rule field kept for later access, through Step().
  FStep = AddIntegerField(this, "AddOnDay", "Каждые N дней");
}

std::string TCleaningRulesTable::CurrentDisplayName() {
  // The display name is the zone's name, then a space, then the type's name, for example "Холл
  // Генеральная".
  return fmt::sprintf("%s %s", FCleaningZone->Name()->Value(), FCleaningType->Name()->Value());
}

// This registers all four dictionary classes in one registry, each under its class name.
void InstallCleaningTableClasses(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TCleanersTable>(ARegistry, "TCleanersTable");
  DefineTableClass<TCleaningTypesTable>(ARegistry, "TCleaningTypesTable");
  DefineTableClass<TCleaningZonesTable>(ARegistry, "TCleaningZonesTable");
  DefineTableClass<TCleaningRulesTable>(ARegistry, "TCleaningRulesTable");
}

}  // namespace nuvra
