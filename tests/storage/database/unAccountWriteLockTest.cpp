// The account's write lock as the database uses it: a change made in its turn, a save that no command
// announced (it takes the lock for the save alone, and is refused when another process saved meanwhile),
// and a lock kept by another holder past the wait.

#include "unAccountWriteLock.h"

#include <gtest/gtest.h>

#include <chrono>

#include "TransactionAccountFixture.h"
#include "cuFileLock.h"

namespace nuvra::test {
namespace {

using namespace std::chrono_literals;

class TAccountWriteLockTest : public TTransactionAccountTest {
 protected:
  TTestTable& OpenWithWriteLock() {
    Register();
    FAnna = WriteTableFile({{"Anna", 3}})[0];
    TTestTable& tests = OpenTests();
    FDataBase->EnableWriteLock(50ms);
    return tests;
  }
  std::string LockFile() const { return Folder() + std::string(TAccountWriteLock::cFileName); }
  bool Logged(std::string_view ALine) const { return FLog.Text().find(ALine) != std::string::npos; }
  // A record added inside a transaction of the test's own, which the save at its end raises out of.
  void AddInTransaction(TTestTable& ATests) {
    FDataBase->BeginTransaction(TNuvraTransactionPriority::ntpNormal);
    ATests.AddPosted("Boris", 1);
    FDataBase->EndTransaction();
  }

  TID FAnna;
};

TEST_F(TAccountWriteLockTest, AChangeMadeInItsTurnSavesUnderTheLockUntilTheTurnEnds) {
  TTestTable& tests = OpenWithWriteLock();
  TAccountWriteLock& lock = *FDataBase->WriteLock();
  ASSERT_TRUE(lock.Acquire());
  EXPECT_FALSE(lock.Acquire()) << "a turn already held is not taken twice";
  tests.AddPosted("Boris", 1);
  EXPECT_TRUE(lock.Held());
  EXPECT_TRUE(TFileLock::IsHeldElsewhere(LockFile()));
  lock.Release();
  EXPECT_FALSE(TFileLock::IsHeldElsewhere(LockFile()));
  EXPECT_EQ(TransactionFiles().size(), 1u);
  EXPECT_FALSE(Logged("WriteLock.Unannounced"));
}

TEST_F(TAccountWriteLockTest, AnUnannouncedSaveTakesTheLockForTheSaveAlone) {
  TTestTable& tests = OpenWithWriteLock();
  tests.AddPosted("Boris", 1);
  EXPECT_EQ(TransactionFiles().size(), 1u);
  EXPECT_TRUE(Logged("WriteLock.Unannounced"));
  EXPECT_FALSE(FDataBase->WriteLock()->Held());
  EXPECT_FALSE(TFileLock::IsHeldElsewhere(LockFile()));
}

// The checks before the save ran on tables that lack another process's change: the save is refused, and
// the tables, which hold the refused change, are marked as differing from the files.
TEST_F(TAccountWriteLockTest, AnUnannouncedSaveIsRefusedWhenAnotherProcessSavedSinceTheTablesWereCurrent) {
  TTestTable& tests = OpenWithWriteLock();
  WriteTransaction("20240101_000000001{T}DESK1.ts",
                   [&](TKnot& R) { Action(R, "Tests.Edit", FAnna).WriteInt("Count.Difference", 1); });
  EXPECT_THROW(AddInTransaction(tests), EAccountBusy);
  EXPECT_EQ(TransactionFiles(), std::vector<std::string>{"20240101_000000001{T}DESK1.ts"});
  EXPECT_TRUE(FDataBase->TablesDiffer());
  EXPECT_FALSE(FDataBase->WriteLock()->Held());
}

TEST_F(TAccountWriteLockTest, ALockKeptByAnotherHolderPastTheWaitRefusesTheChange) {
  TTestTable& tests = OpenWithWriteLock();
  TFileLock::TOutcome outcome = TFileLock::TOutcome::flBusy;
  const auto other = TFileLock::Acquire(LockFile(), 0us, outcome);
  ASSERT_NE(other, nullptr);
  try {
    FDataBase->WriteLock()->Acquire();
    ADD_FAILURE() << "the lock was taken from its holder";
  } catch (const EAccountBusy& E) {
    EXPECT_STREQ(E.what(), "Учетная запись занята, повторите попытку через несколько секунд");
  }
  EXPECT_FALSE(FDataBase->WriteLock()->Held());
  EXPECT_THROW(AddInTransaction(tests), EAccountBusy);
  EXPECT_TRUE(TransactionFiles().empty());
  EXPECT_TRUE(FDataBase->TablesDiffer());
}

}  // namespace
}  // namespace nuvra::test
