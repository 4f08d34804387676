// Construction of tables: the standard fields their options give, period-record and marks tables,
// single-record tables, class names and the trigger hook.

#include <gtest/gtest.h>

#include "NuvraTableFixture.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraIDField.h"
#include "unNuvraTableClass.h"
#include "unNuvraTableMarks.h"
#include "unNuvraTablePeriodRecords.h"

namespace nuvra::test {
namespace {

// Collects the names of all fields in field-index order, not only the data fields.
std::vector<std::string> FieldNames(const TNuvraTable& ATable) {
  std::vector<std::string> names;
  for (int index = 0; index < ATable.FieldCount(); ++index) names.push_back(ATable.Fields(index)->FieldName());
  return names;
}

TEST(TableStructure, StandardFieldsByOptions) {
  using enum TNuvraTableOption;
  struct TCase {
    TNuvraTableOptions Options;
    std::vector<std::string> Fields;
  };
  // ID always comes first. ntoArchiving adds ACH, ntoUseMarksTable adds MR and MRN, and
  // ntoUsePrevMarks adds PMRN after them.
  const std::vector<TCase> cases = {
      {{}, {"ID"}},
      {{ntoArchiving}, {"ID", "ACH"}},
      {{ntoUseMarksTable}, {"ID", "MR", "MRN"}},
      {{ntoArchiving, ntoUseMarksTable, ntoUsePrevMarks}, {"ID", "ACH", "MR", "MRN", "PMRN"}},
  };
  for (const TCase& c : cases) {
    TNuvraTable table("Tests", c.Options);
    EXPECT_EQ(FieldNames(table), c.Fields);
    // A marks table exists exactly when ntoUseMarksTable is among the options.
    EXPECT_EQ(table.MarksTable() != nullptr, c.Options.Contains(ntoUseMarksTable));
    EXPECT_EQ(table.TableVersion(), 1);
    // A fresh table has no current record: index -1, with Bof and Eof both true.
    EXPECT_EQ(table.CurrentRecordIndex(), -1);
    EXPECT_TRUE(table.Bof() && table.Eof());
    EXPECT_FALSE(table.IsInserting() || table.IsEditing());
  }
  TNuvraTable marked("Tests", {ntoUseMarksTable, ntoUsePrevMarks});
  EXPECT_EQ(marked.Marks()->Macro(), "MARKS");
  EXPECT_EQ(marked.PrevMarks()->Macro(), "MARKS.PREV");
  // The Marks field refers to the table's own marks table, and that table names its owner back.
  EXPECT_EQ(marked.Marks()->RefTo(), marked.MarksTable());
  EXPECT_EQ(marked.MarksTable()->OwnerTable(), &marked);
}

TEST(TableStructure, PeriodRecordTablesKeepNotesLast) {
  TRecordingDataBase dataBase;
  TNuvraTableWithPeriodRecords periods(&dataBase, "P", "Periods", {});
  // Notes stays after ActualTo even though it is declared among the standard fields.
  EXPECT_EQ(FieldNames(periods), (std::vector<std::string>{"ID", "ActualFrom", "ActualTo", "Notes"}));
  EXPECT_EQ(periods.ActualFrom()->Macro(), "ACTUALFROM");
  EXPECT_EQ(periods.Notes()->Macro(), "NOTES");

  TNuvraTableWithNamedPeriodRecords named(&dataBase, "N", "Named",
                                          {TNuvraTableOption::ntoUseMarksTable, TNuvraTableOption::ntoUsePrevMarks});
  // Name and the marks fields go in before Notes, which remains the last field.
  EXPECT_EQ(FieldNames(named),
            (std::vector<std::string>{"ID", "ActualFrom", "ActualTo", "Name", "MR", "MRN", "PMRN", "Notes"}));
  EXPECT_EQ(named.DisplayNameField(), named.Name());
  // Named period tables show and sort by Name by default.
  EXPECT_EQ(named.SortFieldsByDefault(), (std::vector<TNuvraField*>{named.Name()}));
  // The data fields follow the order of the fields.
  std::vector<std::string> dataFields;
  for (int index = 0; index < named.DataFieldCount(); ++index)
    dataFields.push_back(named.DataFields(index)->FieldName());
  EXPECT_EQ(dataFields.front(), "ID");
  EXPECT_EQ(dataFields.back(), "Notes");
}

TEST(TableStructure, MarksTableFields) {
  TNuvraTable owner("Clients", {TNuvraTableOption::ntoUseMarksTable});
  const TMarksTable& marks = *owner.MarksTable();
  // The fields of a marks table, in order, with Notes again last.
  EXPECT_EQ(FieldNames(marks),
            (std::vector<std::string>{"ID", "ActualFrom", "ActualTo", "Name", "Kind", "Color", "Bold", "Italic",
                                      "Priority", "EnabledForNewRecords", "Formula", "WriteAccessWithMark",
                                      "WriteAccessWithoutMark", "Notes"}));
  EXPECT_EQ(marks.ImageIndex(), 170);
  // The marks table is independent and starts with exactly one reference.
  EXPECT_TRUE(marks.IsIndependent());
  EXPECT_EQ(marks.ClassName(), "TMarksTable");
  EXPECT_EQ(marks.RefCount(), 1);
}

TEST(TableStructure, SingleRecordTableOfADataBaseHasItsRecordAtOnce) {
  TRecordingDataBase dataBase;
  TTestTable table(&dataBase, {TNuvraTableOption::ntoSingleRecordTable});
  // The one record exists right after construction, yet nothing is saved and the table is not
  // inserting.
  EXPECT_EQ(table.RecordCount(), 1);
  EXPECT_FALSE(table.IsInserting());
  EXPECT_GE(table.RefCount(), 1);
  EXPECT_TRUE(dataBase.Saved.empty());
  table.First();
  EXPECT_EQ(table.CurrentDisplayName(), "");
  // The ID index is not built by the creation of that record.
  EXPECT_FALSE(table.ID()->IndexBuilt());
}

TEST(TableStructure, DisplayNameFallsBackToTheIdentifier) {
  TRecordingDataBase dataBase;
  TTestTable table(&dataBase);
  table.IncRefCount();
  table.Append();
  table.ID()->SetValue("X1");
  // With Name empty, the display name is "ID" followed by the identifier. Once Name is set, it
  // takes over.
  EXPECT_EQ(table.CurrentDisplayName(), "ID X1");
  table.Name->SetValue("Named");
  EXPECT_EQ(table.CurrentDisplayName(), "Named");
  // Cancel drops the unposted record.
  table.Cancel();
}

TEST(TableStructure, ClassNames) {
  TNuvraTableClass tableClass("TClientsTable");
  TStandardNuvraTable standard(tableClass, "Clients", {});
  const TNuvraTable& asTable = standard;
  // Read through a TNuvraTable reference: the name of the TNuvraTableClass given to the standard
  // table is reported. A plain TNuvraTable reports its own class name.
  EXPECT_EQ(asTable.ClassName(), "TClientsTable");
  EXPECT_EQ(TNuvraTable("Temp").ClassName(), "TNuvraTable");
}

TEST(TableStructure, TriggersReachTheInstalledHandlerWithTheirSource) {
  struct TRecordingHandler : TTableTriggerHandler {
    // Keeps every call with its event, process kind, source table, source ID and the "Extra"
    // value.
    void CallTrigger(int ATriggerEventID, int AProcessKind, TTriggerEventParams& AParams) override {
      Calls.push_back({ATriggerEventID, AProcessKind, AParams.SourceTable(), AParams.SourceID(),
                       AParams.Values()["Extra"].AsString()});
    }
    struct TCall {
      int EventID;
      int ProcessKind;
      TNuvraTable* Table;
      TID ID;
      std::string Extra;
    };
    std::vector<TCall> Calls;
  } handler;
  TRecordingDataBase dataBase;
  TTestTable table(&dataBase);
  table.IncRefCount();
  const TID id = table.AddPosted("A");
  table.CallTriggerFor(id, 7, 1);  // no handler installed: nothing runs
  SetTableTriggerHandler(&handler);
  // The lambda fills the parameters before the handler sees them, which is how "x" reaches Extra.
  table.CallTriggerFor(id, 7, 1, [](TTriggerEventParams& AParams) { AParams.Values()["Extra"] = TVariant("x"); });
  // An ID the table does not hold reaches no handler, so only the call with 7 is recorded.
  table.CallTriggerFor("missing", 8, 1);
  SetTableTriggerHandler(nullptr);
  ASSERT_EQ(handler.Calls.size(), 1u);
  EXPECT_EQ(handler.Calls[0].EventID, 7);
  EXPECT_EQ(handler.Calls[0].Table, &table);
  EXPECT_EQ(handler.Calls[0].ID, id);
  EXPECT_EQ(handler.Calls[0].Extra, "x");
}

}  // namespace
}  // namespace nuvra::test
