// TLogTable: the fields of the user-action log, its limits and priority, and the caption of the logged table.

#include "unLogTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NuvraTableFixture.h"
#include "TempFolder.h"
#include "unDateTimeGroup.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unNuvraTransaction.h"
#include "unTableRegistry.h"
#include "unTableVarLookupField.h"
#include "unTableVars.h"

namespace nuvra::test {
namespace {

// Members are built in declaration order, so the session and temporary folder exist before the
// database is opened in that folder. The global LogTable then refers to the database's log table.
class TLogTableTest : public ::testing::Test {
 protected:
  TLogTableTest() : FDataBase(FFolder.Path().string() + "/") {}

  // A dynamic_cast to a reference throws std::bad_cast if LogTable is not a TLogTable. The first
  // test checks the pointer form before any other test relies on this one.
  TLogTable& Log() { return dynamic_cast<TLogTable&>(*LogTable); }

  TApplicationSession FSession;
  TTempFolder FFolder;
  TNuvraDataBase FDataBase;
};

TEST_F(TLogTableTest, TheRegisteredLogTableIsALogTableOfLowPriorityThatIsNotLogged) {
  ASSERT_NE(dynamic_cast<TLogTable*>(LogTable), nullptr);
  EXPECT_EQ(Log().ClassName(), "TLogTable");
  EXPECT_EQ(Log().CharName(), "L");
  EXPECT_EQ(Log().TableName(), "Log");
  // Each data file holds at most 12000 log records.
  EXPECT_EQ(Log().MaxRecordsPerFile(), 12000);
  EXPECT_EQ(Log().TransactionsPriority(), TNuvraTransactionPriority::ntpLow);
  // The log neither logs its own changes nor allows an identifier index, so Locate on it scans.
  EXPECT_FALSE(Log().LogChanges());
  EXPECT_FALSE(Log().IDIndexAllowed());
}

TEST_F(TLogTableTest, DeclaresItsFieldsWithTheStandardCreateAndOwnerFieldNames) {
  std::vector<std::string> names;
  for (int i = 0; i < Log().DataFieldCount(); ++i) names.push_back(Log().DataFields(i)->FieldName());
  // The check is for presence only, not for order.
  for (const char* name : {"ID", "ACH", "ActionCode", "Cancelled", "TableName", "TableDisplayName", "MachineID",
                           "Target", "DeletedRecordDisplayName", "CRDate", "CRTime", "OWID", "OWPID"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  // The owner fields are kept by identifier only (OWID, OWPID), and there is no owner-name field.
  EXPECT_EQ(Log().FindField("OwnerName"), nullptr);
  ASSERT_NE(Log().CreateDateTime(), nullptr);
  EXPECT_EQ(Log().CreateDateTime()->Date()->Macro(), "CREATEDATE");
  EXPECT_TRUE(Log().CreateDateTime()->Time()->HasOption(TNuvraFieldOption::foTimeFieldUseSeconds));
  EXPECT_TRUE(Log().CreateDateTime()->Time()->HasOption(TNuvraFieldOption::foDateTimeIsGMT));
  EXPECT_EQ(Log().OwnerEmployee()->ID()->Macro(), "OWNEREMPLOYEE");
  EXPECT_EQ(Log().OwnerPartner()->ID()->Macro(), "OWNERPARTNER");
  EXPECT_EQ(Log().LoggedTableName()->FieldType(), "TableName");
  EXPECT_EQ(Log().Target()->FieldType(), "Ref");
  EXPECT_EQ(Log().DeletedRecordDisplayName()->MaxLength(), 1024);
}

TEST_F(TLogTableTest, ActionCodesAreTheSixActions) {
  TNuvraTableReference reference(Log());
  // The reference and update guard keep the table open while a record is appended. Cancel at the
  // end discards that record, so nothing is posted.
  TNuvraTableUpdateGuard update(Log(), true);
  Log().Append();
  const std::vector<std::pair<int, std::string>> items = {{1, "Вход"},     {2, "Добавление"},      {5, "Правка"},
                                                          {8, "Удаление"}, {9, "Отмена действия"}, {10, "Выход"}};
  // The codes are not contiguous (1, 2, 5, 8, 9, 10). Each is set in turn on the same record, and
  // its caption is read back.
  for (const auto& [code, caption] : items) {
    Log().ActionCode()->SetValue(code);
    EXPECT_EQ(Log().ActionCode()->AsDisplayText(), caption);
  }
  Log().Cancel();
}

TEST_F(TLogTableTest, TheTableDisplayNameIsTheCaptionOfTheLoggedTable) {
  FDataBase.TableByName("Days")->SetTableCaption("Дни");
  TNuvraTableReference reference(Log());
  TNuvraTableUpdateGuard update(Log(), true);
  Log().Append();
  Log().LoggedTableName()->SetValue("Days");
  // The display name is derived from LoggedTableName through the database's table lookup. It picks
  // up the caption set on "Days" above.
  EXPECT_EQ(Log().TableDisplayName()->Value(), "Дни");
  Log().LoggedTableName()->SetValue("NoSuchTable");
  // A table name the database does not know gives an empty display name, not an error.
  EXPECT_EQ(Log().TableDisplayName()->Value(), "");
  Log().Cancel();
}

TEST_F(TLogTableTest, AUserActionWrittenWithoutTheTableCarriesEveryGivenValueUnderTheFieldNames) {
  TNuvraTransaction transaction;
  // The action is written straight into the transaction's data, under a "Log.Add" knot, without
  // the log table being loaded.
  Log().WriteUserActionAdd(transaction, {.Action = 8,
                                         .TableName = "Days",
                                         .Target = "R1",
                                         .Details = "Запись 1",
                                         .OwnerEmployee = "E1",
                                         .OwnerPartner = "P1",
                                         .MachineID = "WEB"});
  const TKnot* add = transaction.Data().FindKnot("Log.Add");
  ASSERT_NE(add, nullptr);
  // An identifier is generated even though none was given.
  EXPECT_FALSE(add->ReadStr("ID").empty());
  for (const auto& [name, value] :
       std::vector<std::pair<std::string, std::string>>{{"TableName", "Days"},
                                                        {"ActionCode", "8"},
                                                        {"MachineID", "WEB"},
                                                        {"Target", "R1"},
                                                        {"DeletedRecordDisplayName", "Запись 1"},
                                                        {"OWID", "E1"},
                                                        {"OWPID", "P1"}})
    EXPECT_EQ(add->ReadStr(name), value) << name;
  EXPECT_TRUE(add->HasParam("CRDate"));
  EXPECT_TRUE(add->HasParam("CRTime"));
  // No char name is recorded in the transaction for the log.
  EXPECT_EQ(transaction.CharNames(), "") << "the log's char name never names a file";
  EXPECT_EQ(Log().RefCount(), 0) << "the table is not loaded for it";

  TNuvraTransaction bare;
  // Only the action is given for a login.
  Log().WriteUserActionAdd(bare, {.Action = 1});
  const TKnot* login = bare.Data().FindKnot("Log.Add");
  for (const char* name : {"TableName", "MachineID", "Target", "DeletedRecordDisplayName", "OWID", "OWPID"})
    EXPECT_FALSE(login->HasParam(name)) << name;
  EXPECT_EQ(login->ReadStr("ActionCode"), "1");
}

TEST_F(TLogTableTest, AUserActionAppendedThroughTheTableFillsItsOwners) {
  TNuvraTableReference reference(Log());
  // Unlike WriteUserActionAdd, this appends a record to the loaded table itself, filling its owner
  // fields and the creation date.
  Log().AppendUserAction({.Action = 5, .TableName = "Days", .OwnerEmployee = "E1", .OwnerPartner = "P1"});
  ASSERT_EQ(Log().RecordCount(), 1);
  Log().First();
  EXPECT_EQ(Log().OwnerEmployee()->ID()->Value(), "E1");
  EXPECT_EQ(Log().OwnerPartner()->ID()->Value(), "P1");
  EXPECT_EQ(Log().ActionCode()->Value(), 5);
  EXPECT_FALSE(Log().CreateDateTime()->Date()->IsNull());
}

}  // namespace
}  // namespace nuvra::test
