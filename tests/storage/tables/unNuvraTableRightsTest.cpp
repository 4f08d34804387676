// The user's rights enforced by the table itself: a refused edit, delete or append raises the refusal's text
// and writes nothing; an allowed one is written as before; loading and independent tables are not limited.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "NuvraTableFixture.h"
#include "cuLocalization.h"
#include "unDateTimeGroup.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableGuards.h"
#include "unTableVarLookupField.h"
#include "unUserSession.h"

namespace nuvra::test {
namespace {

using enum TNuvraTableOption;

// A table "Tests" with owners, creation moments and marks, holding records set as read from files, and the
// session of employee E1 whose rights on "Tests" the case gives.
class TNuvraTableRightsTest : public ::testing::Test {
 protected:
  // The caption "Tests" is the table name that the refusal texts show and that the <Tests> element
  // of each restriction refers to; the reference taken here is held for the whole test.
  TNuvraTableRightsTest() {
    FTable.SetTableCaption("Tests");
    FTable.AddRef();
  }

  // A record as the files hold it: owned by AOwner, created ADaysAgo days ago, carrying AMarks.
  TID AddStored(const TID& AID, const TID& AOwner, int ADaysAgo, const TIDs& AMarks) {
    // While the loading mark lives, the record counts as read from files, so the session's rights
    // are not checked. The CreateDateTime set below is kept as given, in local time, whole days
    // back, so ADaysAgo 9 gives a record nine days old.
    const TNuvraTableLoadingMark loading(FTable);
    FTable.AppendWithID(AID);
    FTable.OwnerEmployee()->ID()->SetValue(AOwner);
    FTable.CreateDateTime()->SetValueLocal(Now() - ADaysAgo);
    FTable.Marks()->SetValues(AMarks);
    FTable.Post();
    return AID;
  }
  // The session of E1 with the items and restrictions given, taken by the table.
  void LogIn(const char* AReadItems, const char* AWriteItems, const char* AAddits) {
    TUserRecord user;
    user.User = "U1";
    user.Employee = "E1";
    user.ReadItems = AReadItems;
    user.WriteItems = AWriteItems;
    user.Addits = AAddits;
    user.EmployeeMarks = TIDs{};
    FSession.InitByUserRecord(&user, 1, false, false);
    // The table takes the session's rights only when told here, so every LogIn repeats it; the
    // god-mode case below calls it again for the same reason.
    FTable.UserDefined();
  }
  // The text AChange raised; empty when it raised nothing.
  static std::string Refusal(const std::function<void()>& AChange) {
    // Only Exception is caught: any other throw leaves Refusal and fails the test.
    try {
      AChange();
    } catch (const Exception& E) {
      return E.what();
    }
    return {};
  }

  TUserSession FSession;
  TRecordingDataBase FDataBase;
  TTestTable FTable{&FDataBase, {ntoRecordsOwning, ntoUseMarksTable}};
};

TEST_F(TNuvraTableRightsTest, EachRestrictionRefusesItsEditWithItsTextAndWritesNothing) {
  struct TCase {
    const char* Addits;
    TID Record;
    const char* Russian;  // empty: allowed
  };
  // Four records of the same table: Mine and Old belong to E1, Theirs to E2; Old is nine days old;
  // Unmarked carries no mark while the others carry M1.
  AddStored("Mine", "E1", 0, {"M1"});
  AddStored("Theirs", "E2", 0, {"M1"});
  AddStored("Old", "E1", 9, {"M1"});
  AddStored("Unmarked", "E1", 0, {});
  // UO refuses Theirs whether it sits under Write or Read, and the empty restriction allows it.
  // The same nine-day-old record is refused under LM="8" and allowed under LM="1". OrMarks listing
  // M1 lifts the UO refusal, because Theirs carries M1.
  const std::vector<TCase> cases = {
      {"", "Theirs", ""},
      {"<A><Tests><Write UO=\"1\"/></Tests></A>", "Mine", ""},
      {"<A><Tests><Write UO=\"1\"/></Tests></A>", "Theirs",
       "У вас нет прав на изменение записей, относящихся к другим пользователям"},
      {"<A><Tests><Read UO=\"1\"/></Tests></A>", "Theirs",
       "У вас нет прав на изменение записей, относящихся к другим пользователям"},
      {"<A><Tests><Write LM=\"8\"/></Tests></A>", "Old",
       "У вас нет прав на изменение записей, созданных ранее определенного срока"},
      {"<A><Tests><Write LM=\"1\"/></Tests></A>", "Old", ""},
      {"<A><Tests><Write MarkOnly=\"M1\"/></Tests></A>", "Unmarked",
       "У вас нет прав на изменение записей без установленной определенной метки"},
      {"<A><Tests><Write ExceptMark=\"M1\"/></Tests></A>", "Mine",
       "У вас нет прав на изменение записей без установленной определенной метки"},
      {"<A><Tests><Write UO=\"1\" OrMarks=\"M7,M1\"/></Tests></A>", "Theirs", ""},
  };
  // Every pass writes a different note, so no edit repeats a value an earlier case already posted.
  int change = 0;
  for (const TCase& test : cases) {
    SCOPED_TRACE(std::string(test.Addits) + " " + test.Record);
    // Each case logs in anew, so no restriction of an earlier case carries into the next.
    LogIn("Tests", "Tests", test.Addits);
    // Cleared so that the size check below counts only what this case wrote.
    FDataBase.Saved.clear();
    ASSERT_TRUE(FTable.Locate(test.Record));
    const std::string refusal = Refusal([this, &change] {
      // The guard is a local of the lambda, so it is destroyed during unwinding when Edit or Post
      // throws, and the update still ends.
      const TNuvraTableUpdateGuard update(FTable, true);
      FTable.Edit();
      FTable.Note->SetValue("change " + std::to_string(++change));
      FTable.Post();
    });
    EXPECT_EQ(refusal, test.Russian);
    // An allowed edit writes exactly one saved entry; a refused one writes none.
    EXPECT_EQ(FDataBase.Saved.size(), refusal.empty() ? 1u : 0u);
    // A refusal leaves the table out of the edit state, so the next case can call Edit again.
    EXPECT_FALSE(FTable.IsEditing());
  }
}

TEST_F(TNuvraTableRightsTest, TableRightsRefuseAppendDeleteAndReadsInTheSessionsLanguage) {
  AddStored("Theirs", "E2", 0, {});
  // Rights only on a table named "Other" leave "Tests" neither readable nor writable.
  LogIn("Other", "Other", "");
  EXPECT_EQ(Refusal([this] { FTable.Append(); }), "У вас нет прав на изменение таблицы Tests");
  ASSERT_TRUE(FTable.Locate("Theirs"));
  EXPECT_EQ(Refusal([this] { FTable.Delete(); }), "У вас нет прав на изменение таблицы Tests");
  EXPECT_EQ(Refusal([this] { FTable.CurrentCheckReadAccess(true); }), "У вас нет прав на просмотр таблицы Tests");
  // With false the same check answers false instead of raising.
  EXPECT_FALSE(FTable.CurrentCheckReadAccess(false));
  // The refused Delete kept the record, and nothing at all was written.
  EXPECT_EQ(FTable.RecordCount(), 1);
  EXPECT_TRUE(FDataBase.Saved.empty());

  // The refusal text follows the active language; Russian is set back at once so later
  // expectations still read Russian.
  Localization().SetActiveLanguage(cLanguageEnglish);
  const std::string english = Refusal([this] { FTable.Delete(); });
  Localization().SetActiveLanguage(cLanguageRussian);
  EXPECT_EQ(english, "You don't have access to change Tests");

  // The only record belongs to E2, so under Read UO it is hidden: NamesAccessed comes out empty
  // while NamesAll still lists it.
  LogIn("Tests", "Tests", "<A><Tests><Read UO=\"1\"/></Tests></A>");
  EXPECT_EQ(Refusal([this] { FTable.CurrentCheckReadAccess(true); }),
            "У вас нет прав на просмотр записей, относящихся к другим пользователям");
  EXPECT_TRUE(FTable.NamesAccessed().empty());
  EXPECT_EQ(FTable.NamesAll().size(), 1u);
}

TEST_F(TNuvraTableRightsTest, NewRecordsBelongToTheSessionsEmployeeAndStayChangeable) {
  LogIn("Tests", "Tests", "<A><Tests><Write UO=\"1\" LM=\"8\"/></Tests></A>");
  // An appended record belongs to the session's employee E1, so neither UO nor LM="8" keeps it
  // from being changed.
  const TID added = FTable.AddPosted("new");
  ASSERT_TRUE(FTable.Locate(added));
  EXPECT_EQ(FTable.OwnerEmployee()->ID()->Value(), "E1");
  EXPECT_TRUE(FTable.CurrentCheckWriteAccess(false));
  FTable.Delete();
  // Two saved entries: the add and the delete.
  EXPECT_EQ(FDataBase.Saved.size(), 2u);
}

TEST_F(TNuvraTableRightsTest, LoadingGodModeAndIndependentTablesAreNotLimited) {
  // With no rights at all, AddStored still succeeds because it writes under the loading mark.
  LogIn("", "", "");
  AddStored("Loaded", "E2", 0, {});
  EXPECT_EQ(FTable.RecordCount(), 1);

  FSession.SetGodMode(true);
  // The table is told again so that it takes god mode; after that an ordinary add is not refused.
  FTable.UserDefined();
  EXPECT_EQ(Refusal([this] { FTable.AddPosted("by the system"); }), "");

  // A table made only from a name, with no database link, is not limited by the session's rights.
  TNuvraTable independent("Scratch");
  independent.AddRef();
  EXPECT_EQ(Refusal([&independent] {
              independent.Append();
              independent.Post();
            }),
            "");
}

}  // namespace
}  // namespace nuvra::test
