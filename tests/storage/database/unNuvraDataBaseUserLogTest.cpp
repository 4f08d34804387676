// TNuvraDataBase: the user-action log. A change through a table writes its own action and the "Log.Add" of
// the user action into one transaction file; while the Log table holds no data file the log grows only in
// transactions, which the Log table shows once it loads; with a data file loaded the record is appended
// through the table. Only a session that logs user actions and is not in god mode writes log records.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "NuvraTableFixture.h"
#include "TempFolder.h"
#include "cuText.h"
#include "unDateTimeGroup.h"
#include "unGeneralValuesTable.h"
#include "unLogTable.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unNuvraTableLoading.h"
#include "unNuvraTransaction.h"
#include "unTableFileWriting.h"
#include "unTableVars.h"
#include "unTransactionFileName.h"
#include "unUserSession.h"

namespace nuvra::test {
namespace {

namespace fs = std::filesystem;

class TUserLogTest : public ::testing::Test {
 protected:
  TUserLogTest() {
    FApplication.SetMachineID("WEB");
    FUser.emplace().InitAsWebUser();
  }

  std::string Folder() const { return FFolder.Path().string() + "/"; }
  std::unique_ptr<TNuvraDataBase> Open() { return std::make_unique<TNuvraDataBase>(Folder()); }
  TLogTable& Log() { return dynamic_cast<TLogTable&>(*LogTable); }

  // The transaction files of the data folder, oldest first.
  std::vector<std::string> TransactionFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder()))
      if (IsTransactionFileName(entry.path().filename().string())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The single transaction file, read back.
  std::unique_ptr<TNuvraTransaction> OnlyTransaction() {
    const auto files = TransactionFiles();
    EXPECT_EQ(files.size(), 1u);
    auto transaction = std::make_unique<TNuvraTransaction>();
    if (!files.empty()) transaction->LoadFromFile(Folder() + files[0]);
    return transaction;
  }
  static std::vector<std::string> ActionNames(const TNuvraTransaction& ATransaction) {
    std::vector<std::string> names;
    for (TKnot* knot = ATransaction.Data().FirstKnot(); knot != nullptr; knot = knot->NextSiblingKnot())
      names.push_back(knot->Name());
    return names;
  }
  void RemoveTransactionFiles() const {
    for (const std::string& name : TransactionFiles()) fs::remove(Folder() + name);
  }

  TApplicationSession FApplication;
  std::optional<TUserSession> FUser;
  TLogCapture FLog;
  TTempFolder FFolder;
};

TEST_F(TUserLogTest, AChangeThroughATableWritesItsActionAndTheLogAddIntoOneFile) {
  const auto dataBase = Open();
  const TDateTime before = NowUTC();
  dataBase->GeneralValues()->SetValues("5", "Москва");
  const auto transaction = OnlyTransaction();
  EXPECT_EQ(ActionNames(*transaction), (std::vector<std::string>{"GeneralValues.Add", "Log.Add"}));
  const TKnot* add = transaction->Data().FindKnot("Log.Add");
  ASSERT_NE(add, nullptr);
  EXPECT_FALSE(add->ReadStr("ID").empty());
  EXPECT_EQ(add->ReadStr("TableName"), "GeneralValues");
  EXPECT_EQ(add->ReadStr("ActionCode"), "2");
  EXPECT_EQ(add->ReadStr("MachineID"), "WEB");
  EXPECT_EQ(add->ReadStr("Target"), "5");
  EXPECT_NE(add->ReadStr("DeletedRecordDisplayName").find("Москва"), std::string::npos);
  EXPECT_FALSE(add->HasParam("OWID"));
  EXPECT_FALSE(add->HasParam("OWPID"));
  // The creation moment in universal time, the time with seconds.
  EXPECT_EQ(add->ReadStr("CRDate"), FormatDateTime("yyyy.mm.dd", before));
  EXPECT_EQ(add->ReadStr("CRTime").size(), 8u);
  // "L" never names a file: the file concerns the general values (and so the log).
  EXPECT_EQ(TransactionFileCharNames(TransactionFiles()[0]).value_or("?"), dataBase->GeneralValues()->CharName());
  EXPECT_NE(FLog.Text().find("LogUserAction 2 5"), std::string::npos);
}

TEST_F(TUserLogTest, LogRecordsWaitInTransactionsUntilTheLogTableLoads) {
  const auto dataBase = Open();
  dataBase->GeneralValues()->SetValues("5", "a");
  dataBase->LogUserAction(1, nullptr, "", "");
  EXPECT_EQ(TransactionFiles().size(), 2u);
  EXPECT_EQ(Log().RefCount(), 0);
  EXPECT_EQ(Log().RecordCount(), 0);
  // A log action of no table is a file of log actions only.
  EXPECT_EQ(TransactionFileCharNames(TransactionFiles()[1]).value_or("?"), "");

  TNuvraTableReference reference(Log());
  ASSERT_EQ(Log().RecordCount(), 2);
  TNuvraTableReadGuard read(Log());
  Log().First();
  EXPECT_EQ(Log().ActionCode()->Value(), 2);
  EXPECT_EQ(Log().LoggedTableName()->Value(), "GeneralValues");
  EXPECT_EQ(Log().Target()->Value(), "5");
  EXPECT_EQ(Log().MachineID()->Value(), "WEB");
  EXPECT_FALSE(Log().CreateDateTime()->Date()->IsNull());
  Log().Next();
  EXPECT_EQ(Log().ActionCode()->Value(), 1);
  EXPECT_TRUE(Log().LoggedTableName()->IsNull());
  EXPECT_TRUE(Log().Target()->IsNull());
}

TEST_F(TUserLogTest, WithADataFileLoadedTheRecordIsAppendedThroughTheTable) {
  {
    const auto dataBase = Open();
    TNuvraTableReference reference(Log());
    Log().AppendUserAction({.Action = 1, .MachineID = "DESK"});
    SaveTableDataFiles(Log(), {});
  }
  RemoveTransactionFiles();
  const auto dataBase = Open();
  TNuvraTableReference reference(Log());
  ASSERT_TRUE(Log().Loader().DataFiles().IsAnyLoaded());
  ASSERT_EQ(Log().RecordCount(), 1);
  dataBase->GeneralValues()->SetValues("5", "a");
  ASSERT_EQ(Log().RecordCount(), 2);
  Log().Last();
  EXPECT_EQ(Log().ActionCode()->Value(), 2);
  EXPECT_EQ(Log().LoggedTableName()->Value(), "GeneralValues");
  EXPECT_EQ(Log().MachineID()->Value(), "WEB");
  EXPECT_FALSE(Log().CreateDateTime()->Time()->IsNull());
  const auto transaction = OnlyTransaction();
  EXPECT_EQ(ActionNames(*transaction), (std::vector<std::string>{"GeneralValues.Add", "Log.Add"}));
  EXPECT_EQ(transaction->Data().FindKnot("Log.Add")->ReadStr("Target"), "5");
}

// A log loaded from transaction files alone holds the process's own actions in memory as a fresh opening of
// the folder shows them: the process never applies its own file to it again.
TEST_F(TUserLogTest, ALogLoadedFromTransactionsAloneTakesTheRecordThroughTheTable) {
  {
    const auto dataBase = Open();
    dataBase->LogUserAction(1, nullptr, "", "");
    TNuvraTableReference reference(Log());
    ASSERT_FALSE(Log().Loader().DataFiles().IsAnyLoaded());
    ASSERT_EQ(Log().RecordCount(), 1);
    dataBase->GeneralValues()->SetValues("5", "a");
    EXPECT_EQ(Log().RecordCount(), 2);
    EXPECT_EQ(TransactionFiles().size(), 2u);
  }
  const auto dataBase = Open();
  TNuvraTableReference reference(Log());
  EXPECT_EQ(Log().RecordCount(), 2);
}

// Sessions and locks that keep the log from growing; the process log line is written unless logging is
// locked.
struct TNoRecordCase {
  const char* Name;
  bool NoSession;
  bool GodMode;
  bool NoLogUserActions;
  bool Locked;
  friend void PrintTo(const TNoRecordCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class TUserLogNoRecordTest : public TUserLogTest, public ::testing::WithParamInterface<TNoRecordCase> {};

TEST_P(TUserLogNoRecordTest, NoLogRecordIsWritten) {
  const TNoRecordCase& test = GetParam();
  if (test.GodMode) FUser->SetGodMode(true);
  if (test.NoLogUserActions) FUser->SetLogUserActions(false);
  if (test.NoSession) FUser.reset();
  const auto dataBase = Open();
  if (test.Locked) dataBase->LockLogging();
  dataBase->GeneralValues()->SetValues("5", "a");
  EXPECT_EQ(ActionNames(*OnlyTransaction()), (std::vector<std::string>{"GeneralValues.Add"}));
  EXPECT_EQ(FLog.Text().find("LogUserAction") != std::string::npos, !test.Locked);
}

INSTANTIATE_TEST_SUITE_P(Cases, TUserLogNoRecordTest,
                         ::testing::Values(TNoRecordCase{"NoSession", true, false, false, false},
                                           TNoRecordCase{"GodMode", false, true, false, false},
                                           TNoRecordCase{"NoLogUserActions", false, false, true, false},
                                           TNoRecordCase{"LoggingLocked", false, false, false, true}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(TUserLogTest, UnlockingWithAnActionLogsItOnceTheLockIsGone) {
  const auto dataBase = Open();
  dataBase->LockLogging();
  dataBase->LockLogging();
  dataBase->UnlockLogging(10, nullptr, "", "");
  EXPECT_TRUE(TransactionFiles().empty());
  dataBase->UnlockLogging(10, dataBase->GeneralValues(), "X1", "выход");
  const auto transaction = OnlyTransaction();
  const TKnot* add = transaction->Data().FindKnot("Log.Add");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->ReadStr("ActionCode"), "10");
  EXPECT_EQ(add->ReadStr("TableName"), "GeneralValues");
  EXPECT_EQ(add->ReadStr("DeletedRecordDisplayName"), "выход");
}

TEST_F(TUserLogTest, DetailsAreCutTo1024Characters) {
  const auto dataBase = Open();
  dataBase->LogUserAction(8, dataBase->GeneralValues(), "X1", std::string(700, 'a') + std::string(700, 'b'));
  const auto transaction = OnlyTransaction();
  const std::string details = transaction->Data().FindKnot("Log.Add")->ReadStr("DeletedRecordDisplayName");
  EXPECT_EQ(details, std::string(700, 'a') + std::string(324, 'b'));
}

}  // namespace
}  // namespace nuvra::test
