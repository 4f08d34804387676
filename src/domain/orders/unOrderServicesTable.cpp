/*
 * Builds the service rows table on top of the job columns. It adds a lookup of the sold service,
 * which also supplies each row's full name, plus the add mode, the service date and the job notes.
 * InstallOrderServicesTableClass registers the class under its name.
 */
#include "unOrderServicesTable.h"

#include "unDomainTableVars.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unTableRegistry.h"
#include "unTableVarLookupField.h"

namespace nuvra {

TOrderServicesTable::TOrderServicesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                         std::string_view ATableName, TNuvraTableOptions AOptions)
    : TCustomJobsTable(ADataBase, ACharName, ATableName, AOptions) {
  FService = new TNuvraTableVarLookupField(this, &ServicesTable, "Service", "Услуга");
  SetFullNameSource(*FService);
  FAddMode = AddIntegerField(this, "AddMode", "Способ добавления");
  FServiceDate = AddDateField(this, "ServiceDate", "Дата исполнения");
  AddJobNotes();
}

void InstallOrderServicesTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TOrderServicesTable>(ARegistry, "TOrderServicesTable");
}

}  // namespace nuvra
