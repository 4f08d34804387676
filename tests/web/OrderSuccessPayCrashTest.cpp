// Payment results under real processes: a standing worker killed at a random moment while it records a
// payment ("OrderSuccessPay") leaves the account, every time, either unchanged or with the order's state, its
// received sum and the cash-box payment together; and the payment service's retry of the same bank
// transaction identifier then records it exactly once. A worker killed while it holds the account's write
// lock leaves the lock to the next writer at once.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "OrderPaymentAccount.h"
#include "WorkerInstallation.h"
#include "cuFileLock.h"
#include "cuSafeFileSave.h"
#include "unAccountWriteLock.h"
#include "unTransportText.h"

namespace nuvra {
namespace {

using test::TOrderPaymentState;
using test::TStandingWorkerBlock;
using Clock = std::chrono::steady_clock;

// 200 payment runs by 50 workers: each one retries the payment its predecessor was killed in, records two
// more, and is killed at a random moment while it records a fourth.
constexpr int cWorkers = 50;
constexpr int cPaidPerWorker = 2;

std::vector<std::string> PayQuery(int APayment) {
  return {"command=OrderSuccessPay", "id=O1", "bank_transaction_id=B" + std::to_string(APayment), "summ=1"};
}

int TempFileCount(const std::string& AFolder) {
  return static_cast<int>(std::ranges::count_if(std::filesystem::directory_iterator(AFolder), [](const auto& AEntry) {
    return AEntry.path().filename().string().find(cSafeSaveTempMark) != std::string::npos;
  }));
}

// The account holds the payments B0 .. B<ALast> of 1 each, every one once, except that B<ALast> may be missing
// whole when AKilledMayBeMissing; state, received sum and payments always agree. Returns whether B<ALast> is
// stored.
bool CheckAccount(const std::string& AFolder, int ALast, bool AKilledMayBeMissing) {
  const TOrderPaymentState state = TOrderPaymentState::Read(AFolder);
  EXPECT_EQ(state.Received, state.Paid) << "after payment " << ALast;
  EXPECT_EQ(state.Received, TCurrency::FromInt(state.Payments)) << "after payment " << ALast;
  EXPECT_EQ(state.State, state.Payments > 0 ? 5 : 6) << "after payment " << ALast;
  const bool stored = state.BankTransactionIDs.contains("B" + std::to_string(ALast));
  for (int payment = 0; payment <= ALast; ++payment) {
    const std::size_t expected = payment == ALast && AKilledMayBeMissing && !stored ? 0 : 1;
    EXPECT_EQ(state.BankTransactionIDs.count("B" + std::to_string(payment)), expected) << "after payment " << ALast;
  }
  EXPECT_EQ(static_cast<int>(state.BankTransactionIDs.size()), state.Payments);
  return stored;
}

// Asks AQuery and returns how long the answer took.
Clock::duration TimedPayment(TStandingWorkerBlock& AWorker, const std::vector<std::string>& AQuery) {
  const auto start = Clock::now();
  EXPECT_TRUE(AWorker.AskStatus(AQuery).starts_with("OK"));
  return Clock::now() - start;
}

TEST(OrderSuccessPayCrashTest, AKilledWorkerLeavesTheWholePaymentOrNothingAndTheRetryRecordsItOnce) {
  const test::TWorkerInstallation installation("app/NuvraApartmentsPublic");
  test::WriteOrderPaymentAccount(installation.Account());
  std::mt19937 random(std::random_device{}());
  int payment = -1;  // the last payment asked for
  int stored = 0, lost = 0, answered = 0;
  for (int killed = 0; killed < cWorkers; ++killed) {
    auto worker = installation.Start();
    if (payment >= 0) TimedPayment(*worker, PayQuery(payment));  // the retry; the worker loads its tables
    Clock::duration longest{};
    for (int paid = 0; paid < cPaidPerWorker; ++paid)
      longest = std::max(longest, TimedPayment(*worker, PayQuery(++payment)));

    // The next payment, killed at a moment up to a little longer than a payment takes.
    worker->Block().SetText(JoinTransportText(PayQuery(++payment)));
    worker->Block().SetServerState(TWebMMFServerState::wssWaitForResult);
    const auto bound = std::chrono::duration_cast<std::chrono::microseconds>(longest) * 5 / 4;
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<long>(0, bound.count())(random)));
    ::kill(worker->Process().Pid(), SIGKILL);
    ASSERT_TRUE(worker->Process().WaitForExit(10000));
    const bool gotAnswer = worker->Block().ServerState() == TWebMMFServerState::wssTakeIt;
    worker.reset();

    const bool isStored = CheckAccount(installation.Account(), payment, true);
    if (gotAnswer) {
      EXPECT_TRUE(isStored) << "payment " << payment << " was answered but is not stored";
    }
    answered += gotAnswer ? 1 : 0;
    (isStored ? stored : lost) += 1;
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_TRUE(installation.Start()->AskStatus(PayQuery(payment)).starts_with("OK"));  // the last retry
  CheckAccount(installation.Account(), payment, false);
  std::cout << cWorkers << " kills in " << payment + cWorkers + 1 << " payment runs: " << stored
            << " killed payments stored whole (" << answered << " of them answered), " << lost << " left no trace, "
            << TempFileCount(installation.Account()) << " temporary files of cut saves\n";
  EXPECT_GT(stored, 0) << "no kill came after a payment was stored";
  EXPECT_GT(lost, 0) << "no kill came before a payment was stored";
}

// Hands AQuery to AWorker and waits until the worker holds the account's write lock, or has answered (the
// lock was taken and given back between two looks); true when it was caught holding it.
bool HandOverUntilLocked(TStandingWorkerBlock& AWorker, const std::string& ALockFile,
                         const std::vector<std::string>& AQuery) {
  AWorker.Block().SetText(JoinTransportText(AQuery));
  AWorker.Block().SetServerState(TWebMMFServerState::wssWaitForResult);
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < deadline) {
    if (TFileLock::IsHeldElsewhere(ALockFile)) return true;
    if (AWorker.Block().ServerState() == TWebMMFServerState::wssTakeIt) return false;
  }
  return false;
}

// 20 workers, each killed while it holds the write lock for a payment: the next worker's retry of that payment
// is served at once, not after the lock's wait (10 s here), and records it once with state and sum.
TEST(OrderSuccessPayCrashTest, AWorkerKilledHoldingTheWriteLockLeavesItToTheNextWriter) {
  const test::TWorkerInstallation installation("app/NuvraApartmentsPublic");
  test::WriteOrderPaymentAccount(installation.Account());
  const std::string lockFile = installation.Account() + "/" + std::string(TAccountWriteLock::cFileName);
  int caught = 0;
  Clock::duration longestRetry{};
  for (int payment = 0; payment < 20; ++payment) {
    auto worker = installation.Start();
    worker->AskStatus({"command=ViewOrderByKey", "key=000401"});  // started, with the orders loaded
    if (HandOverUntilLocked(*worker, lockFile, PayQuery(payment))) {
      ++caught;
      ::kill(worker->Process().Pid(), SIGKILL);
      ASSERT_TRUE(worker->Process().WaitForExit(10000));
    }
    worker.reset();
    CheckAccount(installation.Account(), payment, true);
    longestRetry = std::max(longestRetry, TimedPayment(*installation.Start(), PayQuery(payment)));
    CheckAccount(installation.Account(), payment, false);
    if (::testing::Test::HasFailure()) return;
  }
  std::cout << caught << " of 20 workers killed holding the write lock; the longest retry took "
            << std::chrono::duration_cast<std::chrono::milliseconds>(longestRetry).count() << " ms\n";
  EXPECT_GE(caught, 15) << "the workers were seldom caught holding the lock";
  EXPECT_LT(longestRetry, std::chrono::seconds(10)) << "a retry waited for the lock of a dead worker";
}

}  // namespace
}  // namespace nuvra
