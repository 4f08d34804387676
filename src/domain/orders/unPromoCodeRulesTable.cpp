/*
 * Defines the tables of rules that turn a trigger event into new promo codes, and registers a base
 * and a booking class of them. The constructor adds the template references, a computed, unstored
 * list of their names, and the count mode. GenerateByCurrentRule reads the current rule, locates
 * its first template and asks CalcCurrentGeneratingCount how many codes to make. It has the
 * template table append them under one update guard of "PromoCodes", then raises the generated
 * event with the new names exposed as a parameter. The booking class takes the service count from
 * the order's service rows.
 */
#include "unPromoCodeRulesTable.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "cuScopeGuard.h"
#include "unDomainTableVars.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unNuvraTableGuards.h"
#include "unOrderPromoCodesTable.h"
#include "unOrderServicesTable.h"
#include "unPromoCodeTemplatesTable.h"
#include "unTableRegistry.h"
#include "unTableTriggers.h"
#include "unTableVarLookupField.h"
#include "unTriggerEvents.h"

namespace nuvra {

namespace {
// Parameter key under which handlers of the generated event see the new names; it is erased again
// once the trigger returns.
constexpr std::string_view cNewPromoCodesMacro = "NEWPROMOCODES";

}  // namespace

TPromoCodeRulesTable::TPromoCodeRulesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                           std::string_view ATableName, TNuvraTableOptions AOptions)
    : TCustomRulesTable(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Правила генерации промокодов");
  SetTableDescription("Таблица содержит правила автоматической генерации промокодов по определенным событиям.");
  SetTableUserAccessItemName("PromoCodes");
  NeedModule(cPromoCodesModule);
  FTemplates = AddRefsField(this, "Templates", "Шаблон", PromoCodeTemplatesTable);
  FTemplates->SetDescription(
      "Если шаблон не указан или указано более одного шаблона, то при возникновении события будет предложен выбор "
      "шаблона.");
  FTemplateNames =
      AddStringField(this, "TemplateNames", "Шаблон", {TNuvraFieldOption::foNoStore, TNuvraFieldOption::foReadOnly});
  // Recalculated when Templates changes; the value is left as is when no templates table is
  // present.
  FTemplateNames->InitCalcByEvent({FTemplates}, [this](TNuvraField& AField) {
    if (PromoCodeTemplatesTable != nullptr)
      AField.SetAsVariant(TVariant(PromoCodeTemplatesTable->DisplayNameByIDs(FTemplates->Values())));
  });
  FCountMode = AddEnumField(this, "CountMode", "Генерируемое количество промокодов");
  FCountMode->Enum().Add(cOneCode, -1, "Один");
  FCountMode->Enum().Add(cCodePerService, -1, "По числу указанных услуг или товаров").NeedModule(cServicesModule);
  KeepNotesLast();
}

int TPromoCodeRulesTable::CalcCurrentGeneratingCount(TTriggerEventParams& AParams) {
  switch (FCountMode->Value()) {
    case cOneCode: return 1;
    case cCodePerService: {
      // A rule naming no services yields 0 codes without looking at the event.
      const TIDs services = CurrentServices();
      if (services.empty()) return 0;
      // AAnyCount is false, so every matching row is summed; rows of 1.5 and 1 give 2.5, which
      // rounds to 2.
      return static_cast<int>(std::nearbyint(FindServiceCountInParams(AParams, services, false)));
    }
    default: return 0;
  }
}

TIDs TPromoCodeRulesTable::GenerateByCurrentRule(TTriggerEventParams& AParams) {
  const TIDs templateIDs = FTemplates->Values();
  auto& templates = dynamic_cast<TPromoCodeTemplatesTable&>(*PromoCodeTemplatesTable);
  TIDs codes;
  {
    const TNuvraTableReadGuard read(templates);
    // Only the first referenced template is used. The read guard keeps it current while the codes
    // copy its fields, and it ends before the trigger runs.
    if (templateIDs.empty() || !templates.Locate(templateIDs.front())) return codes;
    const int count = CalcCurrentGeneratingCount(AParams);
    if (count <= 0) return codes;
    const TNuvraTableUpdateGuard update(*PromoCodesTable, true);
    for (int i = 0; i < count; ++i) codes.push_back(templates.AddByCurrentTemplate());
  }
  std::map<std::string, TVariant>& values = AParams.Values();
  values[std::string(cNewPromoCodesMacro)] = TVariant(PromoCodesTable->DisplayNameByIDs(codes));
  // Erases the key even when the trigger throws, so the caller's parameters do not keep it.
  const TScopeExit removeMacro([&values] { values.erase(std::string(cNewPromoCodesMacro)); });
  CallTableTrigger(cPromoCodesGeneratedEvent, tepkAutomatic, AParams);
  return codes;
}

double TBookingPromoCodeRulesTable::FindServiceCountInParams(TTriggerEventParams& AParams, const TIDs& AServices,
                                                             bool AAnyCount) {
  if (AParams.SourceTable() != OrdersTable || AParams.SourceID().empty() || OrderServicesTable == nullptr) return 0;
  auto& rows = dynamic_cast<TOrderServicesTable&>(*OrderServicesTable);
  double count = 0;
  // ABreak takes AAnyCount after each match, so when it is true the scan stops at the first
  // matching row: rows with counts 2 and 3 give 5, or 2.
  rows.ForEachRead([&](bool& ABreak) {
    if (rows.Order()->ID()->Value() != AParams.SourceID()) return;
    if (std::find(AServices.begin(), AServices.end(), rows.Service()->ID()->Value()) == AServices.end()) return;
    count += rows.Count()->Value();
    ABreak = AAnyCount;
  });
  return count;
}

void InstallPromoCodeRulesTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TPromoCodeRulesTable>(ARegistry, "TPromoCodeRulesTable");
  DefineTableClass<TBookingPromoCodeRulesTable>(ARegistry, "TBookingPromoCodeRulesTable");
}

}  // namespace nuvra
