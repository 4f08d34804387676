// Applying transaction files to a table: an account with a table file and then transaction files loads with
// every file applied in name order, temporary transactions only while valid, and only the files and actions
// that concern the table.

#include "unTransactionApply.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TransactionAccountFixture.h"
#include "cuDateTime.h"
#include "cuException.h"
#include "unNuvraTableLoading.h"

namespace nuvra::test {
namespace {

using enum TNuvraTableOption;

class TTransactionApplyTest : public TTransactionAccountTest {
 protected:
  void SetUp() override { Register(); }
};

TEST_F(TTransactionApplyTest, AnAccountLoadsWithEveryActionInNameOrder) {
  // WriteTableFile returns the IDs in the order of its rows, so ids[0] is Anna, ids[1] Boris and
  // ids[2] Clara.
  const std::vector<TID> ids = WriteTableFile({{"Anna", 3}, {"Boris", 10}, {"Clara", 1}});
  const TID anna = ids[0], boris = ids[1], clara = ids[2];
  // Written out of name order: the later name wins.
  WriteTransaction("20240101_000000009{T}WEB.ts",
                   [&](TKnot& R) { Action(R, "Tests.Edit", anna).WriteStr("Note", "last"); });
  // Applied first by name order: it adds "dora", leaves Anna's name alone because Anna already
  // exists, and sets Anna's note to "first", which the file ending 009 later overwrites.
  WriteTransaction("20240101_000000001{T}WEB.ts", [&](TKnot& R) {
    Action(R, "Tests.Add", "dora").WriteStr("Name", "Dora");
    Action(R, "Tests.Add", anna).WriteStr("Name", "Not Anna");  // the record exists: nothing changes
    Action(R, "Tests.Edit", anna).WriteStr("Note", "first");
  });
  // "O1T" lists the name T among its char names, so this file concerns Tests. A Count.Difference
  // of 5 on Boris's 10 gives 15. "dora" exists by now, so its Count becomes 4. "nobody" has no
  // record and is not appended.
  WriteTransaction("20240101_000000002{O1T}WEB.ts", [&](TKnot& R) {
    Action(R, "Tests.Edit", boris).WriteStr("Count.Difference", "5");
    Action(R, "Tests.Edit", "dora").WriteStr("Count", "4");
    Action(R, "Tests.Edit", "nobody").WriteStr("Note", "x");
  });
  WriteTransaction("20240101_000000003{T}WEB.ts", [&](TKnot& R) { Action(R, "Tests.Delete", clara); });
  EXPECT_FALSE(TTestTable(nullptr).HasOption(ntoAutoAppendByEditingTransactions));

  // Opening loads the table file and then applies the four files in the order 001, 002, 003, 009.
  TTestTable& tests = OpenTests();
  // The 3 loaded records, plus Dora, minus the deleted Clara, leave 3.
  EXPECT_EQ(tests.RecordCount(), 3);
  EXPECT_EQ(ValueOf(anna, tests.Name), "Anna");
  EXPECT_EQ(ValueOf(anna, tests.Note), "last");
  EXPECT_EQ(ValueOf(boris, tests.Count), "15");
  EXPECT_EQ(ValueOf("dora", tests.Name), "Dora");
  EXPECT_EQ(ValueOf("dora", tests.Count), "4");
  EXPECT_EQ(ValueOf(clara, tests.Name), "missing");
  EXPECT_EQ(ValueOf("nobody", tests.Name), "missing");
  // Set by the edit of "nobody", a record that was never loaded.
  EXPECT_TRUE(tests.Loader().LoadState().HasTransactionsOverNonloadedRecords);
  // Applying writes nothing back.
  EXPECT_EQ(TransactionFiles().size(), 4u);
  const std::string log = FLog.Text();
  EXPECT_NE(log.find("ApplyTransactions.Begin Tests"), std::string::npos);
  EXPECT_NE(log.find("ApplyTransactions.End 3"), std::string::npos);
  EXPECT_NE(log.find("LoadedFilesCount 4"), std::string::npos);
  EXPECT_NE(log.find("ApplyCount 4"), std::string::npos);
}

// The first file's LDT is before now and the second file's is after. Only the second file's
// "Temporary" action takes effect. The edits outside "Temporary" leave Note empty in both files.
TEST_F(TTransactionApplyTest, TemporaryTransactionsApplyOnlyUntilTheirLDT) {
  const TID anna = WriteTableFile({{"Anna", 3}})[0];
  WriteTransaction("20240101_000000001{T}WEB.ts", [&](TKnot& R) {
    R.WriteDateTime("LDT", NowUTC() - 1);
    Action(*R.AddKnot("Temporary"), "Tests.Edit", anna).WriteStr("Name", "Expired");
    Action(R, "Tests.Edit", anna).WriteStr("Note", "expired too");
  });
  WriteTransaction("20240101_000000002{T}WEB.ts", [&](TKnot& R) {
    R.WriteDateTime("LDT", NowUTC() + 1);
    Action(*R.AddKnot("Temporary"), "Tests.Edit", anna).WriteStr("Name", "Held");
    Action(R, "Tests.Edit", anna).WriteStr("Note", "outside Temporary");
  });
  TTestTable& tests = OpenTests();
  EXPECT_EQ(ValueOf(anna, tests.Name), "Held");
  EXPECT_EQ(ValueOf(anna, tests.Note), "");
  const std::string log = FLog.Text();
  EXPECT_NE(log.find("TransactionLDT.Expired"), std::string::npos);
  EXPECT_NE(log.find("TransactionLDT.OK"), std::string::npos);
}

// Each file below changes Anna's name if it applies, so the name staying "Anna" shows that none of
// them was applied.
TEST_F(TTransactionApplyTest, OnlyFilesAndActionsOfTheTableApply) {
  const TID anna = WriteTableFile({{"Anna", 3}})[0];
  // The returned lambda outlives this call, so it keeps AValue by value. It holds anna by
  // reference, and anna lives until the test ends.
  const auto rename = [&](const std::string& AValue) {
    return [&, AValue](TKnot& R) { Action(R, "Tests.Edit", anna).WriteStr("Name", AValue); };
  };
  // "{}" lists no table name, "{O}" names another table, and "{T1}" is a different name from "T".
  WriteTransaction("20240101_000000001{}WEB.ts", rename("log only"));
  WriteTransaction("20240101_000000002{O}WEB.ts", rename("other table"));
  WriteTransaction("20240101_000000003{T1}WEB.ts", rename("T1 is not T"));
  // The file concerns T, but its action belongs to the table TestsX.
  WriteTransaction("20240101_000000004{T}WEB.ts",
                   [&](TKnot& R) { Action(R, "TestsX.Edit", anna).WriteStr("Name", "TestsX"); });
  // A damaged log-only file is skipped unread.
  std::ofstream(Folder() + "20240101_000000005{}WEB.ts", std::ios::binary) << "\x00\xCA\x9A\x3B damaged";
  TTestTable& tests = OpenTests();
  EXPECT_EQ(ValueOf(anna, tests.Name), "Anna");
  // A file name without braces applies to every table, so the reload picks up this rename.
  WriteTransaction("20240101_000000006WEB.ts", rename("no char names: every table"));
  FDataBase->Reload(true);
  EXPECT_EQ(ValueOf(anna, tests.Name), "no char names: every table");
}

// The parameter: whether "Tests" has ntoAutoAppendByEditingTransactions.
class TAutoAppendTest : public TTransactionAccountTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // The test parameter decides whether the single auto-append option is registered.
    Register(GetParam() ? TNuvraTableOptions{ntoAutoAppendByEditingTransactions} : TNuvraTableOptions{});
  }
};

TEST_P(TAutoAppendTest, EditOfAMissingRecordAppendsItOnlyWithAutoAppend) {
  WriteTableFile({{"Anna", 3}});
  WriteTransaction("20240101_000000001{T}WEB.ts",
                   [](TKnot& R) { Action(R, "Tests.Edit", "new").WriteStr("Name", "New"); });
  TTestTable& tests = OpenTests();
  // With the option, the edit of the missing "new" creates it. Without it, nothing is added and
  // the load notes a transaction over a record that was not loaded.
  EXPECT_EQ(ValueOf("new", tests.Name), GetParam() ? "New" : "missing");
  EXPECT_EQ(tests.Loader().LoadState().HasTransactionsOverNonloadedRecords, !GetParam());
}

INSTANTIATE_TEST_SUITE_P(Options, TAutoAppendTest, ::testing::Bool());

TEST_F(TTransactionApplyTest, AFileOfAnotherDataBaseFailsTheLoad) {
  WriteTableFile({{"Anna", 3}});
  ASSERT_FALSE(FDataBaseID.empty());
  // The third argument writes the file for a database ID other than FDataBaseID, and opening the
  // table then throws.
  WriteTransaction(
      "20240101_000000001{T}WEB.ts", [](TKnot& R) { Action(R, "Tests.Add", "x"); }, "OtherBase");
  EXPECT_THROW(OpenTests(), EReadProtectedFile);
  FTests = nullptr;
}

}  // namespace
}  // namespace nuvra::test
