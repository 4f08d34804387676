/*
 * Builds the booking services table: the constructor sets the caption, description, access name
 * and the two modules it needs, then declares its fields in display order. The install function
 * registers the class so the registry can create it. The field that limits a service to some
 * booking items is added only when the items table already exists at construction time.
 */
#include "unInternetServicesTable.h"

#include "unDomainTableVars.h"
#include "unLookupFields.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unTableRegistry.h"
#include "unTableVarLookupField.h"

namespace nuvra {

TInternetServicesTable::TInternetServicesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                               std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTableWithNamedPeriodRecords(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Услуги для бронирования");
  SetTableDescription("Задайте дополнительные услуги для всех или определенных бронируемых позиций.");
  SetTableUserAccessItemName("InternetModule");
  NeedModule(cWebBookingModule);
  NeedModule(cServicesModule);
  FDescription = AddMemoField(this, "Description", "Описание");
  FService = new TNuvraTableVarLookupField(this, &ServicesTable, "Service", "Соответствие");
  // The items table variable is read once, here; if it is still nullptr, the field is never added
  // and InternetItemsOnly() returns nullptr for the life of this table.
  if (InternetItemsTable != nullptr)
    FInternetItemsOnly = new TNuvraLookupArrField(this, "InternetItemsOnly", "Только для позиций", {},
                                                  InternetItemsTable->DisplayNameField(), "InternetItemOnlyID");
  FMaxCount = AddIntegerField(this, "MaxCount", "Максимально разрешенное количество единиц для заказа");
  FWeight = AddIntegerField(this, "Weight", "Порядок/вес");
  FWeight->SetDescription("Используется при сортировке: чем больше значение, тем ниже эта запись.");
  KeepNotesLast();
}

void InstallInternetServicesTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TInternetServicesTable>(ARegistry, "TInternetServicesTable");
}

}  // namespace nuvra
