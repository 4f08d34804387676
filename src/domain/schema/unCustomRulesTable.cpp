/*
 * Declares the shared fields of a rules record in its constructor, in this order: event, process
 * kind, day and time shifts, exact time, formula, service and service-mark conditions (both
 * needing the services module), prepayment presence, and two paid states. Accessors are kept only
 * for the fields stored in members. CurrentServices reads the current record's service conditions.
 * FindServiceCountInParams is a base that always returns 0 and is meant for derived tables to
 * override.
 */
#include "unCustomRulesTable.h"

#include <utility>

#include "unDomainTableVars.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {

// Shared by both paid-state fields so that they use the same codes 1 and 2.
void AddPaidStateItems(TNuvraEnumField& AField) {
  AField.Enum().Add(1, -1, "Погашено");
  AField.Enum().Add(2, -1, "Не погашено");
}

}  // namespace

TCustomRulesTable::TCustomRulesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                     std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTableWithPeriodRecords(ADataBase, ACharName, ATableName, AOptions) {
  FEvent = AddIntegerField(this, "Event", "Событие");
  FProcessKind = AddEnumField(this, "ProcessKind", "Способ вызова");
  FProcessKind->Enum().Add(0, -1, "Автоматически и вручную");
  FProcessKind->Enum().Add(1, -1, "Только вручную");
  AddIntegerField(this, "DayDelta", "Сдвиг по суткам")->SetMeasure("сут.");
  AddTimeField(this, "ExactTime", "Точное время");
  AddIntegerField(this, "TimeDeltaMinutes", "Сдвиг по времени")->SetMeasure("мин.");
  FFormula = AddFormulaField(this, "Formula", "Формула");
  // Receives the address of the ServicesTable variable, not its current value.
  FHasService = new TNuvraTableVarLookupField(this, &ServicesTable, "HasService", "Наличие услуги или товара");
  FHasService->NeedModule(cServicesModule);
  FHasServiceMarks = AddRefsField(this, "HasServiceMarks", "Наличие услуг или товаров с меткой");
  FHasServiceMarks->NeedModule(cServicesModule);
  TNuvraEnumField* hasPrePay = AddEnumField(this, "HasPrePay", "Наличие предоплаты");
  hasPrePay->Enum().Add(1, -1, "Есть");
  hasPrePay->Enum().Add(2, -1, "Нет");
  AddPaidStateItems(*AddEnumField(this, "PrePayState", "Статус погашения предоплаты"));
  AddPaidStateItems(*AddEnumField(this, "PayState", "Статус погашения стоимости заказа"));
}

// The base ignores its arguments and reports no services.
double TCustomRulesTable::FindServiceCountInParams(TTriggerEventParams&, const TIDs&, bool) { return 0; }

TIDs TCustomRulesTable::CurrentServices() {
  TIDs services;
  // The record's own service comes first, when set.
  if (const TID service = FHasService->ID()->Value(); !service.empty()) services.push_back(service);
  const TIDs marks = FHasServiceMarks->Values();
  // Marks are looked up only when the record has some and a services table exists. A service that
  // is both the record's own and marked is not removed from the list.
  if (!marks.empty() && ServicesTable != nullptr)
    for (TID& service : ServicesTable->CollectWithAnyOfMarks(marks)) services.push_back(std::move(service));
  return services;
}

}  // namespace nuvra
