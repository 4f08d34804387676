/*
 * Checks TFileLock across processes and within one process. A forked THolderProcess takes the lock
 * and reports over a pipe whether it got it. Each test then checks Acquire and IsHeldElsewhere
 * against that holder, a killed holder, a second holder in this process, the file mode under a
 * strict umask, and a missing folder.
 */
#include "cuFileLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "TempFolder.h"

namespace nuvra {
namespace {

using namespace std::chrono_literals;
using enum TFileLock::TOutcome;

// Another process that takes the lock of a file and keeps it until it is killed.
class THolderProcess {
 public:
  // The child takes the lock with a long wait, writes one byte saying whether it got it, then
  // pauses until killed so the lock stays held. The parent closes its write end before reading, so
  // a child that ends without writing gives end of file and Holding is false instead of the read
  // blocking.
  explicit THolderProcess(const std::string& APath) {
    int ready[2];
    if (::pipe(ready) != 0) throw std::runtime_error("pipe failed");
    FPid = ::fork();
    if (FPid == 0) {
      TFileLock::TOutcome outcome = flBusy;
      const auto lock = TFileLock::Acquire(APath, 10s, outcome);
      const char byte = outcome == flAcquired ? '1' : '0';
      if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
      while (true) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    FHolding = ::read(ready[0], &byte, 1) == 1 && byte == '1';
    ::close(ready[0]);
  }
  ~THolderProcess() { Kill(); }

  bool Holding() const { return FHolding; }
  // SIGKILL: the process cannot release anything itself.
  void Kill() {
    // waitpid reaps the child before the test goes on, so the lock is gone once Kill returns. FPid
    // of -1 makes the destructor's call do nothing after an explicit Kill.
    if (FPid <= 0) return;
    ::kill(FPid, SIGKILL);
    ::waitpid(FPid, nullptr, 0);
    FPid = -1;
  }

 private:
  pid_t FPid = -1;
  bool FHolding = false;
};

class FileLockTest : public ::testing::Test {
 protected:
  std::unique_ptr<TFileLock> Acquire(std::chrono::microseconds AWait, TFileLock::TOutcome& AOutcome) {
    return TFileLock::Acquire(FPath, AWait, AOutcome);
  }

  test::TTempFolder FFolder;
  std::string FPath = FFolder / "account.lock";
};

TEST_F(FileLockTest, ALockHeldByAnotherProcessIsBusyUntilTheWaitRunsOut) {
  THolderProcess holder(FPath);
  ASSERT_TRUE(holder.Holding());
  EXPECT_TRUE(TFileLock::IsHeldElsewhere(FPath));
  TFileLock::TOutcome outcome = flAcquired;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Acquire(50ms, outcome), nullptr);
  EXPECT_EQ(outcome, flBusy);
  // Busy must come only after the whole 50 ms, not at the first refusal.
  EXPECT_GE(std::chrono::steady_clock::now() - started, 50ms) << "gave up before the wait ran out";
  EXPECT_EQ(Acquire(0us, outcome), nullptr) << "a wait of 0 is one attempt";
  EXPECT_EQ(outcome, flBusy);
}

TEST_F(FileLockTest, AKilledHolderReleasesTheLockToAWaiter) {
  THolderProcess holder(FPath);
  ASSERT_TRUE(holder.Holding());
  holder.Kill();
  EXPECT_FALSE(TFileLock::IsHeldElsewhere(FPath));
  TFileLock::TOutcome outcome = flBusy;
  EXPECT_NE(Acquire(0us, outcome), nullptr);
  EXPECT_EQ(outcome, flAcquired);
}

TEST_F(FileLockTest, TwoHoldersInOneProcessExcludeEachOtherLikeTwoProcesses) {
  TFileLock::TOutcome outcome = flBusy;
  auto first = Acquire(0us, outcome);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(TFileLock::IsHeldElsewhere(FPath));
  EXPECT_EQ(Acquire(1ms, outcome), nullptr);
  EXPECT_EQ(outcome, flBusy);
  first.reset();
  EXPECT_NE(Acquire(0us, outcome), nullptr) << "ending the holder releases the lock";
}

// A umask of 077 would strip the group bits from a newly created file, so 0660 here shows that
// Acquire sets the mode itself. The umask is restored before any ASSERT can end the test and leave
// it changed for later tests.
TEST_F(FileLockTest, TheLockFileIsSharedWithTheGroupWhateverTheUmask) {
  const mode_t previous = ::umask(077);
  TFileLock::TOutcome outcome = flBusy;
  const auto lock = Acquire(0us, outcome);
  ::umask(previous);
  ASSERT_NE(lock, nullptr);
  struct stat status {};
  ASSERT_EQ(::stat(FPath.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0660, 0660u);
  EXPECT_EQ(status.st_size, 0) << "the lock file holds nothing";
}

TEST_F(FileLockTest, AMissingFolderIsAnError) {
  TFileLock::TOutcome outcome = flBusy;
  EXPECT_THROW(TFileLock::Acquire(FFolder / "missing/account.lock", 0us, outcome), std::system_error);
  EXPECT_FALSE(TFileLock::IsHeldElsewhere(FFolder / "missing/account.lock"));
}

}  // namespace
}  // namespace nuvra
