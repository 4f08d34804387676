// TNuvraDataBase: the listing of transaction files (skipping the newest on request) and reloading after
// files changed on disk, fully or with the new files only.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "TransactionAccountFixture.h"
#include "unNuvraTableLoading.h"

namespace nuvra::test {
namespace {

using enum TNuvraTableOption;

class TReloadTest : public TTransactionAccountTest {
 protected:
  void AddToCount(const std::string& AName, const TID& AID, int ADifference) {
    WriteTransaction(AName, [&](TKnot& R) { Action(R, "Tests.Edit", AID).WriteInt("Count.Difference", ADifference); });
  }
};

TEST_F(TReloadTest, AnIncrementalReloadAppliesTheNewFilesOnce) {
  Register();
  const TID anna = WriteTableFile({{"Anna", 3}})[0];
  AddToCount("20240101_000000001{T}WEB.ts", anna, 1);
  TTestTable& tests = OpenTests();
  ASSERT_EQ(ValueOf(anna, tests.Count), "4");
  AddToCount("20240101_000000002{T}WEB.ts", anna, 10);
  WriteTransaction("20240101_000000003{O}WEB.ts",
                   [&](TKnot& R) { Action(R, "Tests.Edit", anna).WriteStr("Name", "O"); });
  FDataBase->Reload(false, {"20240101_000000003{O}WEB.ts", "20240101_000000002{T}WEB.ts"});
  EXPECT_EQ(ValueOf(anna, tests.Count), "14");
  EXPECT_EQ(ValueOf(anna, tests.Name), "Anna");
  EXPECT_EQ(FDataBase->TransactionCount(), 3);
  // A full reload reads every file again from the table file on: each difference counts once.
  FDataBase->Reload(true);
  EXPECT_EQ(ValueOf(anna, tests.Count), "14");
  const std::string log = FLog.Text();
  EXPECT_NE(log.find("DataBase.Reload.Begin 0"), std::string::npos);
  EXPECT_NE(log.find("HasTransactionsFor Tests"), std::string::npos);
  EXPECT_NE(log.find("DataBase.Reload.Begin 1"), std::string::npos);
  EXPECT_NE(log.find("LoadNonFirst"), std::string::npos);
  EXPECT_NE(log.find("DataBase.Reload.End"), std::string::npos);
}

TEST_F(TReloadTest, AFileThisProcessSavedIsNotAppliedAgain) {
  Register();
  const TID anna = WriteTableFile({{"Anna", 3}})[0];
  TTestTable& tests = OpenTests();
  ASSERT_EQ(FDataBase->TransactionCount(), 0);
  AddToCount("20240101_000000001{T}WEB.ts", anna, 10);
  FDataBase->TransactionSaved("20240101_000000001{T}WEB.ts");
  AddToCount("20240101_000000002{T}WEB.ts", anna, 1);
  FDataBase->Reload(false, {"20240101_000000001{T}WEB.ts", "20240101_000000002{T}WEB.ts"});
  EXPECT_EQ(ValueOf(anna, tests.Count), "4");
  // The save held its file at once, the reload the other one.
  EXPECT_EQ(FDataBase->TransactionCount(), 2);
}

TEST_F(TReloadTest, AFullReloadDropsTheChangesOfARemovedFile) {
  Register();
  const TID anna = WriteTableFile({{"Anna", 3}})[0];
  WriteTransaction("20240101_000000001{T}WEB.ts", [&](TKnot& R) {
    Action(R, "Tests.Edit", anna).WriteStr("Note", "gone soon");
    Action(R, "Tests.Add", "dora").WriteStr("Name", "Dora");
  });
  TTestTable& tests = OpenTests();
  ASSERT_EQ(ValueOf(anna, tests.Note), "gone soon");
  std::filesystem::remove(Folder() + "20240101_000000001{T}WEB.ts");
  FDataBase->Reload(true);
  EXPECT_EQ(ValueOf(anna, tests.Note), "");
  EXPECT_EQ(ValueOf("dora", tests.Name), "missing");
  EXPECT_EQ(FDataBase->TransactionCount(), 0);
}

TEST_F(TReloadTest, SkippedNewestFilesApplyAfterTheFirstReload) {
  Register();
  FSkipLastTransactions = 2;
  const TID anna = WriteTableFile({{"Anna", 3}})[0];
  for (int i = 1; i <= 5; ++i) AddToCount("20240101_00000000" + std::to_string(i) + "{T}WEB.ts", anna, 1);
  TTestTable& tests = OpenTests();
  EXPECT_EQ(ValueOf(anna, tests.Count), "6");
  EXPECT_EQ(FDataBase->TransactionCount(), 3);
  FDataBase->Reload(true);
  EXPECT_EQ(ValueOf(anna, tests.Count), "8");
  EXPECT_EQ(FDataBase->SkipLastTransactions(), 0);
  EXPECT_NE(FLog.Text().find("SkipLastTransactionsUsed 2"), std::string::npos);
}

TEST_F(TReloadTest, ASingleRecordTableReturnsToItsDefaultsBeforeAFullReload) {
  Register({ntoSingleRecordTable});
  TTestTable& tests = OpenTests();
  const TID record = tests.Cur();
  WriteTransaction("20240101_000000001{T}WEB.ts", [&](TKnot& R) {
    TKnot& edit = Action(R, "Tests.Edit", record);
    edit.WriteStr("Name", "From a file");
    edit.WriteInt("Count.Difference", 5);
  });
  FDataBase->Reload(false, {"20240101_000000001{T}WEB.ts"});
  ASSERT_EQ(ValueOf(record, tests.Name), "From a file");
  // Read again from the defaults, the difference is not added twice.
  FDataBase->Reload(true);
  EXPECT_EQ(ValueOf(record, tests.Count), "5");
  std::filesystem::remove(Folder() + "20240101_000000001{T}WEB.ts");
  FDataBase->Reload(true);
  EXPECT_EQ(ValueOf(record, tests.Name), "");
  EXPECT_EQ(ValueOf(record, tests.Count), "");
  EXPECT_EQ(tests.RecordCount(), 1);
}

// A file half written by a copy without rename, or of another database, ends the reload there: the files
// before it are applied and held, the error is raised, and the next reload starts with it.
TEST_F(TReloadTest, AnUnreadableFileStopsTheReloadAtItUntilItCanBeRead) {
  Register();
  const TID anna = WriteTableFile({{"Anna", 3}})[0];
  TTestTable& tests = OpenTests();
  AddToCount("20240101_000000001{T}WEB.ts", anna, 1);
  AddToCount("20240101_000000003{T}WEB.ts", anna, 100);
  const std::string broken = "20240101_000000002{T}WEB.ts";
  for (const std::string& bytes : {std::string("\x00\xCA\x9A\x3B\x78\x9C", 6), std::string()}) {
    std::filesystem::remove(Folder() + broken);
    if (bytes.empty()) {
      WriteTransaction(
          broken, [&](TKnot& R) { Action(R, "Tests.Edit", anna).WriteInt("Count.Difference", 10); }, "AnotherBase");
    } else {
      FFolder.WriteFile(broken, bytes);
    }
    const std::vector<std::string> added{"20240101_000000001{T}WEB.ts", broken, "20240101_000000003{T}WEB.ts"};
    EXPECT_THROW(FDataBase->Reload(false, added), EReadProtectedFile);
    EXPECT_EQ(ValueOf(anna, tests.Count), "4");
    EXPECT_EQ(FDataBase->HeldTransactionFiles(), std::vector<std::string>{"20240101_000000001{T}WEB.ts"});
    EXPECT_FALSE(FDataBase->FullReloadPending());
  }
  std::filesystem::remove(Folder() + broken);
  AddToCount(broken, anna, 10);
  FDataBase->Reload(false, {broken, "20240101_000000003{T}WEB.ts"});
  EXPECT_EQ(ValueOf(anna, tests.Count), "114");
  EXPECT_EQ(FDataBase->TransactionCount(), 3);
}

// A standing worker applies file after file for as long as it runs: what a refresh read is not kept once
// the loaded tables hold it, and a table that loads later reads the file again.
TEST_F(TReloadTest, AnIncrementalReloadKeepsNoTransactionItApplied) {
  Register();
  const TID anna = WriteTableFile({{"Anna", 3}})[0];
  TTestTable& tests = OpenTests();
  AddToCount("20240101_000000001{T}WEB.ts", anna, 5);
  FDataBase->Reload(false, {"20240101_000000001{T}WEB.ts"});
  EXPECT_EQ(ValueOf(anna, tests.Count), "8");
  EXPECT_EQ(FDataBase->LoadedTransactions().Find("20240101_000000001{T}WEB.ts"), nullptr);
  tests.Release();
  tests.Loader().LoadState().TransactionsLoaded = false;  // as after a full reload without references
  tests.AddRef();
  EXPECT_EQ(ValueOf(anna, tests.Count), "8");
}

// The held files are those of the opening listing; a file another program saves later reaches a table
// only through a reload, also when this process saved a file in between, so that no table applies it twice.
TEST_F(TReloadTest, ASaveDoesNotLetATableTakeFilesThatNoReloadApplied) {
  Register();
  const TID anna = WriteTableFile({{"Anna", 3}})[0];
  TTestTable& tests = OpenTests();
  AddToCount("20240101_000000001{T}WEB.ts", anna, 10);
  FDataBase->TransactionSaved("20240101_000000002{T}WEB.ts");
  tests.Release();
  tests.Loader().LoadState().TransactionsLoaded = false;
  tests.AddRef();
  EXPECT_EQ(ValueOf(anna, tests.Count), "3");
  FDataBase->Reload(false, {"20240101_000000001{T}WEB.ts"});
  EXPECT_EQ(ValueOf(anna, tests.Count), "13");
}

TEST_F(TReloadTest, TheOpeningRemovesTemporaryFilesOfSavesThatEndedLongAgo) {
  Register();
  const auto twoHoursAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
  for (const char* name : {"20240101_000000001{T}WEB.new-0A1B2C", "recent.new-ABCDEF", "other.new-XYZ123", "old.txt"}) {
    FFolder.WriteFile(name, "x");
    if (std::string_view(name) != "recent.new-ABCDEF") std::filesystem::last_write_time(Folder() + name, twoHoursAgo);
  }
  OpenTests();
  EXPECT_FALSE(std::filesystem::exists(Folder() + "20240101_000000001{T}WEB.new-0A1B2C"));
  for (const char* kept : {"recent.new-ABCDEF", "other.new-XYZ123", "old.txt"})
    EXPECT_TRUE(std::filesystem::exists(Folder() + kept)) << kept;
}

}  // namespace
}  // namespace nuvra::test
