// Transaction saving under real processes: a saver killed at random moments never leaves a damaged or
// half-written file under a ".ts" name, and two savers in one folder never overwrite each other's files.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "ProcessRunner.h"
#include "TempFolder.h"
#include "TransactionSaverLoop.h"
#include "cuSafeFileSave.h"
#include "unNuvraTransaction.h"
#include "unTransactionFileName.h"

namespace nuvra {
namespace {

namespace fs = std::filesystem;

std::string SaverProgram() {
  const char* buildFolder = std::getenv("NUVRA_BUILD_DIR");
  if (buildFolder == nullptr) throw std::runtime_error("NUVRA_BUILD_DIR is not set");
  return std::string(buildFolder) + "/tests/TransactionSaverLoop";
}

// A running endless saver whose standard output the test reads.
struct TRunningSaver {
  pid_t Pid = -1;
  int Output = -1;
};

TRunningSaver StartEndlessSaver(const std::string& AFolder) {
  const std::string program = SaverProgram();
  std::vector<std::string> arguments{program, AFolder, "0"};
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
  TRunningSaver saver;
  const int error = ::posix_spawn(&saver.Pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  if (error != 0) throw std::runtime_error("cannot start " + program);
  saver.Output = pipe[0];
  return saver;
}

// Waits until the saver reports its first saved file; false when it does not within the time limit.
bool WaitForFirstSave(const TRunningSaver& ASaver) {
  pollfd output{ASaver.Output, POLLIN, 0};
  std::string received;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (received.find('\n') == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || ::poll(&output, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t got = ::read(ASaver.Output, buffer, sizeof buffer);
    if (got <= 0) return false;
    received.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

// Kills the saver; the pipe stays open until it is gone, so a write cannot end it first.
bool KillSaver(const TRunningSaver& ASaver) {
  ::kill(ASaver.Pid, SIGKILL);
  int status = 0;
  ::waitpid(ASaver.Pid, &status, 0);
  ::close(ASaver.Output);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// What a folder of transaction files holds after the savers are gone.
struct TFolderCheck {
  int WholeFiles = 0;
  int TempFiles = 0;
  std::vector<std::string> Problems;
};

TFolderCheck CheckFolder(const fs::path& AFolder) {
  TFolderCheck check;
  for (const auto& entry : fs::directory_iterator(AFolder)) {
    const std::string name = entry.path().filename().string();
    if (!IsTransactionFileName(name)) {
      if (name.find(cSafeSaveTempMark) != std::string::npos)
        ++check.TempFiles;
      else
        check.Problems.push_back("unexpected file " + name);
      continue;
    }
    TNuvraTransaction transaction;
    try {
      transaction.LoadFromFile(entry.path().string());
    } catch (const std::exception& E) {
      check.Problems.push_back(name + ": " + E.what());
      continue;
    }
    if (!test::IsWholeCheckedTransaction(transaction))
      check.Problems.push_back(name + ": content damaged");
    else if ((fs::status(entry.path()).permissions() & fs::perms::all) != static_cast<fs::perms>(0664))
      check.Problems.push_back(name + ": mode is not 0664");
    else
      ++check.WholeFiles;
  }
  return check;
}

TEST(TransactionCrashSafetyTest, KilledSaverLeavesOnlyWholeFilesUnderTransactionNames) {
  test::TTempFolder folder;
  std::mt19937 random(std::random_device{}());
  // Once a saver runs, a kill falls anywhere in one of its next saves (a save takes 20 to 30 ms).
  std::uniform_int_distribution<int> delayMs(0, 40);
  constexpr int Kills = 200;
  for (int i = 0; i < Kills; ++i) {
    const TRunningSaver saver = StartEndlessSaver(folder.Path().string());
    const bool saved = WaitForFirstSave(saver);
    if (saved) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    ASSERT_TRUE(KillSaver(saver)) << "the saver ended by itself";
    ASSERT_TRUE(saved) << "the saver reported no saved file";
  }
  const TFolderCheck check = CheckFolder(folder.Path());
  for (const std::string& problem : check.Problems) ADD_FAILURE() << problem;
  EXPECT_GE(check.WholeFiles, Kills);
  EXPECT_GT(check.TempFiles, 0) << "no kill fell inside a save; the test proved nothing";
  std::cout << Kills << " kills: " << check.WholeFiles << " whole files, " << check.TempFiles
            << " temporary files left by killed saves\n";
}

// The lines of one saver: file name to transaction identifier.
std::map<std::string, std::string> ReportedFiles(const test::TProcessResult& AResult) {
  std::map<std::string, std::string> files;
  for (const std::string& line : test::SplitLines(AResult.Stdout)) {
    std::istringstream in(line);
    std::string name, id;
    in >> name >> id;
    files.emplace(name, id);
  }
  return files;
}

TEST(TransactionCrashSafetyTest, TwoSaversInOneFolderKeepEveryFile) {
  test::TTempFolder folder;
  constexpr int SavesEach = 60;
  test::TProcessResult results[2];
  // The same machine identifier and char names, so both build the same name within one millisecond.
  std::thread savers[2];
  for (int i = 0; i < 2; ++i)
    savers[i] = std::thread([&, i] {
      results[i] = test::RunProcess(SaverProgram(), {folder.Path().string(), std::to_string(SavesEach), "WEB", "O"});
    });
  for (auto& saver : savers) saver.join();

  std::map<std::string, std::string> reported;
  for (const auto& result : results) {
    ASSERT_EQ(result.ExitCode, 0) << result.Stderr;
    const auto files = ReportedFiles(result);
    EXPECT_EQ(files.size(), static_cast<std::size_t>(SavesEach));
    reported.insert(files.begin(), files.end());
  }
  ASSERT_EQ(reported.size(), static_cast<std::size_t>(2 * SavesEach)) << "both savers reported one name";
  const TFolderCheck check = CheckFolder(folder.Path());
  for (const std::string& problem : check.Problems) ADD_FAILURE() << problem;
  EXPECT_EQ(check.WholeFiles, 2 * SavesEach);
  EXPECT_EQ(check.TempFiles, 0);
  for (const auto& [name, id] : reported) {
    TNuvraTransaction transaction;
    transaction.LoadFromFile(folder / name);
    EXPECT_EQ(transaction.TransactionID(), id) << name << " holds another saver's transaction";
  }
}

}  // namespace
}  // namespace nuvra
