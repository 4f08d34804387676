#pragma once
// TTestTable: the table "Tests" (char name "T") of the storage tests and of the test worker programs.

#include <cstdint>
#include <string>
#include <string_view>

#include "unNuvraFieldFactories.h"
#include "unNuvraTable.h"

namespace nuvra::test {

// A table of a database with a name (the display name), a counted integer written as a difference, a flag
// and a note.
class TTestTable : public TNuvraTable {
 public:
  explicit TTestTable(TTableDataBaseLink* ADataBase, TNuvraTableOptions AOptions = {})
      : TNuvraTable(ADataBase, "T", "Tests", AOptions) {
    using enum TNuvraFieldOption;
    Name = AddStringField(this, "Name", "Name");
    SetDisplayNameField(Name);
    Count = AddIntegerField(this, "Count", "Count", {foTransactionDifference});
    Flag = AddBooleanField(this, "Flag", "Flag");
    Note = AddStringField(this, "Note", "Note");
  }
  std::string ClassName() const override { return "TTestTable"; }

  // Appends and posts a record named AName with count ACount; returns its identifier.
  TID AddPosted(std::string_view AName, std::int32_t ACount = 0) {
    Append();
    Name->SetValue(AName);
    if (ACount != 0) Count->SetValue(ACount);
    Post();
    return Cur();
  }

  TNuvraStringField* Name;
  TNuvraIntegerField* Count;
  TNuvraBooleanField* Flag;
  TNuvraStringField* Note;
};

}  // namespace nuvra::test
