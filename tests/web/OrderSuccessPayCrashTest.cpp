// Payment results under real processes: a standing worker killed at a random moment while it records a
// payment ("OrderSuccessPay") leaves the account, every time, either unchanged or with the order's state, its
// received sum and the cash-box payment together; and the payment service's retry of the same bank
// transaction identifier then records it exactly once.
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
#include "cuSafeFileSave.h"
#include "unTransportText.h"

namespace nuvra {
namespace {

using test::TOrderPaymentState;
using test::TStandingWorkerBlock;
using Clock = std::chrono::steady_clock;

constexpr int cRuns = 200;  // half of them killed at a random moment, half the retries that follow

std::vector<std::string> PayQuery(int ARun) {
  return {"command=OrderSuccessPay", "id=O1", "bank_transaction_id=B" + std::to_string(ARun), "summ=1"};
}

int TempFileCount(const std::string& AFolder) {
  return static_cast<int>(std::ranges::count_if(std::filesystem::directory_iterator(AFolder), [](const auto& AEntry) {
    return AEntry.path().filename().string().find(cSafeSaveTempMark) != std::string::npos;
  }));
}

// The account holds the payments B0 .. B<ALast> of 1 each, every one once, unless AKilledMayBeMissing lets
// the killed run's B<ALast> be missing whole; state, received sum and payments always agree. Returns whether
// B<ALast> is stored.
bool CheckAccount(const std::string& AFolder, int ALast, bool AKilledMayBeMissing) {
  const TOrderPaymentState state = TOrderPaymentState::Read(AFolder);
  EXPECT_EQ(state.Received, state.Paid) << "after run " << ALast;
  EXPECT_EQ(state.Received, TCurrency::FromInt(state.Payments)) << "after run " << ALast;
  EXPECT_EQ(state.State, state.Payments > 0 ? 5 : 6) << "after run " << ALast;
  const bool stored = state.BankTransactionIDs.contains("B" + std::to_string(ALast));
  for (int run = 0; run <= ALast; ++run) {
    const std::size_t expected = run == ALast && AKilledMayBeMissing && !stored ? 0 : 1;
    EXPECT_EQ(state.BankTransactionIDs.count("B" + std::to_string(run)), expected) << "after run " << ALast;
  }
  EXPECT_EQ(static_cast<int>(state.BankTransactionIDs.size()), state.Payments);
  return stored;
}

TEST(OrderSuccessPayCrashTest, AKilledWorkerLeavesTheWholePaymentOrNothingAndTheRetryRecordsItOnce) {
  const test::TWorkerInstallation installation("app/NuvraApartmentsPublic");
  test::WriteOrderPaymentAccount(installation.Account());
  std::mt19937 random(std::random_device{}());
  int stored = 0, lost = 0, answered = 0;
  for (int run = 0; run < cRuns / 2; ++run) {
    auto worker = installation.Start();
    // A query that completes first: the retry of the previous run's payment (the first query of the run
    // makes the worker load the tables); the time it takes bounds the moment of the kill.
    const auto start = Clock::now();
    const std::vector<std::string> first = run == 0 ? std::vector<std::string>{"command=OrderFailPay", "id=O1"}
                                                    : PayQuery(run - 1);
    ASSERT_TRUE(worker->AskStatus(first).starts_with("OK"));
    const auto bound = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start) * 3 / 2;
    if (run > 0) CheckAccount(installation.Account(), run - 1, false);

    worker->Block().SetText(JoinTransportText(PayQuery(run)));
    worker->Block().SetServerState(TWebMMFServerState::wssWaitForResult);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<long>(0, bound.count())(random)));
    ::kill(worker->Process().Pid(), SIGKILL);
    ASSERT_TRUE(worker->Process().WaitForExit(10000));
    const bool gotAnswer = worker->Block().ServerState() == TWebMMFServerState::wssTakeIt;
    worker.reset();

    const bool isStored = CheckAccount(installation.Account(), run, true);
    if (gotAnswer) {
      EXPECT_TRUE(isStored) << "run " << run << " answered but its payment is not stored";
    }
    answered += gotAnswer ? 1 : 0;
    (isStored ? stored : lost) += 1;
    if (::testing::Test::HasFailure()) return;
  }
  // The retry of the last killed payment.
  EXPECT_TRUE(installation.Start()->AskStatus(PayQuery(cRuns / 2 - 1)).starts_with("OK"));
  CheckAccount(installation.Account(), cRuns / 2 - 1, false);
  std::cout << cRuns / 2 << " kills: " << stored << " payments stored whole (" << answered << " answered), " << lost
            << " left no trace, " << TempFileCount(installation.Account()) << " temporary files of cut saves\n";
  EXPECT_GT(stored, 0) << "no kill came after a payment was stored";
  EXPECT_GT(lost, 0) << "no kill came before a payment was stored";
}

}  // namespace
}  // namespace nuvra
