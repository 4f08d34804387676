// The payment results of the second-generation widget inside the worker object: the events a payment raises
// through the event registry by their conditions, a failing rule that leaves nothing stored (so a retry is a
// first payment, not a second one), the amounts as the payment service writes them, and the cash box holding
// the service's reports alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "InProcessWorker.h"
#include "OrderPaymentAccount.h"
#include "RecordedTriggers.h"
#include "TempFolder.h"
#include "TransactionFiles.h"
#include "unNuvraBookingWebPublic2.h"
#include "unTableTriggers.h"
#include "unWeb.h"

namespace nuvra {
namespace {

using test::TOrderPaymentState;
using test::TRecordedTriggers;

// A trigger handler whose rule for event AFailingEvent fails; every other event passes.
class TFailingRule : public TTableTriggerHandler {
 public:
  explicit TFailingRule(int AFailingEvent) : FFailingEvent(AFailingEvent) { SetTableTriggerHandler(this); }
  ~TFailingRule() override { SetTableTriggerHandler(nullptr); }
  TFailingRule(const TFailingRule&) = delete;
  TFailingRule& operator=(const TFailingRule&) = delete;
  void CallTrigger(int AEventID, int, TTriggerEventParams&) override {
    if (AEventID == FFailingEvent) throw std::runtime_error("rule failed");
  }

 private:
  int FFailingEvent;
};

class TOrderSuccessPayTest : public ::testing::Test {
 protected:
  TOrderSuccessPayTest() { test::WriteOrderPaymentAccount(FFolder / "acc-1"); }

  // The answer of one worker object (a fresh load of the account) to "OrderSuccessPay" for O1.
  std::string Pay(const std::string& ASumm, const std::string& ABankTransactionID = {}) {
    return Ask({"command=OrderSuccessPay", "id=O1", "bank_transaction_id=" + ABankTransactionID, "summ=" + ASumm});
  }
  // The answer of one worker object (a fresh load of the account) to the query AQuery.
  std::string Ask(const std::vector<std::string>& AQuery) {
    const test::TProgramSettings settings("[Settings]\nDataBasePath=" + FFolder.Path().string() + "\n");
    std::vector<std::string> query = {"db=acc-1"};
    query.insert(query.end(), AQuery.begin(), AQuery.end());
    TWeb web([](const std::vector<std::string>& AParams) { return std::make_unique<TNuvraBookingWebPublic2>(AParams); },
             query);
    std::ostringstream out;
    web.Execute(out);
    return out.str();
  }
  TOrderPaymentState State() const { return TOrderPaymentState::Read(FFolder / "acc-1"); }
  std::size_t TransactionFileCount() const { return test::TransactionFileCount(FFolder / "acc-1"); }

  test::TTempFolder FFolder;
};

TEST_F(TOrderSuccessPayTest, APaymentRaisesItsEventsWithTheOrdersPersonsAndAgents) {
  struct TCase {
    std::string Summ;
    std::string BankTransactionID;
    std::vector<int> Events;
  };
  // O1 costs 3000: the first payment also makes the temporary order unprocessed (413 from the orders table),
  // the second reaches the price (405), a further one and a repeated report do not.
  const std::vector<TCase> cases = {
      {"1000", "B1", {413, 411, 403}},
      {"2000", "B2", {411, 403, 405}},
      {"1", "", {411, 403}},
      {"5", "B1", {}},
  };
  for (const TCase& c : cases) {
    TRecordedTriggers triggers;
    const std::string answer = Pay(c.Summ, c.BankTransactionID);
    ASSERT_TRUE(answer.starts_with("OK")) << answer;
    EXPECT_EQ(triggers.Events(), c.Events) << c.Summ;
    EXPECT_EQ(answer.find("SuccessPayLink") != std::string::npos, !c.Events.empty()) << answer;
    for (const TRecordedTriggers::TCall& call : triggers.Calls) {
      EXPECT_EQ(call.ProcessKind, tepkAutomatic);
      EXPECT_EQ(call.SourceID, "O1");
      if (call.EventID == 413) continue;
      EXPECT_EQ(call.Persons, (TIDs{"C1"}));
      EXPECT_EQ(call.Promouters, (TIDs{"E1", "P1", "C2"}));
    }
  }
  const TOrderPaymentState state = State();
  EXPECT_EQ(state.State, 5);
  EXPECT_EQ(state.Received, StrToCurrency("3001"));
  EXPECT_EQ(state.Paid, StrToCurrency("3001"));
  EXPECT_EQ(state.BankTransactionIDs, (std::multiset<std::string>{"", "B1", "B2"}));
}

TEST_F(TOrderSuccessPayTest, AFailingRuleStoresNeitherTheOrderNorThePaymentSoTheRetryIsTheFirstPayment) {
  for (const int failing : {413, 411, 403, 405}) {
    const TFailingRule rule(failing);
    const std::string answer = Pay("3000", "B1");
    EXPECT_TRUE(answer.starts_with("rule failed")) << failing << ": " << answer;
  }
  EXPECT_EQ(TransactionFileCount(), 0u);
  const TOrderPaymentState unchanged = State();
  EXPECT_EQ(unchanged.State, 6);
  EXPECT_EQ(unchanged.Received, TCurrency());
  EXPECT_EQ(unchanged.Payments, 0);

  ASSERT_TRUE(Pay("3000", "B1").starts_with("OK"));
  ASSERT_TRUE(Pay("3000", "B1").starts_with("OK"));
  const TOrderPaymentState paid = State();
  EXPECT_EQ(paid.State, 5);
  EXPECT_EQ(paid.Received, StrToCurrency("3000"));
  EXPECT_EQ(paid.BankTransactionIDs, (std::multiset<std::string>{"B1"}));
}

TEST_F(TOrderSuccessPayTest, TheAmountIsReadAsAKnotReadsAFloatAndOnlyAPositiveOneIsTaken) {
  struct TCase {
    std::string Summ;
    std::string Received;  // empty: refused
  };
  const std::vector<TCase> cases = {
      {"1500,50", "1500.5"},
      {"0.00004", ""},
      {"1.5", "1502"},
      {"", ""},
      {"abc", ""},
      {"0", ""},
      {"-10", ""},
      {"1 000", ""},
      {"1.234,5", ""},
      {"1e300", ""},
      {"nan", ""},
      {"0,00005", ""},
      {"0,00015", "1502.0002"},
  };
  for (const TCase& c : cases) {
    const std::string answer = Pay(c.Summ, "B-" + c.Summ);
    if (c.Received.empty()) {
      EXPECT_EQ(answer.substr(0, answer.find('\n')),
                "Сумма платежа \"" + c.Summ + "\" не является положительной суммой.")
          << c.Summ;
    } else {
      EXPECT_TRUE(answer.starts_with("OK")) << c.Summ << ": " << answer;
      EXPECT_EQ(State().Received, StrToCurrency(c.Received)) << c.Summ;
    }
  }
  EXPECT_EQ(State().Payments, 3);
}

// The guest's payments typed on the widgets raise the received sum alone; the cash box holds the bank's report
// only, so a business importing its bank statements never sees a payment twice.
TEST_F(TOrderSuccessPayTest, OnlyTheBanksReportIsRecordedInTheCashBox) {
  const std::vector<std::vector<std::string>> queries = {
      {"command=ConfirmOrderPayment", "money=100",
       R"(cart=<Cart Places="1" CreatedOrder="O1" CreatedOrderKey="000401"/>)"},
      {"command=ConfirmOrderPayment2", "order=O1", "money=200"},
      {"command=OrderSuccessPay", "id=O1", "bank_transaction_id=B1", "summ=300"},
  };
  for (const std::vector<std::string>& query : queries) {
    const std::string answer = Ask(query);
    EXPECT_TRUE(answer.starts_with("OK")) << query.front() << ": " << answer;
  }
  const TOrderPaymentState state = State();
  EXPECT_EQ(state.Received, StrToCurrency("600"));
  EXPECT_EQ(state.Payments, 1);
  EXPECT_EQ(state.Paid, StrToCurrency("300"));
  EXPECT_EQ(state.BankTransactionIDs, (std::multiset<std::string>{"B1"}));
}

}  // namespace
}  // namespace nuvra
