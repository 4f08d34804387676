// Appending, editing, posting, cancelling and deleting records of a table of a database: the actions written
// into the transaction, the user actions logged and the records left in the table.

#include <gtest/gtest.h>

#include "NuvraTableFixture.h"
#include "cuKnotParam.h"
#include "cuLocalization.h"
#include "unNuvraTableGuards.h"

namespace nuvra::test {
namespace {

// The fixture holds a referenced, empty test table over the recording database, which captures
// transactions in Saved and user actions in Logged.
class TableEditing : public ::testing::Test {
 protected:
  TableEditing() {
    // The logged details compared below are English; one test switches to Russian.
    Localization().SetActiveLanguage(cEnglish);
    FTable.IncRefCount();
  }
  static constexpr TLanguageID cEnglish = 1033;
  static constexpr TLanguageID cRussian = 1049;

  // The names of the parameters of the action AAction of transaction ATransaction.
  std::vector<std::string> ParamNames(std::size_t ATransaction, std::size_t AAction) const {
    const TKnot* action = ActionAt(ATransaction, AAction);
    std::vector<std::string> names;
    for (const auto& param : action->Params()) names.push_back(param->Name());
    return names;
  }
  // Walks AAction siblings from the first action of transaction ATransaction; if there are fewer
  // actions, it reports a test failure and returns null.
  const TKnot* ActionAt(std::size_t ATransaction, std::size_t AAction) const {
    const TKnot* action = FDataBase.SavedData(ATransaction).FirstKnot();
    for (std::size_t index = 0; index < AAction && action != nullptr; ++index) action = action->NextSiblingKnot();
    EXPECT_NE(action, nullptr);
    return action;
  }

  TApplicationSession FSession;
  TRecordingDataBase FDataBase;
  // FTable takes FDataBase's address, so FDataBase must be declared before it.
  TTestTable FTable{&FDataBase};
};

TEST_F(TableEditing, AppendPostWritesAddWithRequiredAndNonNullFieldsAndLogsIt) {
  // AddPosted appends, sets Name and Count, and posts; the post is one transaction.
  const TID id = FTable.AddPosted("Alpha", 5);
  ASSERT_EQ(FDataBase.Saved.size(), 1u);
  EXPECT_EQ(FDataBase.Saved[0]->CharNames(), "T");
  const TKnot* action = ActionAt(0, 0);
  EXPECT_EQ(action->Name(), "Tests.Add");
  EXPECT_EQ(action->ReadStr("ID"), id);
  // The Boolean flag is required (written although False); the empty note is not written.
  EXPECT_EQ(ParamNames(0, 0), (std::vector<std::string>{"ID", "Name", "Count", "Flag"}));
  ASSERT_EQ(FDataBase.Logged.size(), 1u);
  EXPECT_EQ(FDataBase.Logged[0].Action, cUserActionAdd);
  EXPECT_EQ(FDataBase.Logged[0].Record, id);
  // The details give the display name, then each non-empty field as "Field: value".
  EXPECT_EQ(FDataBase.Logged[0].Details, "Alpha, Count: 5");
  // After Post the table no longer reports that it is inserting.
  EXPECT_FALSE(FTable.IsInserting());
}

TEST_F(TableEditing, EditThatChangesNothingWritesNoActionAndLogsNothing) {
  FTable.AddPosted("Alpha", 5);
  FTable.Edit();
  // Assigning the value the field already holds counts as no change.
  FTable.Name->SetValue("Alpha");  // the same value is no change
  FTable.Post();
  EXPECT_EQ(FDataBase.Saved.size(), 1u);
  EXPECT_EQ(FDataBase.Logged.size(), 1u);
  // No transaction or log entry was added beyond the Add, and the edit's transaction was closed.
  EXPECT_EQ(FDataBase.Depth(), 0);
}

TEST_F(TableEditing, EditWritesOnlyModifiedFieldsAndTheOldValueInTheDetails) {
  const TID id = FTable.AddPosted("Alpha");
  FTable.Edit();
  FTable.Note->SetValue("new note");
  FTable.Flag->SetValue(true);
  FTable.Post();
  ASSERT_EQ(FDataBase.Saved.size(), 2u);
  EXPECT_EQ(ActionAt(1, 0)->Name(), "Tests.Edit");
  EXPECT_EQ(ActionAt(1, 0)->ReadStr("ID"), id);
  // The Edit action lists the identifier and only the fields that changed.
  EXPECT_EQ(ParamNames(1, 0), (std::vector<std::string>{"ID", "Flag", "Note"}));
  EXPECT_EQ(FDataBase.Logged.back().Action, cUserActionEdit);
  // A Boolean field that became true is named alone, while other fields show "Field: value".
  EXPECT_EQ(FDataBase.Logged.back().Details, "Alpha, Flag, Note: new note");

  FTable.Edit();
  FTable.Note->SetValue("other");
  FTable.Post();
  // Once the note had a value, the details add it as "(was old value)".
  EXPECT_EQ(FDataBase.Logged.back().Details, "Alpha, Note: other (was new note)");

  Localization().SetActiveLanguage(cRussian);
  FTable.Edit();
  FTable.Note->SetValue("third");
  FTable.Post();
  // Only the "was" word follows the active language; the values are data.
  EXPECT_EQ(FDataBase.Logged.back().Details, "Alpha, Note: third (было other)");
}

TEST_F(TableEditing, TransactionDifferenceFieldWritesItsDifference) {
  FTable.AddPosted("Alpha", 5);
  FTable.Edit();
  FTable.Count->SetValue(8);
  FTable.Post();
  ASSERT_EQ(FDataBase.Saved.size(), 2u);
  // Count is written as a difference: 8 - 5 = 3 under Count.Difference instead of the new value.
  EXPECT_EQ(ParamNames(1, 0), (std::vector<std::string>{"ID", "Count.Difference"}));
  EXPECT_EQ(ActionAt(1, 0)->ReadStr("Count.Difference"), "3");
}

TEST_F(TableEditing, DifferenceFromANullValueIsWrittenWhole) {
  FTable.AddPosted("Alpha");
  FTable.Edit();
  FTable.Count->SetValue(8);
  FTable.Post();
  // The old Count was null, so there is no difference to take, and the whole new value is written
  // under the plain name.
  EXPECT_EQ(ParamNames(1, 0), (std::vector<std::string>{"ID", "Count"}));
}

// Only the end of the outermost update commits: nothing is saved while it is open, and then one
// transaction holds all three Add actions.
TEST_F(TableEditing, NestedUpdateBracketsWithPostsMakeOneTransaction) {
  {
    TNuvraTableUpdateGuard outer(FTable, true);
    FTable.AddPosted("A");
    {
      TNuvraTableUpdateGuard middle(FTable, true);
      FTable.AddPosted("B");
      {
        TNuvraTableUpdateGuard inner(FTable, true);
        FTable.AddPosted("C");
      }
    }
    EXPECT_TRUE(FDataBase.Saved.empty());
  }
  ASSERT_EQ(FDataBase.Saved.size(), 1u);
  EXPECT_EQ(FDataBase.SavedData(0).KnotCount(), 3u);
  EXPECT_EQ(FDataBase.Depth(), 0);
}

TEST_F(TableEditing, AppendThenCancelLeavesTheCountAndWritesNothing) {
  FTable.AddPosted("A");
  FTable.AddPosted("B");
  const std::size_t saved = FDataBase.Saved.size();
  FTable.Append();
  FTable.Name->SetValue("C");
  // The appended record already counts before the post.
  EXPECT_EQ(FTable.RecordCount(), 3);
  FTable.Cancel();
  EXPECT_EQ(FTable.RecordCount(), 2);
  EXPECT_FALSE(FTable.IsInserting());
  // Cancel removes the appended record and returns to index 1, where B was current before; nothing
  // is written.
  EXPECT_EQ(FTable.CurrentRecordIndex(), 1);
  EXPECT_EQ(FDataBase.Saved.size(), saved);
}

// With no other record to return to, Cancel leaves index -1 with both Bof and Eof set.
TEST_F(TableEditing, CancelOfTheOnlyAppendedRecordLeavesNoCurrentRecord) {
  FTable.Append();
  FTable.Cancel();
  EXPECT_EQ(FTable.RecordCount(), 0);
  EXPECT_EQ(FTable.CurrentRecordIndex(), -1);
  EXPECT_TRUE(FTable.Bof());
  EXPECT_TRUE(FTable.Eof());
  EXPECT_TRUE(FDataBase.Saved.empty());
}

TEST_F(TableEditing, CancelOfAnEditTakesBackTheValues) {
  FTable.AddPosted("Alpha", 5);
  FTable.Edit();
  FTable.Name->SetValue("Beta");
  FTable.Count->SetValue(9);
  FTable.Note->SetValue("x");
  // Cancel restores the remembered values, including the null note, and writes no transaction.
  FTable.Cancel();
  EXPECT_EQ(FTable.Name->Value(), "Alpha");
  EXPECT_EQ(FTable.Count->Value(), 5);
  EXPECT_TRUE(FTable.Note->IsNull());
  EXPECT_FALSE(FTable.IsEditing());
  EXPECT_EQ(FDataBase.Saved.size(), 1u);
}

TEST_F(TableEditing, CancelWithoutRememberedValuesKeepsTheRecord) {
  // With ntoNoCancel the values are not remembered, so Cancel keeps the edited name.
  TTestTable table(&FDataBase, {TNuvraTableOption::ntoNoCancel});
  table.IncRefCount();
  table.AddPosted("Alpha", 5);
  table.Edit();
  table.Name->SetValue("Beta");
  table.Cancel();
  EXPECT_EQ(table.Name->Value(), "Beta");
  EXPECT_EQ(table.Count->Value(), 5);
}

TEST_F(TableEditing, DeleteWritesDeleteWithOnlyTheIdentifierAndLogsTheDisplayName) {
  FTable.AddPosted("A");
  const TID id = FTable.AddPosted("B");
  FTable.AddPosted("C");
  ASSERT_TRUE(FTable.Locate(id));
  FTable.Delete();
  // Three Add transactions plus one for the Delete make four, so the Delete is at index 3.
  ASSERT_EQ(FDataBase.Saved.size(), 4u);
  EXPECT_EQ(ActionAt(3, 0)->Name(), "Tests.Delete");
  EXPECT_EQ(ParamNames(3, 0), (std::vector<std::string>{"ID"}));
  EXPECT_EQ(ActionAt(3, 0)->ReadStr("ID"), id);
  EXPECT_EQ(FDataBase.Logged.back().Action, cUserActionDelete);
  EXPECT_EQ(FDataBase.Logged.back().Record, id);
  EXPECT_EQ(FDataBase.Logged.back().Details, "B");
  EXPECT_EQ(FTable.RecordCount(), 2);
  // After deleting B at index 1, the previous record A at index 0 becomes current.
  EXPECT_EQ(FTable.Name->Value(), "A");  // the previous record became current
  EXPECT_FALSE(FTable.Locate(id));
}

// Deleting the first record makes the next one current at index 0; deleting the only one left
// gives index -1.
TEST_F(TableEditing, DeletingTheFirstRecordMakesTheFollowingOneCurrent) {
  FTable.AddPosted("A");
  FTable.AddPosted("B");
  FTable.First();
  FTable.Delete();
  EXPECT_EQ(FTable.CurrentRecordIndex(), 0);
  EXPECT_EQ(FTable.Name->Value(), "B");
  FTable.Delete();
  EXPECT_EQ(FTable.CurrentRecordIndex(), -1);
}

TEST_F(TableEditing, DeleteOfAnAppendedRecordAbandonsTheAppend) {
  FTable.Append();
  const TID id = FTable.Cur();
  FTable.Delete();
  EXPECT_FALSE(FTable.IsInserting());
  EXPECT_EQ(FTable.RecordCount(), 0);
  // The appended record's Add was never written, but a Delete for its identifier is written as the
  // only transaction.
  ASSERT_EQ(FDataBase.Saved.size(), 1u);
  EXPECT_EQ(ActionAt(0, 0)->Name(), "Tests.Delete");
  EXPECT_EQ(ActionAt(0, 0)->ReadStr("ID"), id);
}

TEST_F(TableEditing, MisuseWithoutACurrentRecordIsLoggedAndChangesNothing) {
  TLogCapture log;
  // With no current record, Edit, Delete and Post only log; nothing changes and nothing is
  // written.
  FTable.Edit();
  FTable.Delete();
  FTable.Post();
  EXPECT_FALSE(FTable.IsEditing());
  EXPECT_TRUE(FDataBase.Saved.empty());
  const std::string text = log.Text();
  EXPECT_NE(text.find("TTestTable.Edit RecordIndex"), std::string::npos);
  EXPECT_NE(text.find("TTestTable.Delete CurrentRecordIndex"), std::string::npos);
  EXPECT_NE(text.find("Tests.AfterPostNoIndex"), std::string::npos);
}

TEST_F(TableEditing, ChangesInsideAReadAreLoggedWithTheClassName) {
  TLogCapture log;
  FTable.AddPosted("A");
  {
    TNuvraTableReadGuard read(FTable);
    FTable.Edit();
    FTable.Name->SetValue("B");
    FTable.Post();
  }
  // The edit inside the read bracket is logged with the class name, yet its post still writes a
  // transaction.
  EXPECT_NE(log.Text().find("TTestTable.Edit ReadLockCount"), std::string::npos);
  EXPECT_EQ(FDataBase.Saved.size(), 2u);
}

TEST_F(TableEditing, LoggingLocksKeepUserActionsOutButNotTransactions) {
  // While logging is locked, no user action is logged, but the Add transaction is still saved.
  FTable.LockLogging();
  const TID id = FTable.AddPosted("A");
  EXPECT_TRUE(FDataBase.Logged.empty());
  EXPECT_EQ(FDataBase.Saved.size(), 1u);
  // Unlocking logs one action with the action code, record and details the caller passes.
  FTable.UnlockLogging(cUserActionEdit, id, "custom");
  ASSERT_EQ(FDataBase.Logged.size(), 1u);
  EXPECT_EQ(FDataBase.Logged[0].Details, "custom");

  // The database-wide flag has the same effect on this edit: a transaction is saved but nothing is
  // logged.
  FDataBase.LoggingLockedFlag = true;
  FTable.Edit();
  FTable.Name->SetValue("B");
  FTable.Post();
  EXPECT_EQ(FDataBase.Logged.size(), 1u);
  EXPECT_EQ(FDataBase.Saved.size(), 2u);
}

TEST_F(TableEditing, IndependentTableWritesNothing) {
  // A table built with only a name has no database link, so it reports itself independent and its
  // posts change only its own records.
  TNuvraTable table("Temp");
  table.IncRefCount();
  EXPECT_TRUE(table.IsIndependent());
  EXPECT_EQ(table.CharName(), "IndpTbl");
  table.Append();
  table.Post();
  EXPECT_EQ(table.RecordCount(), 1);
  EXPECT_TRUE(FDataBase.Saved.empty());
}

TEST_F(TableEditing, NewRecordsGetTheirDefaults) {
  // The default is set on Append and is then written with the Add, since it is not empty.
  FTable.Note->SetNewRecordDefaultValue(TVariant("default"));
  FTable.Append();
  EXPECT_EQ(FTable.Note->Value(), "default");
  FTable.Post();
  EXPECT_EQ(ActionAt(0, 0)->ReadStr("Note"), "default");
}

TEST_F(TableEditing, DataChangesAdvanceTheTableAndDataBaseVersions) {
  const int version = FTable.TableVersion();
  const int dataBaseVersion = FDataBase.Version;
  FTable.AddPosted("A");
  EXPECT_GT(FTable.TableVersion(), version);
  EXPECT_GT(FDataBase.Version, dataBaseVersion);
}

TEST_F(TableEditing, DeleteRecordsDeletesTheLocatedOnesInOneTransaction) {
  const TID a = FTable.AddPosted("A");
  FTable.AddPosted("B");
  const TID c = FTable.AddPosted("C");
  // Identifiers that are not found are skipped; a and c are deleted in one transaction with two
  // actions, at index 3 after the three adds.
  FTable.DeleteRecords({a, "missing", c});
  EXPECT_EQ(FTable.RecordCount(), 1);
  ASSERT_EQ(FDataBase.Saved.size(), 4u);
  EXPECT_EQ(FDataBase.SavedData(3).KnotCount(), 2u);
}

}  // namespace
}  // namespace nuvra::test
