/*
 * Builds the zones table as named period records with a caption, an access item and a module, an
 * optional own-company lookup, address fields and notes kept last, and installs its creation under
 * its class name.
 */
#include "unFilialsTable.h"

#include "unCompoundFieldFactories.h"
#include "unDomainTableVars.h"
#include "unNuvraTableClass.h"
#include "unTableRegistry.h"

namespace nuvra {

namespace {
constexpr TModuleCode cOwnCompaniesModule = 40;
}

TFilialsTable::TFilialsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                             TNuvraTableOptions AOptions)
    : TNuvraTableWithNamedPeriodRecords(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Зоны");
  SetTableUserAccessItemName("Rooms");
  NeedModule(cFilialsModule);
  // The own-company lookup is added only when the account has the own-companies table; otherwise
  // OwnCompany() stays nullptr.
  if (OwnCompaniesTable != nullptr) {
    FOwnCompany = AddLookupField(this, "OwnCompany", "Организация", OwnCompaniesTable->DisplayNameField());
    // The lookup field also needs its own module, on top of the table's module.
    FOwnCompany->NeedModule(cOwnCompaniesModule);
  }
  FAddress = AddAddressFields(this, TAddressFieldsMode::afmFullAddress, "", "", "");
  KeepNotesLast();
}

void InstallFilialsTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TFilialsTable>(ARegistry, "TFilialsTable");
}

}  // namespace nuvra
