#pragma once
// Tables whose records are valid for a period: TNuvraTableWithPeriodRecords ("ActualFrom", "ActualTo", the
// class's own fields, "Notes") and TNuvraTableWithNamedPeriodRecords (adds "Name", the display name).

#include "unNuvraTable.h"

namespace nuvra {

// The shape of rule, tax and similar tables. A derived class adds its own fields in its constructor and then
// calls KeepNotesLast, so "Notes" stays the last field.
class TNuvraTableWithPeriodRecords : public TNuvraTable {
 public:
  TNuvraTableWithPeriodRecords(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                               TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TNuvraTableWithPeriodRecords"; }
  TNuvraMemoField* Notes() const { return FNotes; }

 protected:
  void KeepNotesLast();

 private:
  TNuvraMemoField* FNotes = nullptr;
};

// A period-record table whose records have a "Name"; the marks fields follow the name, and records sort by
// name by default.
class TNuvraTableWithNamedPeriodRecords : public TNuvraTableWithPeriodRecords {
 public:
  TNuvraTableWithNamedPeriodRecords(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                    std::string_view ATableName, TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TNuvraTableWithNamedPeriodRecords"; }
  TNuvraStringField* Name() const { return FName; }

 private:
  TNuvraStringField* FName = nullptr;
};

}  // namespace nuvra
