// TNuvraDataBase: what it asks of every table — re-reading the general values at the opening and at every
// change of "GeneralValues" or "Gen", recomputing rights from the user session, the job tables, and the
// records that refer to records of another table — and the log lines of its creation and destruction.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "NuvraTableFixture.h"
#include "TempFolder.h"
#include "unGeneralValuesTable.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unNuvraTableGuards.h"
#include "unTableRegistry.h"
#include "unUserDefinedFields.h"
#include "unUserSession.h"

namespace nuvra::test {
namespace {

using enum TNuvraFieldOption;

// FRegistry.Add is given the addresses of these pointers. The tests then reach each table through
// them once a database is open.
TNuvraTable* GGeneralValuesVar = nullptr;
TNuvraTable* GTargetVar = nullptr;
TNuvraTable* GReferringVar = nullptr;
TNuvraTable* GJobVar = nullptr;

// Counts the broadcasts it receives; its user-defined fields are described by general value "86".
class TListeningTable : public TNuvraTable {
 public:
  TListeningTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                  TNuvraTableOptions AOptions, bool AIsJobTable)
      : TNuvraTable(ADataBase, ACharName, ATableName, AOptions), FIsJobTable(AIsJobTable) {
    // The captions of these fields come from general value "86". Until it is set, field 1 keeps
    // its default caption "Информация 1".
    UserFields = new TNuvraUserDataFields(this, "Target", {}, "86");
  }
  bool IsJobTable() const override { return FIsJobTable; }
  void UpdateByGeneralValues() override {
    ++UpdateCount;
    // Records whether the general values table held a read lock while the broadcast ran. The
    // opening test expects this to be true.
    GeneralValuesReadLocked = GGeneralValuesVar->ReadLockCount() > 0;
    // The base call is what rebuilds UserFields from the new general values, so the counter alone
    // would not change captions.
    TNuvraTable::UpdateByGeneralValues();
  }
  void UserDefined() override {
    ++UserDefinedCount;
    TNuvraTable::UserDefined();
  }

  TNuvraUserDataFields* UserFields;
  int UpdateCount = 0;
  int UserDefinedCount = 0;
  bool GeneralValuesReadLocked = false;

 private:
  bool FIsJobTable;
};

// Records referring to the target table through "One" (a reference) and "Many" (references).
class TReferringTable : public TNuvraTable {
 public:
  TReferringTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                  TNuvraTableOptions AOptions, TNuvraTable* ATarget)
      : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
    One = AddRefField(this, "One", "One", ATarget);
    Many = AddRefsField(this, "Many", "Many", ATarget);
    // Other refers to the table's own records. HasLinksTo must not take these as links to the
    // target, but must find them when asked about this table.
    Other = AddRefField(this, "Other", "Other", this);
  }
  // Appends a record without writing a transaction.
  TID AddLoaded(const TID& AOne, const TIDs& AMany, const TID& AOther = {}) {
    // Loading mode lets the record be appended and posted without writing a transaction.
    BeginLoading();
    AppendWithID(GenerateUniqueID());
    if (!AOne.empty()) One->SetValue(AOne);
    if (!AMany.empty()) Many->SetValues(AMany);
    if (!AOther.empty()) Other->SetValue(AOther);
    Post();
    EndLoading();
    return Cur();
  }
  TNuvraRefField* One;
  TNuvraRefsField* Many;
  TNuvraRefField* Other;
};

class TBroadcastTest : public ::testing::Test {
 protected:
  TBroadcastTest() {
    InstallGeneralValuesTableClass(FRegistry);
    FRegistry.Add(&GGeneralValuesVar, *FRegistry.FindClass("TGeneralValuesTable"), "G", "GeneralValues");
    FRegistry.DefineClass("TListeningTable")
        .SetCreateFunc(
            [](const TNuvraTableClass&, const TNuvraTableDescriptor& ADescriptor, TTableDataBaseLink* ADataBase) {
              return std::make_unique<TListeningTable>(ADataBase, ADescriptor.CharName(), ADescriptor.TableName(),
                                                       ADescriptor.Options(), ADescriptor.TableName() == "Job");
            });
    FRegistry.DefineClass("TReferringTable")
        .SetCreateFunc(
            [](const TNuvraTableClass&, const TNuvraTableDescriptor& ADescriptor, TTableDataBaseLink* ADataBase) {
              // Referring is registered before Target, so its creation asks for the target table
              // first and passes it to the reference fields.
              TNuvraTable* target = NuvraDataBase()->CheckTableCreated(&GTargetVar);
              return std::make_unique<TReferringTable>(ADataBase, ADescriptor.CharName(), ADescriptor.TableName(),
                                                       ADescriptor.Options(), target);
            });
    FRegistry.Add(&GReferringVar, *FRegistry.FindClass("TReferringTable"), "R", "Referring");
    FRegistry.Add(&GTargetVar, *FRegistry.FindClass("TListeningTable"), "T", "Target");
    FRegistry.Add(&GJobVar, *FRegistry.FindClass("TListeningTable"), "J", "Job");
  }

  std::unique_ptr<TNuvraDataBase> Open() {
    // Each call opens a new database over the same temporary folder. What one database saved is
    // therefore read back by the next.
    return std::make_unique<TNuvraDataBase>(FFolder.Path().string() + "/", "", &FRegistry);
  }
  static TListeningTable& Target() { return static_cast<TListeningTable&>(*GTargetVar); }
  static TReferringTable& Referring() { return static_cast<TReferringTable&>(*GReferringVar); }

  TApplicationSession FApplication;
  TLogCapture FLog;
  TTempFolder FFolder;
  TNuvraTableDescriptors FRegistry;
};

TEST_F(TBroadcastTest, TheOpeningLetsEveryTableReadTheGeneralValuesOnceUnderARead) {
  const auto dataBase = Open();
  EXPECT_EQ(Target().UpdateCount, 1);
  // The general values were read-locked during the broadcast, and the lock was released
  // afterwards.
  EXPECT_TRUE(Target().GeneralValuesReadLocked);
  EXPECT_EQ(GGeneralValuesVar->ReadLockCount(), 0);
  const std::string log = FLog.Text();
  const auto begin = log.find("UpdateByGeneralValues.Begin");
  const auto end = log.find("UpdateByGeneralValues.End");
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  EXPECT_LT(begin, end);
  // The broadcast must finish before the database logs its creation.
  EXPECT_LT(end, log.find("DataBase.Created"));
}

TEST_F(TBroadcastTest, AChangeOfTheGeneralValuesRebuildsTheUserDefinedFields) {
  const auto dataBase = Open();
  EXPECT_EQ(Target().UserFields->Fields(1)->Caption(), "Информация 1");
  dataBase->GeneralValues()->SetValues("86", R"(<UserDataMeta><Item1 Caption="Цвет"/></UserDataMeta>)");
  // One update comes from the opening and at least one from the change.
  EXPECT_GE(Target().UpdateCount, 2);
  EXPECT_EQ(Target().UserFields->Fields(1)->Caption(), "Цвет");
  EXPECT_FALSE(Target().UserFields->Fields(1)->HasOption(foHidden));
  // Setting the same value again changes nothing and broadcasts nothing.
  const int count = Target().UpdateCount;
  dataBase->GeneralValues()->SetValues("86", R"(<UserDataMeta><Item1 Caption="Цвет"/></UserDataMeta>)");
  EXPECT_EQ(Target().UpdateCount, count);
}

TEST_F(TBroadcastTest, GeneralValuesFromTransactionFilesApplyAtTheOpeningAndAfterAFullReload) {
  // The temporary database saves the value and is destroyed at once. The second opening gets the
  // value only by replaying what was saved.
  Open()->GeneralValues()->SetValues("86", R"(<UserDataMeta><Item1 Caption="Цвет"/></UserDataMeta>)");
  const auto dataBase = Open();
  EXPECT_EQ(Target().UserFields->Fields(1)->Caption(), "Цвет");
  const int count = Target().UpdateCount;
  // A full reload broadcasts again and leaves no read lock behind.
  dataBase->Reload(true);
  EXPECT_GT(Target().UpdateCount, count);
  EXPECT_EQ(GGeneralValuesVar->ReadLockCount(), 0);
  EXPECT_EQ(Target().UserFields->Fields(1)->Caption(), "Цвет");
}

TEST_F(TBroadcastTest, UserDefinedTakesEveryTablesRightsFromTheSession) {
  const auto dataBase = Open();
  // With a live session, UserDefined takes rights from it; a cleared session grants none.
  TUserSession session;
  dataBase->UserDefined();
  EXPECT_EQ(Target().UserDefinedCount, 1);
  EXPECT_FALSE(Target().UserHasReadAccess()) << "a cleared session has no rights";
  EXPECT_FALSE(Target().UserHasWriteAccess());
  session.InitAsWebUser();
  dataBase->UserDefined();
  EXPECT_TRUE(Target().UserHasReadAccess());
  EXPECT_TRUE(Target().UserHasWriteAccess());
  session.Clear();
  session.SetGodMode(true);
  dataBase->UserDefined();
  EXPECT_TRUE(Target().UserHasWriteAccess());
  // The second flag applies the user's rights under god mode. The session was cleared, so no write
  // right remains.
  session.SetGodMode(true, true);
  dataBase->UserDefined();
  EXPECT_FALSE(Target().UserHasWriteAccess()) << "god mode with the user's rights applies them";
  const std::string log = FLog.Text();
  EXPECT_LT(log.find("DataBase.UserDefined.Begin"), log.find("DataBase.UserDefined.End"));
}

TEST_F(TBroadcastTest, WithoutASessionTheTablesKeepFullRights) {
  const auto dataBase = Open();
  // No TUserSession exists here, so the tables keep full rights.
  dataBase->UserDefined();
  EXPECT_TRUE(Target().UserHasReadAccess());
  EXPECT_TRUE(Target().UserHasWriteAccess());
}

TEST_F(TBroadcastTest, JobTablesAreListedInCreationOrder) {
  const auto dataBase = Open();
  // Only the table named "Job" answers IsJobTable with true.
  ASSERT_EQ(dataBase->JobTableCount(), 1);
  EXPECT_EQ(dataBase->JobTables(0), GJobVar);
}

TEST_F(TBroadcastTest, HasLinksToFindsTheRecordsThatReferToTheGivenRecords) {
  const auto dataBase = Open();
  TNuvraTableReference reference(Referring());
  const TID first = Referring().AddLoaded("t1", {});
  // The second record refers through Many to t2, t3 and t1, in that order.
  const TID second = Referring().AddLoaded("", {"t2", "t3", "t1"});
  Referring().AddLoaded("", {}, "t1");  // refers to its own table only

  EXPECT_FALSE(dataBase->HasLinksTo(Target(), {"t9"}, nullptr, false));
  // An empty list of identifiers finds nothing.
  EXPECT_FALSE(dataBase->HasLinksTo(Target(), {}, nullptr, false));
  EXPECT_TRUE(dataBase->HasLinksTo(Target(), {"t3"}, nullptr, false));

  TNuvraRecordLinks links;
  EXPECT_TRUE(dataBase->HasLinksTo(Target(), {"t1", "t3"}, &links, false));
  // Without details, each referring record is listed once with an empty third field. The second
  // record appears once, though it refers to both t1 and t3.
  EXPECT_EQ(links, (TNuvraRecordLinks{{GReferringVar, first, ""}, {GReferringVar, second, ""}}));
  links.clear();
  EXPECT_TRUE(dataBase->HasLinksTo(Target(), {"t1", "t3"}, &links, true));
  // With details, there is one entry per matched reference. The second record's entries follow its
  // own order (t3, then t1), not the order of the requested identifiers.
  EXPECT_EQ(links, (TNuvraRecordLinks{
                       {GReferringVar, first, "t1"}, {GReferringVar, second, "t3"}, {GReferringVar, second, "t1"}}));
  links.clear();
  EXPECT_TRUE(dataBase->HasLinksTo(Referring(), {"t1"}, &links, true)) << "a table may refer to itself";
  // Only the third record's Other field refers to t1 of its own table.
  EXPECT_EQ(links.size(), 1u);
}

TEST_F(TBroadcastTest, DestructionLogsEveryStep) {
  Open().reset();
  const std::string log = FLog.Text();
  std::size_t at = 0;
  for (const char* line :
       {"DataBase.Destroy.Begin", "DataBase.Destroy.Tables 4", "DataBase.Destroy.TablesDeleted",
        "DataBase.Destroy.FreeLoadedTransactions", "DataBase.ResetLoadedTransactions", "DataBase.Destroy.End"}) {
    // Each search starts where the previous line was found, so the lines must appear in this
    // order.
    const auto found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << line;
    at = found;
  }
}

}  // namespace
}  // namespace nuvra::test
