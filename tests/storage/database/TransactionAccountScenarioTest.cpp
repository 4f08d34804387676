// One account as other programs leave it: a table file and then transaction files of every kind (adds,
// edits with plain values and with ".Difference", deletes, temporary transactions expired and valid,
// log-only files, a damaged log-only file, files for other tables and of another database). Opening it
// replays the files in name order, whatever order they were written in; the records that result are
// listed as one table.

#include <gtest/gtest.h>

#include <fstream>

#include "TransactionAccountFixture.h"
#include "cuDateTime.h"
#include "cuException.h"
#include "unNuvraTableLoading.h"

namespace nuvra::test {
namespace {

// One record as the table should hold it after loading.
struct TExpectedRecord {
  TID ID;
  std::string Name;  // "missing" when there must be no such record
  std::string Count;
  std::string Note;
};

class TTransactionAccountScenarioTest : public TTransactionAccountTest {
 protected:
  void SetUp() override { Register(); }

  // An "Edit" of AID with the parameters AParams (name, value), in order.
  static void Edit(TKnot& AParent, const TID& AID, const std::vector<std::pair<std::string, std::string>>& AParams) {
    TKnot& edit = Action(AParent, "Tests.Edit", AID);
    for (const auto& [name, value] : AParams) edit.WriteStr(name, value);
  }

  // A transaction of another program valid until ALDT: only the actions under "Temporary" count.
  void WriteTemporary(const std::string& AName, TDateTime ALDT, const std::function<void(TKnot&)>& ATemporary,
                      const std::function<void(TKnot&)>& ARoot) {
    WriteTransaction(AName, [&](TKnot& R) {
      R.WriteDateTime("LDT", ALDT);
      ATemporary(*R.AddKnot("Temporary"));
      ARoot(R);
    });
  }

  void ExpectRecords(const std::vector<TExpectedRecord>& AExpected) {
    for (const TExpectedRecord& record : AExpected) {
      EXPECT_EQ(ValueOf(record.ID, FTests->Name), record.Name) << record.ID;
      if (record.Name == "missing") continue;
      EXPECT_EQ(ValueOf(record.ID, FTests->Count), record.Count) << record.ID;
      EXPECT_EQ(ValueOf(record.ID, FTests->Note), record.Note) << record.ID;
    }
  }
};

TEST_F(TTransactionAccountScenarioTest, AnAccountLoadsWithEveryFileAppliedByNameOrder) {
  const std::vector<TID> ids = WriteTableFile({{"Anna", 3}, {"Boris", 10}, {"Clara", 1}, {"Dmitry", 7}});
  const TID anna = ids[0], boris = ids[1], clara = ids[2], dmitry = ids[3];
  // Written first, named last: its plain value of Dora's count comes after the difference of file 2 and
  // before the difference of file 10.
  WriteTransaction("20240105_120000009{T}WEB.ts", [&](TKnot& R) {
    Edit(R, anna, {{"Note", "last"}});
    Edit(R, "dora", {{"Count", "20"}});
  });
  WriteTransaction("20240105_120000001{T}DESK1.ts", [&](TKnot& R) {
    TKnot& add = Action(R, "Tests.Add", "dora");
    add.WriteStr("Name", "Dora");
    add.WriteStr("Count", "4");
    add.WriteStr("Note", "new");
    Action(R, "Tests.Add", anna).WriteStr("Name", "Not Anna");  // the identifier exists: nothing changes
    Edit(R, anna, {{"Note", "first"}});
  });
  WriteTransaction("20240105_120000002{O1T}WEB.ts", [&](TKnot& R) {
    Edit(R, boris, {{"Count.Difference", "5"}});
    Edit(R, "dora", {{"Count.Difference", "2"}, {"Unknown", "ignored"}});
    Edit(R, "nobody", {{"Note", "not loaded"}});
  });
  WriteTemporary(
      "20240105_120000003{T}DESK1.ts", NowUTC() - 1.0 / 24,
      [&](TKnot& T) {
        Edit(T, anna, {{"Name", "Expired"}});
      },
      [&](TKnot& R) {
        Edit(R, boris, {{"Count.Difference", "100"}});
      });
  WriteTemporary(
      "20240105_120000004{T}DESK1.ts", NowUTC() + 1.0 / 24,
      [&](TKnot& T) {
        Edit(T, clara, {{"Note", "held"}});
      },
      [&](TKnot& R) {
        Edit(R, clara, {{"Count.Difference", "50"}});
      });
  WriteTransaction("20240105_120000005{}WEB.ts", [&](TKnot& R) { Edit(R, anna, {{"Name", "log only"}}); });
  std::ofstream(Folder() + "20240105_120000006{}WEB.ts", std::ios::binary) << "\x00\xCA\x9A\x3B damaged";
  WriteTransaction("20240105_120000007{T}DESK2.ts", [&](TKnot& R) {
    Action(R, "Tests.Delete", dmitry);
    Edit(R, boris, {{"Count.Difference", "-2"}});
  });
  // Another database's file that concerns only another table is never opened.
  WriteTransaction(
      "20240105_120000008{O}DESK9.ts", [](TKnot& R) { Action(R, "Tests.Add", "foreign").WriteStr("Name", "x"); },
      "OtherBase");
  WriteTransaction("20240105_120000010{T}WEB.ts", [&](TKnot& R) {
    Edit(R, "dora", {{"Count.Difference", "1"}});
    Edit(R, anna, {{"Note.Difference", "x"}});  // a text cannot take a difference: the note stays
    Action(R, "Tests.Delete", "nobody");
    Action(R, "TestsX.Delete", anna);  // another table's action
  });

  TTestTable& tests = OpenTests();
  ExpectRecords({
      {anna, "Anna", "3", "last"},
      {boris, "Boris", "13", ""},
      {clara, "Clara", "1", "held"},
      {dmitry, "missing", "", ""},
      {"dora", "Dora", "21", "new"},
      {"nobody", "missing", "", ""},
      {"foreign", "missing", "", ""},
  });
  EXPECT_EQ(tests.RecordCount(), 4);
  EXPECT_TRUE(tests.Loader().LoadState().HasTransactionsOverNonloadedRecords);
  const std::string log = FLog.Text();
  EXPECT_NE(log.find("TransactionLDT.Expired"), std::string::npos);
  EXPECT_NE(log.find("TransactionLDT.OK"), std::string::npos);
  EXPECT_NE(log.find("LoadedFilesCount 7"), std::string::npos);
  EXPECT_NE(log.find("ApplyCount 7"), std::string::npos);
  // Applying wrote nothing back.
  EXPECT_EQ(TransactionFiles().size(), 10u);
}

TEST_F(TTransactionAccountScenarioTest, AFileOfAnotherDataBaseForTheTableFailsTheLoadWithItsText) {
  const TID anna = WriteTableFile({{"Anna", 3}})[0];
  WriteTransaction("20240105_120000001{T}DESK1.ts", [&](TKnot& R) { Edit(R, anna, {{"Note", "ours"}}); });
  WriteTransaction(
      "20240105_120000002{T}DESK9.ts",
      [&](TKnot& R) {
        Edit(R, anna, {{"Note", "theirs"}});
      },
      "OtherBase");
  try {
    OpenTests();
    FAIL() << "the load did not fail";
  } catch (const EReadProtectedFile& E) {
    EXPECT_EQ(E.Message(),
              "Ошибка чтения 20240105_120000002{T}DESK9.ts: транзакция принадлежит другой базе "
              "данных. Подробности: рабочая база данных " +
                  FDataBaseID + ", транзакция для базы данных OtherBase");
  }
  FTests = nullptr;
  // Without the foreign file the account loads again.
  FDataBase.reset();
  std::filesystem::remove(Folder() + "20240105_120000002{T}DESK9.ts");
  TTestTable& tests = OpenTests();
  EXPECT_EQ(ValueOf(anna, tests.Note), "ours");
}

}  // namespace
}  // namespace nuvra::test
