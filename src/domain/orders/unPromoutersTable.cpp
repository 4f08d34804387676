/*
 * Builds the agents table's fields and raises the role events. A new agent record raises an event
 * after its post. A deleted one raises an event after deletion, built from values captured in
 * BeforeDelete while the record is still current. Both events are skipped while loading,
 * duplicating or importing. The booking variant adds two reward fields placed right after
 * "SalaryOnSale".
 */
#include "unPromoutersTable.h"

#include "unDomainTableVars.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableClass.h"
#include "unOrdersTable.h"
#include "unTableRegistry.h"
#include "unTableTriggers.h"
#include "unTriggerEvents.h"

namespace nuvra {

TPromoutersTable::TPromoutersTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                   std::string_view ATableName, TNuvraTableOptions AOptions)
    : TCustomPersonRolesTable(ADataBase, ACharName, ATableName, AOptions, "EmployeeID") {
  SetTableCaption("Агенты");
  SetTableDescription("Таблица содержит список агентов, приводящих клиентов.");
  NeedModule(cPromoutersModule);
  // The campaign reference needs its own module besides the table's.
  TNuvraRefField* campaign =
      AddRefField(this, "AdvertisingCampaignID", "Рекламная кампания", AdvertisingCampaignsTable);
  campaign->SetMacro("ADVERTISIGNCAMPAIGN");
  campaign->NeedModule(cAdvertisingCampaignsModule);
  FOrdersPriceNumber = AddEnumField(this, "OrdersPriceNumber", "Прайс");
  AddPricesField(this, "OrdersDiscount", "Скидка клиентам от основной стоимости заказов");
  FSalaryOnSale =
      AddBooleanField(this, "SalaryOnSale", "Получение агентского вознаграждения в момент оформления заказа");
}

void TPromoutersTable::UpdateByGeneralValues() {
  TCustomPersonRolesTable::UpdateByGeneralValues();
  // The price lists are copied only when OrdersTable really is a TOrdersTable; otherwise the enum
  // keeps what it had.
  if (auto* orders = dynamic_cast<TOrdersTable*>(OrdersTable))
    FOrdersPriceNumber->Enum().Assign(orders->PriceNumber()->Enum());
}

TBookingPromoutersTable::TBookingPromoutersTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                                 std::string_view ATableName, TNuvraTableOptions AOptions)
    : TPromoutersTable(ADataBase, ACharName, ATableName, AOptions) {
  // The reward fields follow "SalaryOnSale".
  int at = IndexOfField(SalaryOnSale());
  // Each new field goes one place further. With "SalaryOnSale" at index 5, the percent lands at 6
  // and the fixed payment at 7.
  for (TNuvraField* field :
       {static_cast<TNuvraField*>(AddPricesField(this, "SalaryPercent", "Процент от основной стоимости заказа")),
        static_cast<TNuvraField*>(AddPricesField(this, "SalaryFixed", "Фиксированная оплата"))})
    MoveField(field, ++at);
  FindField("SalaryFixed")->SetControlCaption("Фиксированная");
}

bool TPromoutersTable::IsRoleAccessibleForTable(const TNuvraTable& APersons) const {
  // This compares table identity, not content: only those three global table objects qualify.
  return &APersons == PersonsTable || &APersons == PartnersTable || &APersons == ClientsTable;
}

void TPromoutersTable::AfterPost(int AInsertingIndex, int AEditingIndex) {
  TCustomPersonRolesTable::AfterPost(AInsertingIndex, AEditingIndex);
  // A non-negative inserting index marks a new record, so edits raise nothing.
  if (AInsertingIndex >= 0 && RaisesEvents()) CallTriggerForCurrent(cAgentRoleSetEvent, tepkAutomatic);
}

void TPromoutersTable::BeforeDelete() {
  TCustomPersonRolesTable::BeforeDelete();
  TTriggerEventParams params;
  FillTriggerParams(params);
  // These values are captured here for AfterDelete, before the record goes. This happens whether
  // or not events run.
  FDeletingRole = Cur();
  FDeletingPersonsTable = params.PersonsTable();
  FDeletingPersons = params.Persons();
}

void TPromoutersTable::AfterDelete() {
  TCustomPersonRolesTable::AfterDelete();
  if (!RaisesEvents()) return;
  TTriggerEventParams params;
  // The event is built from the saved values rather than from the current record.
  params.SetSource(this, FDeletingRole);
  params.SetPersons(FDeletingPersonsTable, FDeletingPersons);
  CallTableTrigger(cAgentRoleRemovedEvent, tepkAutomatic, params);
}

void InstallPromoutersTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TPromoutersTable>(ARegistry, "TPromoutersTable");
  DefineTableClass<TBookingPromoutersTable>(ARegistry, "TBookingPromoutersTable");
}

}  // namespace nuvra
