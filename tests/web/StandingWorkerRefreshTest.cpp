// A standing worker keeps its database up to date with the transaction files other programs save into the
// account folder between two queries, and with the files it saves itself, each change counted once: the
// real worker program takes a new API key from an edit of "Gen" and drops it again when the file is
// removed; a test worker whose command adds to a ".Difference" field sees its own and foreign additions
// exactly once.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "AccountSettingsFiles.h"
#include "StandingWorkerBlock.h"
#include "TempFolder.h"
#include "cuKnot.h"
#include "unNuvraTransaction.h"
#include "unTransactionFileName.h"

namespace nuvra {
namespace {

namespace fs = std::filesystem;

const std::string cUnknownCommand = "Команда в запросе не задана или задана некорректно";
const std::string cInvalidApiKey = "Invalid API-key";

// The names of the transaction files in AFolder.
std::set<std::string> TransactionFiles(const std::string& AFolder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(AFolder))
    if (IsTransactionFileName(entry.path().filename().string())) names.insert(entry.path().filename().string());
  return names;
}

// An installation in a temporary folder: the worker program AProgram of the build (path below the build
// folder) with its settings file (a short poll interval) and the account folder "acc-1".
class TWorkerInstallation {
 public:
  explicit TWorkerInstallation(const std::string& AProgram) {
    const char* build = std::getenv("NUVRA_BUILD_DIR");
    if (build == nullptr) throw std::runtime_error("NUVRA_BUILD_DIR is not set (ctest sets it)");
    const std::string name = fs::path(AProgram).filename().string();
    FProgram = FTemp / ("bin/" + name);
    fs::create_directories(FTemp.Path() / "bin");
    fs::create_directories(Account());
    std::error_code error;
    fs::create_hard_link(std::string(build) + "/" + AProgram, FProgram, error);
    if (error) fs::copy_file(std::string(build) + "/" + AProgram, FProgram);
    FTemp.WriteFile("bin/" + name + ".ini",
                    "[Settings]\nDataBasePath=../accounts\nPollInterval=20\nLog=1\nLogPath=logs\n");
  }
  std::string Account() const { return FTemp / "accounts/acc-1"; }
  // Everything the workers of the installation logged.
  std::string LogText() const {
    std::string text;
    if (!fs::exists(FTemp.Path() / "bin/logs")) return text;
    for (const auto& entry : fs::recursive_directory_iterator(FTemp.Path() / "bin/logs"))
      if (entry.is_regular_file()) text += test::ReadWholeFile(entry.path());
    return text;
  }
  // A standing worker for the account, with AArguments added to its command line.
  std::unique_ptr<test::TStandingWorkerBlock> Start(std::vector<std::string> AArguments = {}) const {
    AArguments.insert(AArguments.begin(), "db=acc-1");
    return std::make_unique<test::TStandingWorkerBlock>(FProgram, AArguments);
  }

 private:
  test::TTempFolder FTemp;
  std::string FProgram;
};

// Another program of the product on another machine changes the account's API key: it opens the
// database, edits the "Gen" record, and its transaction bracket saves the file. Returns the file's name.
std::string ChangeApiKeyAsAnotherProgram(const std::string& AAccount, const std::string& AWebApiKey) {
  const std::set<std::string> before = TransactionFiles(AAccount);
  {
    TApplicationSession session;
    session.SetMachineID("DESK1");
    TNuvraDataBase dataBase(AAccount);
    dataBase.SetBackupTransactions(false);
    auto& gen = dynamic_cast<TGenTable&>(*dataBase.Gen());
    gen.SetCurrentRecordIndex(0);
    gen.Edit();
    gen.WebApiKey()->SetValue(AWebApiKey);
    gen.Post();
  }
  std::vector<std::string> added;
  for (const std::string& name : TransactionFiles(AAccount))
    if (!before.contains(name)) added.push_back(name);
  EXPECT_EQ(added.size(), 1u);
  return added.empty() ? std::string() : added.front();
}

// The front end passes the API key on the worker's command line, so two standing workers of the account,
// started with the keys "k1" and "k2", show which key the account holds at each query.
TEST(StandingWorkerRefresh, AnApiKeyChangedByAnotherProgramHoldsFromTheNextQueryUntilItsFileIsRemoved) {
  const TWorkerInstallation installation("app/NuvraApartmentsPublic");
  test::WriteAccountSettingsFiles(installation.Account(), {"k1", "", false, ""});
  const auto withK1 = installation.Start({"apikey=k1"});
  const auto withK2 = installation.Start({"apikey=k2"});
  const auto statuses = [&] {
    return std::vector<std::string>{withK1->AskStatus({"command=Nope"}), withK2->AskStatus({"command=Nope"})};
  };
  EXPECT_EQ(statuses(), (std::vector<std::string>{cUnknownCommand, cInvalidApiKey}));

  const std::string file = ChangeApiKeyAsAnotherProgram(installation.Account(), "k2");
  EXPECT_TRUE(file.ends_with("}DESK1.ts")) << file;
  EXPECT_EQ(statuses(), (std::vector<std::string>{cInvalidApiKey, cUnknownCommand}));
  EXPECT_EQ(statuses(), (std::vector<std::string>{cInvalidApiKey, cUnknownCommand}));

  // Without the file the workers read the account again from its table files.
  fs::remove(installation.Account() + "/" + file);
  EXPECT_EQ(statuses(), (std::vector<std::string>{cUnknownCommand, cInvalidApiKey}));
}

// What "Show" or "Bump" of the counter worker answers as the count.
std::string CountIn(const std::string& AAnswer) {
  if (!AAnswer.starts_with("OK\r\n")) return AAnswer;
  TKnot knot;
  knot.SetAsText(AAnswer.substr(4));
  return knot.ReadStr("Count", "?");
}

// Another program adds ADifference to the counter: a transaction file named as the product names them.
std::string AddToCounterAsAnotherProgram(const std::string& AAccount, int ADifference) {
  const auto transaction = TNuvraTransaction::CreateNew("", "NuvraApartments", "8.35");
  transaction->WriteActionEdit("Tests", "counter")->WriteInt("Count.Difference", ADifference);
  transaction->AddTableCharNameUsed("T");
  return transaction->SaveToFolder(AAccount + "/", "DESK1");
}

TEST(StandingWorkerRefresh, EveryAdditionCountsOnceWhetherTheWorkerOrAnotherProgramSavedIt) {
  const TWorkerInstallation installation("tests/CounterWorker");
  auto worker = installation.Start();
  EXPECT_EQ(CountIn(worker->Ask({"command=Show"})), "missing");
  EXPECT_EQ(CountIn(worker->Ask({"command=Bump"})), "3");
  // The refresh before this query finds the worker's own file among the new ones and leaves it out.
  EXPECT_EQ(CountIn(worker->Ask({"command=Show"})), "3");
  ASSERT_EQ(TransactionFiles(installation.Account()).size(), 1u);

  const std::string foreign = AddToCounterAsAnotherProgram(installation.Account(), 100);
  EXPECT_EQ(foreign.find("{T}DESK1.ts"), 18u) << foreign;
  EXPECT_EQ(CountIn(worker->Ask({"command=Bump"})), "106");
  EXPECT_EQ(CountIn(worker->Ask({"command=Bump", "by=5"})), "111");
  EXPECT_EQ(CountIn(worker->Ask({"command=Show"})), "111");
  EXPECT_EQ(CountIn(worker->Ask({"command=Show"})), "111");
  EXPECT_EQ(TransactionFiles(installation.Account()).size(), 4u);

  // The files say the same to a worker that reads them all at start-up.
  {
    const auto second = installation.Start();
    EXPECT_EQ(CountIn(second->Ask({"command=Show"})), "111");
  }
  // Without the other program's file the worker reads the account again: its own three additions remain.
  fs::remove(installation.Account() + "/" + foreign);
  EXPECT_EQ(CountIn(worker->Ask({"command=Show"})), "11");
  EXPECT_EQ(CountIn(worker->Ask({"command=Bump", "by=1"})), "12");
  EXPECT_EQ(CountIn(worker->Ask({"command=Show"})), "12");
  worker.reset();
  const std::string log = installation.LogText();
  EXPECT_NE(log.find("AddedTransactions " + foreign), std::string::npos);
  EXPECT_NE(log.find("HasDeletedTransactions"), std::string::npos);
}

std::size_t CountOf(const std::string& AText, std::string_view APart) {
  std::size_t count = 0;
  for (std::size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1)) ++count;
  return count;
}

// Waits until the installation's log holds AText ACount times (workers got that far); false after ten seconds.
bool WaitForLog(const TWorkerInstallation& AInstallation, std::string_view AText, std::size_t ACount) {
  for (int i = 0; i < 1000; ++i) {
    if (CountOf(AInstallation.LogText(), AText) >= ACount) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(StandingWorkerRefresh, AFileSavedBetweenTheOpeningAndTheFirstQueryCounts) {
  const TWorkerInstallation installation("tests/CounterWorker");
  EXPECT_EQ(CountIn(installation.Start()->Ask({"command=Bump"})), "3");
  AddToCounterAsAnotherProgram(installation.Account(), 1);
  auto worker = installation.Start();
  ASSERT_TRUE(WaitForLog(installation, "DataBase.Created", 2));
  AddToCounterAsAnotherProgram(installation.Account(), 10);
  EXPECT_EQ(CountIn(worker->Ask({"command=Bump", "by=100"})), "114");
  EXPECT_EQ(CountIn(worker->Ask({"command=Show"})), "114");
}

// A program that copies a file into the folder without a rename shows it half written for a while: the
// query meanwhile answers the reading error, and the worker goes on and counts the file once it is whole.
TEST(StandingWorkerRefresh, AFileThatCannotBeReadYetAnswersItsErrorUntilItIsWhole) {
  const TWorkerInstallation installation("tests/CounterWorker");
  auto worker = installation.Start();
  EXPECT_EQ(CountIn(worker->Ask({"command=Bump"})), "3");
  const test::TTempFolder elsewhere;
  const std::string name = AddToCounterAsAnotherProgram(elsewhere.Path().string(), 100);
  const std::string bytes = test::ReadWholeFile(elsewhere / name);
  const std::string target = installation.Account() + "/" + name;
  // Written in place, as "cat file > folder/name" writes it.
  const auto writeInPlace = [&](std::string_view ABytes) {
    std::ofstream(target, std::ios::binary).write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
  };
  writeInPlace(std::string_view(bytes).substr(0, bytes.size() / 2));
  for (int i = 0; i < 2; ++i) {
    const std::string answer = worker->Ask({"command=Show"});
    EXPECT_TRUE(answer.starts_with("Ошибка чтения " + name)) << answer;
  }
  writeInPlace(bytes);
  EXPECT_EQ(CountIn(worker->Ask({"command=Show"})), "103");
  EXPECT_EQ(CountIn(worker->Ask({"command=Bump", "by=1"})), "104");
  const auto fresh = installation.Start();
  EXPECT_EQ(CountIn(fresh->Ask({"command=Show"})), "104");
}

}  // namespace
}  // namespace nuvra
