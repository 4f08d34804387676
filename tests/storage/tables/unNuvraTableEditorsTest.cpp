// The editors standard fields: the list of employees who edited a record and its last element, and the
// update when an edited record is posted.

#include <gtest/gtest.h>

#include "NuvraTableFixture.h"

namespace nuvra::test {
namespace {

// A test table with editors whose current user's employee the test sets.
class TEditedTable : public TTestTable {
 public:
  explicit TEditedTable(TTableDataBaseLink* ADataBase) : TTestTable(ADataBase) {
    AddEditorsField("Editors", "Last editor");
  }
  TID Employee;

 protected:
  TID CurrentUserEmployee() const override { return Employee; }
};

class TableEditors : public ::testing::Test {
 protected:
  // Edits the current record's count and posts it.
  void EditAndPost(std::int32_t ACount) {
    FTable.Edit();
    FTable.Count->SetValue(ACount);
    FTable.Post();
  }

  TApplicationSession FSession;
  TRecordingDataBase FDataBase;
  TEditedTable FTable{&FDataBase};
};

TEST_F(TableEditors, FieldsAndMacros) {
  EXPECT_EQ(FTable.Editors()->FieldName(), "Editors");
  EXPECT_EQ(FTable.Editors()->Macro(), "EDITORS");
  EXPECT_EQ(FTable.LastEditor()->FieldName(), "LastEditor");
  EXPECT_EQ(FTable.LastEditor()->Macro(), "LASTEDITOR");
  EXPECT_TRUE(FTable.LastEditor()->HasOption(TNuvraFieldOption::foNoStore));
  TNuvraTable plain("Tests");
  EXPECT_EQ(plain.Editors(), nullptr);
}

TEST_F(TableEditors, WithoutAKnownEmployeeNothingIsRecorded) {
  TEditedTable table(&FDataBase);
  table.AddPosted("Alpha");
  table.Edit();
  table.Count->SetValue(2);
  table.Post();
  EXPECT_TRUE(table.Editors()->IsNull());
  EXPECT_TRUE(table.LastEditor()->IsNull());
}

TEST_F(TableEditors, EditsAppendTheEmployeeUnlessItIsAlreadyTheLast) {
  FTable.Employee = "E1";
  FTable.AddPosted("Alpha");
  // Appending is not editing.
  EXPECT_TRUE(FTable.Editors()->IsNull());
  EditAndPost(1);
  EditAndPost(2);
  EXPECT_EQ(FTable.Editors()->Values(), (TIDs{"E1"}));
  FTable.Employee = "E2";
  EditAndPost(3);
  FTable.Employee = "E1";
  EditAndPost(4);
  EXPECT_EQ(FTable.Editors()->Values(), (TIDs{"E1", "E2", "E1"}));
  EXPECT_EQ(FTable.LastEditor()->Value(), "E1");
  // The list is written with the edit.
  const TKnot* action = FDataBase.SavedData(FDataBase.Saved.size() - 1).FirstKnot();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->ReadStr("Editors"), "E1,E2,E1");
}

TEST_F(TableEditors, LockedEditorsLoadingAndUnchangedEditsRecordNothing) {
  FTable.Employee = "E1";
  FTable.AddPosted("Alpha");
  FTable.LockEditors();
  EditAndPost(1);
  FTable.UnlockEditors();
  EXPECT_TRUE(FTable.Editors()->IsNull());
  FTable.BeginLoading();
  EditAndPost(2);
  FTable.EndLoading();
  EXPECT_TRUE(FTable.Editors()->IsNull());
  EditAndPost(3);
  EXPECT_EQ(FTable.Editors()->Values(), (TIDs{"E1"}));
}

}  // namespace
}  // namespace nuvra::test
