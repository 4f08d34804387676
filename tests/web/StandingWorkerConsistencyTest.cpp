// A standing worker holds what a fresh worker loads from the same folder. For half a minute, in rounds,
// programs of the product save transaction files into the account folder at the same time (the account tool
// appending edits, additions and deletions of "Days", "Clients" and "Gen", test workers adding ".Difference"s
// to "Tests"), some of them killed at random moments, while a standing test worker answers a query every
// 100 ms and saves files of its own. Between the rounds a half-written copy, a file of another database, a
// file with the extension ".TS" and a file removed and written again under its name come and go. The
// standing worker must answer every query; when it cannot read a file it says so in the status line of that
// query and names the file; and every digest of its tables it gives while no such file is in the folder
// equals the digest of a worker started afresh on the folder.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "DigestAnswer.h"
#include "ProcessRunner.h"
#include "StandingWorkerBlock.h"
#include "TempFolder.h"
#include "WorkerInstallation.h"

namespace nuvra {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using TClock = std::chrono::steady_clock;
using test::DigestDifference;
using test::RecordsOf;
using test::TableLine;
using test::TDigest;

// The rounds go on for cRunTime, and on a busy machine until cMinComparedDigests were compared, but not past
// cLongestRunTime.
constexpr auto cRunTime = std::chrono::seconds(30);
constexpr auto cLongestRunTime = std::chrono::seconds(120);
constexpr int cMinComparedDigests = 50;
constexpr int cSaversPerRound = 4;
constexpr auto cQueryInterval = std::chrono::milliseconds(100);
constexpr int cFixedDays = 5;
constexpr int cCounters = 3;
const std::string cDataBaseID = "ConsistencyDataBase001";
const std::string cOtherDataBaseID = "OtherDataBase000000001";

std::set<std::string> FolderNames(const std::string& AFolder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(AFolder)) names.insert(entry.path().filename().string());
  return names;
}

std::string Joined(const std::set<std::string>& ANames) {
  std::string text;
  for (const std::string& name : ANames) text += "    " + name + "\n";
  return text.empty() ? "    (none)\n" : text;
}

void WriteBytes(const std::string& APath, std::string_view ABytes, std::ios::openmode AMode = std::ios::trunc) {
  std::ofstream out(APath, std::ios::binary | AMode);
  out.write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
}

// An account with fixed days, clients and general values, its files encrypted with ADataBaseID.
json AccountDescription(const std::string& ADataBaseID) {
  json days = json::array();
  for (int i = 0; i < cFixedDays; ++i)
    days.push_back({{"ID", "day-fixed-" + std::to_string(i)},
                    {"Date", "2030-01-0" + std::to_string(i + 1)},
                    {"OverrideWeekDay", i + 1}});
  return {{"dataBaseID", ADataBaseID},
          {"gen", {{"UseCustomCurrencyString", true}, {"CustomCurrencyString", "EUR"}}},
          {"generalValues", {{"1", "Consistency Hotel"}}},
          {"tables",
           {{{"name", "Days"}, {"records", days}},
            {{"name", "Clients"}, {"records", {{{"ID", "client-fixed-0"}}, {{"ID", "client-fixed-1"}}}}}}}};
}

// The actions of one transaction, in the account tool's form.
using TActions = std::vector<json>;

json Action(const std::string& AAction, const std::string& ATable, json ARecord) {
  return {{"action", AAction}, {"table", ATable}, {"record", std::move(ARecord)}};
}

// One saving program of a round: what it runs and when it is killed (never when KillAfterMs is 0).
struct TSaver {
  std::string Program;
  std::vector<std::string> Arguments;
  std::string Description;
  bool AnswersQuery = false;  // a worker whose standard output begins with the query's status line
  std::string AddedDay = {};  // the day it adds, deletable once it saved
  int KillAfterMs = 0;
};

class StandingWorkerConsistency : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Temp() / "tmp");
    fs::create_directories(Temp() / "held");
    fs::create_directories(Temp() / "actions");
    WriteAccount(AccountDescription(cDataBaseID), Account());
    WriteAccount(AccountDescription(cDataBaseID), Temp() / "staging");
    WriteAccount(AccountDescription(cOtherDataBaseID), Temp() / "other");
    const unsigned seed = std::random_device()();
    FRandom.seed(seed);
    RecordProperty("seed", std::to_string(seed));
    std::cout << "random seed " << seed << "\n";
  }

  const test::TTempFolder& Temp() const { return FInstallation.Temp(); }
  std::string Account() const { return FInstallation.Account(); }
  std::string AccountFile(const std::string& AName) const { return Account() + "/" + AName; }
  int Random(int AFrom, int ATo) { return std::uniform_int_distribution<int>(AFrom, ATo)(FRandom); }

  // --- the account tool -----------------------------------------------------------------------------------

  test::TProcessResult RunTool(const std::vector<std::string>& AArguments, int ATimeoutMs = 60000) const {
    return test::RunProcess(FTool, AArguments, {"TMPDIR=" + (Temp() / "tmp")}, {}, ATimeoutMs);
  }

  void WriteAccount(const json& ADescription, const std::string& AFolder) const {
    const std::string description =
        Temp().WriteFile("actions/account-" + std::to_string(++FFileCount) + ".json", ADescription.dump());
    const test::TProcessResult written = RunTool({"write", description, AFolder});
    ASSERT_EQ(written.ExitCode, 0) << written.Stderr;
  }

  // The path of a file holding AActions as a transaction for the tool's "append".
  std::string TransactionDescription(const TActions& AActions) const {
    return Temp().WriteFile("actions/transaction-" + std::to_string(++FFileCount) + ".json",
                            json{{"actions", AActions}}.dump());
  }

  // Appends AActions to the account in AFolder; returns the name of the saved file.
  std::string Append(const std::string& AFolder, const TActions& AActions) const {
    const test::TProcessResult appended = RunTool({"append", AFolder, TransactionDescription(AActions)});
    EXPECT_EQ(appended.ExitCode, 0) << appended.Stderr;
    const std::string saved = appended.Stdout.starts_with("Saved ") ? appended.Stdout.substr(6) : std::string();
    return saved.substr(0, saved.find('\n'));
  }

  // A transaction file of this account's database adding the client AClientID, made in the staging copy of
  // the account and taken out of it: its name and its bytes.
  std::pair<std::string, std::string> StagedClientFile(const std::string& AClientID) const {
    return TakenOut(Temp() / "staging", Append(Temp() / "staging", {Action("Add", "Clients", {{"ID", AClientID}})}));
  }

  // The same from the account of another database.
  std::pair<std::string, std::string> ForeignClientFile(const std::string& AClientID) const {
    return TakenOut(Temp() / "other", Append(Temp() / "other", {Action("Add", "Clients", {{"ID", AClientID}})}));
  }

  static std::pair<std::string, std::string> TakenOut(const std::string& AFolder, const std::string& AName) {
    const std::string bytes = test::ReadWholeFile(AFolder + "/" + AName);
    fs::remove(AFolder + "/" + AName);
    return {AName, bytes};
  }

  // Puts ABytes into the account under AName in one step, as a finished copy appears.
  void Place(const std::string& AName, std::string_view ABytes) const {
    const std::string copy = Temp() / ("held/" + AName);
    WriteBytes(copy, ABytes);
    fs::rename(copy, AccountFile(AName));
  }

  // --- the standing worker --------------------------------------------------------------------------------

  // Starts the standing worker and waits until it has opened the account and looks at its block.
  void StartStandingWorker() {
    const std::size_t started = Occurrences(FInstallation.LogText(), "ExecuteQueries.Begin");
    FStanding = FInstallation.Start();
    const auto deadline = TClock::now() + std::chrono::seconds(30);
    while (Occurrences(FInstallation.LogText(), "ExecuteQueries.Begin") == started && TClock::now() < deadline &&
           FStanding->Process().Running())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  static std::size_t Occurrences(const std::string& AText, const std::string& AWhat) {
    std::size_t count = 0;
    for (std::size_t at = AText.find(AWhat); at != std::string::npos; at = AText.find(AWhat, at + 1)) ++count;
    return count;
  }

  // The standing worker's answer to AParams, checked: it answered, and a status other than "OK" names a file
  // that no reader can take at this moment. A worker that did not answer is reported and replaced.
  std::optional<std::string> AskStanding(const std::vector<std::string>& AParams, const std::string& AMoment) {
    ++FQueries;
    const std::string answer = FStanding->Ask(AParams);
    if (answer == "<no answer>") {
      ADD_FAILURE() << Where(AMoment) << "the standing worker did not answer (" << FStanding->Process().ExitText()
                    << ")\n"
                    << FolderReport();
      StartStandingWorker();
      return std::nullopt;
    }
    const std::string status = answer.substr(0, answer.find("\r\n"));
    if (status != "OK") {
      const bool namesOne = std::any_of(FUnreadable.begin(), FUnreadable.end(), [&](const std::string& AName) {
        return status.find(AName) != std::string::npos;
      });
      EXPECT_TRUE(namesOne) << Where(AMoment) << "the standing worker answered \"" << status
                            << "\", which names no file that cannot be read; unreadable now:\n"
                            << Joined(FUnreadable);
    }
    return answer;
  }

  // A standing digest, well-formed when it is "OK".
  std::optional<TDigest> StandingDigest(const std::string& AMoment) {
    const std::optional<std::string> answer = AskStanding({"command=Digest"}, AMoment);
    if (!answer) return std::nullopt;
    TDigest digest = test::ParseDigest(*answer);
    if (digest.Ok()) {
      EXPECT_TRUE(test::WellFormed(digest)) << Where(AMoment) << "a malformed digest:\n" << *answer;
    }
    return digest;
  }

  TDigest FreshDigest() const {
    const test::TProcessResult fresh = FInstallation.RunQuery({"command=Digest"});
    if (fresh.TimedOut || fresh.ExitCode != 0)
      return {"<fresh worker: exit " + std::to_string(fresh.ExitCode) + ">", {fresh.Stderr}};
    return test::ParseDigest(fresh.Stdout);
  }

  // Asks the standing worker for a digest while every file of the folder can be read and nothing saves, and
  // compares it with a fresh worker's; returns the fresh digest. A standing worker that differs is reported
  // and replaced, so that the rounds after it test the refresh again.
  TDigest CompareWithFresh(const std::string& AMoment) {
    const std::optional<TDigest> standing = StandingDigest(AMoment);
    const TDigest fresh = FreshDigest();
    EXPECT_TRUE(fresh.Ok()) << Where(AMoment) << "a fresh worker answered \"" << fresh.Status << "\"\n"
                            << (fresh.Tables.empty() ? "" : fresh.Tables.front());
    if (standing && !standing->Ok())
      ADD_FAILURE() << Where(AMoment) << "the standing worker answered \"" << standing->Status
                    << "\" though every file can be read\n"
                    << FolderReport();
    if (!standing || !standing->Ok() || !fresh.Ok()) return Remembered(fresh);
    ++FCompared;
    if (standing->Tables != fresh.Tables) {
      ADD_FAILURE() << Where(AMoment) << "the standing worker's tables differ from a fresh worker's:\n"
                    << DigestDifference(*standing, fresh) << FolderReport();
      StartStandingWorker();
    }
    return Remembered(fresh);
  }

  TDigest Remembered(const TDigest& AFresh) {
    FSettledFiles = FolderNames(Account());
    return AFresh;
  }

  std::string Where(const std::string& AMoment) const {
    return "round " + std::to_string(FRound) + ", " + AMoment + ": ";
  }

  // The account's files added and removed since the previous comparison, and the unreadable ones.
  std::string FolderReport() const {
    const std::set<std::string> now = FolderNames(Account());
    std::set<std::string> added, removed;
    std::set_difference(now.begin(), now.end(), FSettledFiles.begin(), FSettledFiles.end(),
                        std::inserter(added, added.end()));
    std::set_difference(FSettledFiles.begin(), FSettledFiles.end(), now.begin(), now.end(),
                        std::inserter(removed, removed.end()));
    return "  files added since the previous comparison:\n" + Joined(added) + "  files removed since then:\n" +
           Joined(removed) + "  files that cannot be read:\n" + Joined(FUnreadable);
  }

  // --- the savers -----------------------------------------------------------------------------------------

  // A saver of a random kind; one in three is killed after a random delay.
  TSaver RandomSaver(int AIndex) {
    TSaver saver = RandomSaverKind(AIndex);
    if (Random(0, 2) == 0) saver.KillAfterMs = Random(5, 400);
    return saver;
  }

  TSaver RandomSaverKind(int AIndex) {
    const std::string tag = std::to_string(FRound) + "-" + std::to_string(AIndex);
    switch (Random(0, 3)) {
      case 0: {
        const std::string counter = "counter-" + std::to_string(Random(0, cCounters - 1));
        const std::string by = std::to_string(Random(-5, 9));
        return {.Program = FInstallation.Program(),
                .Arguments = {"db=acc-1", "command=Bump", "id=" + counter, "by=" + by},
                .Description = "bump " + counter + " by " + by,
                .AnswersQuery = true};
      }
      case 1: return DaysSaver(tag);
      case 2:
        return ToolSaver({Action("Edit", "Gen", {{"ID", "Gen"}, {"CustomCurrencyString", RandomLetters(3)}}),
                          Action("Edit", "Days", {{"ID", FixedDay()}, {"OverrideWeekDay", Random(1, 7)}})},
                         "edit Gen and a day");
      default: return ToolSaver({Action("Add", "Clients", {{"ID", "client-" + tag}})}, "add client-" + tag);
    }
  }

  // Adds a day, edits a fixed one and deletes one added in an earlier round, when there is one.
  TSaver DaysSaver(const std::string& ATag) {
    const std::string added = "day-" + ATag;
    TActions actions = {
        Action("Add", "Days", {{"ID", added}, {"Date", RandomDate()}, {"OverrideWeekDay", Random(1, 7)}}),
        Action("Edit", "Days", {{"ID", FixedDay()}, {"OverrideWeekDay", Random(1, 7)}})};
    std::string description = "add " + added;
    if (!FDeletableDays.empty()) {
      const std::string deleted =
          FDeletableDays[static_cast<std::size_t>(Random(0, static_cast<int>(FDeletableDays.size()) - 1))];
      std::erase(FDeletableDays, deleted);
      actions.push_back(Action("Delete", "Days", {{"ID", deleted}}));
      description += ", delete " + deleted;
    }
    TSaver saver = ToolSaver(actions, description);
    saver.AddedDay = added;
    return saver;
  }

  TSaver ToolSaver(const TActions& AActions, const std::string& ADescription) const {
    return {.Program = FTool,
            .Arguments = {"append", Account(), TransactionDescription(AActions)},
            .Description = "tool: " + ADescription};
  }

  std::string FixedDay() { return "day-fixed-" + std::to_string(Random(0, cFixedDays - 1)); }
  std::string RandomDate() {
    char date[11];
    std::snprintf(date, sizeof date, "2031-%02d-%02d", Random(1, 12), Random(1, 28));
    return date;
  }
  std::string RandomLetters(int ACount) {
    std::string letters;
    for (int i = 0; i < ACount; ++i) letters += static_cast<char>('A' + Random(0, 25));
    return letters;
  }

  // Runs the savers at the same time; meanwhile the standing worker answers a digest every 100 ms and now
  // and then bumps a counter of its own.
  void RunSaverRound() {
    std::vector<TSaver> savers;
    for (int i = 0; i < cSaversPerRound; ++i) savers.push_back(RandomSaver(i));
    std::vector<test::TProcessResult> results(savers.size());
    std::atomic<int> running = static_cast<int>(savers.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < savers.size(); ++i)
      threads.emplace_back([&, i] {
        const int timeout = savers[i].KillAfterMs > 0 ? savers[i].KillAfterMs : 60000;
        results[i] =
            test::RunProcess(savers[i].Program, savers[i].Arguments, {"TMPDIR=" + (Temp() / "tmp")}, {}, timeout);
        --running;
      });
    for (int query = 0; running > 0; ++query) {
      if (query % 4 == 3)
        AskStanding({"command=Bump", "id=counter-standing", "by=2"}, "a bump while the savers run");
      else
        StandingDigest("a digest while the savers run");
      std::this_thread::sleep_for(cQueryInterval);
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t i = 0; i < savers.size(); ++i) CheckSaver(savers[i], results[i]);
  }

  void CheckSaver(const TSaver& ASaver, const test::TProcessResult& AResult) {
    if (AResult.TimedOut) {
      ++FKilledSavers;
      return;
    }
    const bool saved = AResult.ExitCode == 0 && (!ASaver.AnswersQuery || AResult.Stdout.starts_with("OK"));
    EXPECT_TRUE(saved) << Where("the savers") << ASaver.Description << " failed (exit " << AResult.ExitCode << "):\n"
                       << AResult.Stdout << AResult.Stderr;
    if (saved && !ASaver.AddedDay.empty()) FDeletableDays.push_back(ASaver.AddedDay);
  }

  // --- files in the way, and files that change under their name -------------------------------------------

  // A copy written in two steps without a rename: the standing worker reports it while it is half there and
  // takes it once it is whole.
  void HalfWrittenCopy() {
    const int clients = RecordsOf(FLastFresh, "Clients");
    const auto [name, bytes] = StagedClientFile("client-half-" + std::to_string(FRound));
    FUnreadable.insert(name);
    WriteBytes(AccountFile(name), std::string_view(bytes).substr(0, bytes.size() / 2));
    ExpectReadingError(name, "a half-written copy");
    WriteBytes(AccountFile(name), std::string_view(bytes).substr(bytes.size() / 2), std::ios::app);
    FUnreadable.erase(name);
    FLastFresh = CompareWithFresh("the copy completed");
    EXPECT_EQ(RecordsOf(FLastFresh, "Clients"), clients + 1) << Where("the copy completed") << name;
  }

  // A file of another database: reported at each query while it is there, by the standing and a fresh worker.
  void ForeignFile() {
    const auto [name, bytes] = ForeignClientFile("client-foreign-" + std::to_string(FRound));
    FUnreadable.insert(name);
    Place(name, bytes);
    ExpectReadingError(name, "a file of another database");
    ExpectReadingError(name, "a file of another database, asked again");
    EXPECT_FALSE(FreshDigest().Ok()) << Where("a file of another database") << "a fresh worker took " << name;
    fs::remove(AccountFile(name));
    FUnreadable.erase(name);
    FLastFresh = CompareWithFresh("the file of another database removed");
  }

  // A finished file whose extension is ".TS" counts as a transaction file.
  void UpperCaseExtension() {
    const int clients = RecordsOf(FLastFresh, "Clients");
    const auto [name, bytes] = StagedClientFile("client-upper-" + std::to_string(FRound));
    const std::string upper = name.substr(0, name.size() - 3) + ".TS";
    Place(upper, bytes);
    FLastFresh = CompareWithFresh("a file named " + upper);
    EXPECT_EQ(RecordsOf(FLastFresh, "Clients"), clients + 1) << Where("a file named " + upper) << "it did not count";
  }

  // A file removed and written again under the same name with another content between two queries.
  void FileWrittenAgainUnderItsName() {
    const std::string tag = std::to_string(FRound);
    const std::string name = Append(Account(), {Action("Add", "Clients", {{"ID", "client-again-a-" + tag}})});
    const TDigest before = CompareWithFresh("a file to be written again");
    const auto staged = StagedClientFile("client-again-b-" + tag);
    fs::remove(AccountFile(name));
    Place(name, staged.second);
    FLastFresh = CompareWithFresh(name + " written again");
    EXPECT_NE(TableLine(FLastFresh, "Clients"), TableLine(before, "Clients")) << Where(name + " written again");
  }

  // Two files that arrive against the order of their names, the later-named one first, a query between them.
  void FilesOutOfNameOrder() {
    const std::string tag = std::to_string(FRound);
    const auto [earlier, earlierBytes] = StagedClientFile("client-earlier-" + tag);
    const auto [later, laterBytes] = StagedClientFile("client-later-" + tag);
    Place(later, laterBytes);
    FLastFresh = CompareWithFresh(later + " before " + earlier);
    Place(earlier, earlierBytes);
    FLastFresh = CompareWithFresh(earlier + " after " + later);
  }

  void ExpectReadingError(const std::string& AName, const std::string& AMoment) {
    const std::optional<std::string> answer = AskStanding({"command=Digest"}, AMoment);
    if (answer) {
      EXPECT_FALSE(answer->starts_with("OK\r\n")) << Where(AMoment) << "the standing worker took " << AName;
    }
  }

  void DisturbAfterRound() {
    switch (FRound % 5) {
      case 0: return FilesOutOfNameOrder();
      case 1: return HalfWrittenCopy();
      case 2: return ForeignFile();
      case 3: return UpperCaseExtension();
      default: return FileWrittenAgainUnderItsName();
    }
  }

  test::TWorkerInstallation FInstallation{"tests/DigestWorker"};
  std::string FTool = test::BuildProgram("tools/NuvraAccountTool");
  std::mt19937 FRandom;
  std::unique_ptr<test::TStandingWorkerBlock> FStanding;
  std::set<std::string> FUnreadable;
  std::set<std::string> FSettledFiles;
  std::vector<std::string> FDeletableDays;
  TDigest FLastFresh;
  mutable int FFileCount = 0;
  int FRound = 0;
  int FCompared = 0;
  int FQueries = 0;
  int FKilledSavers = 0;
};

TEST_F(StandingWorkerConsistency, EveryDigestWithoutAnUnreadableFileEqualsAFreshWorkersWhileProgramsSave) {
  StartStandingWorker();
  ASSERT_TRUE(FStanding->Process().Running()) << FStanding->Process().ExitText();
  // A file saved after the worker opened the account and before its first query.
  Append(Account(), {Action("Edit", "Days", {{"ID", "day-fixed-0"}, {"OverrideWeekDay", 7}}),
                     Action("Edit", "Gen", {{"ID", "Gen"}, {"CustomCurrencyString", "USD"}})});
  FLastFresh = CompareWithFresh("the first query");
  const auto start = TClock::now();
  while (TClock::now() - start < cRunTime ||
         (FCompared < cMinComparedDigests && TClock::now() - start < cLongestRunTime)) {
    ++FRound;
    RunSaverRound();
    FLastFresh = CompareWithFresh("after the savers");
    DisturbAfterRound();
  }
  std::cout << FRound << " rounds, " << FQueries << " standing queries, " << FCompared << " digests compared, "
            << FKilledSavers << " savers killed\n";
  EXPECT_GE(FCompared, cMinComparedDigests);
}

}  // namespace
}  // namespace nuvra
