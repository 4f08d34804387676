#pragma once
// TDaysTable: per-date information ("Days"); a date may be treated as another day of the week.

#include <string_view>

#include "cuDateTime.h"
#include "unNuvraTable.h"

namespace nuvra {

class TNuvraDateField;
class TNuvraEnumField;
class TNuvraTableDescriptors;

// The "Days" table: one record per date with an optional week day that overrides the date's own.
class TDaysTable : public TNuvraTable {
 public:
  TDaysTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
             TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TDaysTable"; }
  int MaxRecordsPerFile() const override { return 50000; }

  TNuvraDateField* Date() const { return FDate; }
  // 1 = Monday ... 7 = Sunday.
  TNuvraEnumField* OverrideWeekDay() const { return FOverrideWeekDay; }

  // The override of the record of ADate's day when it holds a week day (1 ... 7), else the day's own week
  // day (1 = Monday ... 7 = Sunday).
  int GetDayOfTheWeek(TDateTime ADate);

 private:
  TNuvraDateField* FDate;
  TNuvraEnumField* FOverrideWeekDay;
};

// Installs the creation of TDaysTable into its class of ARegistry.
void InstallDaysTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
