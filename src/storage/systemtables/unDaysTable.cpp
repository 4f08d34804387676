// TDaysTable: its fields, the week day of a date, and the installation of its class.

#include "unDaysTable.h"

#include "unNuvraFieldFactories.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraTableClass.h"
#include "unNuvraTableGuards.h"
#include "unTableRegistry.h"

namespace nuvra {

TDaysTable::TDaysTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                       TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
  FDate = AddDateField(this, "Date", "Дата");
  FOverrideWeekDay = AddEnumField(this, "OverrideWeekDay", "День недели");
}

int TDaysTable::GetDayOfTheWeek(TDateTime ADate) {
  // The time of day is dropped, so the record stored for the date is found whatever hour ADate
  // carries.
  const TDateTime day = DateOf(ADate);
  // Both guards live until return and cover the lookup and the read of the override.
  TNuvraTableReference reference(*this);
  TNuvraTableReadGuard read(*this);
  if (Locate1(FDate, TVariant::FromDateTime(day)) && !FOverrideWeekDay->IsNull()) {
    const int weekDay = FOverrideWeekDay->Value();
    // A stored value outside 1 ... 7, say 0 or 8, falls through to the date's own week day, as
    // does a missing record or a null override.
    if (weekDay >= 1 && weekDay <= 7) return weekDay;
  }
  return DayOfTheWeek(day);
}

void InstallDaysTableClass(TNuvraTableDescriptors& ARegistry) { DefineTableClass<TDaysTable>(ARegistry, "TDaysTable"); }

}  // namespace nuvra
