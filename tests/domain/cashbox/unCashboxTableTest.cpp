// The cash box: the records its operations write, the calculated fields, the sums orders and clients read
// from it, the cash totals, and the refusal to delete a payment for an order.
#include "unCashboxTable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CashboxAccount.h"
#include "cuException.h"
#include "cuKnot.h"
#include "unNuvraTransaction.h"
#include "unClientBalances.h"
#include "unDateTimeGroup.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unPersonTables.h"
#include "unTableVarLookupField.h"
#include "unUserSession.h"

namespace nuvra {
namespace {

using test::AddRecord;
using test::TCashboxAccount;

constexpr TDateTime cDay = 46000;  // a local day; payments are made in its minutes
// The minute becomes a day fraction, so AtMinute(90) is 01:30 of cDay.
TDateTime AtMinute(int AMinute) { return cDay + AMinute / 1440.0; }
TCurrency Money(std::string_view AText) { return StrToCurrency(AText); }
// Wraps the currency in a variant for AddRecord's field lists.
TVariant Amount(std::string_view AText) { return TVariant::FromCurrency(Money(AText)); }

class TCashboxTableTest : public ::testing::Test {
 protected:
  TCashboxTable& Cashbox() { return FAccount.Cashbox(); }
  TOrdersTable& Orders() { return FAccount.Orders(); }
  // The value of AField of record AID as text ("" when empty).
  std::string Value(const TID& AID, TNuvraField& AField) {
    EXPECT_TRUE(Cashbox().Locate(AID));
    return AField.GetAsVariant().IsNull() ? std::string() : AField.GetAsVariant().AsString();
  }
  // Looks the field up by name, so any order field, stored or calculated, can be read the same
  // way. A null value gives an empty string.
  std::string OrderValue(const TID& AOrder, std::string_view AField) {
    EXPECT_TRUE(Orders().Locate(AOrder));
    const TVariant value = Orders().FindField(AField)->GetAsVariant();
    return value.IsNull() ? std::string() : value.AsString();
  }
  // Same as OrderValue, for the clients table.
  std::string ClientValue(const TID& AClient, std::string_view AField) {
    EXPECT_TRUE(ClientsTable->Locate(AClient));
    const TVariant value = ClientsTable->FindField(AField)->GetAsVariant();
    return value.IsNull() ? std::string() : value.AsString();
  }
  // Order AOrder with living rows worth ALiving, price APrice and first client AClient.
  void AddOrder(const TID& AOrder, std::string_view ALiving, const TID& AClient = {}) {
    AddRecord(Orders(), AOrder,
              {{"Price", Amount(ALiving)}, {"Clients", TVariant(AClient)}, {"DateFrom", TVariant::FromDateTime(cDay)},
               {"DateTo", TVariant::FromDateTime(cDay + 1)}});
    AddRecord(*OrderLivingTable, "L" + AOrder,
              {{"OrderID", TVariant(AOrder)}, {"Kind", TVariant(0)}, {"Price", Amount(ALiving)}, {"Count", TVariant(1.0)}});
  }

  TCashboxAccount FAccount;
};

TEST_F(TCashboxTableTest, MovementsAndTheirKinds) {
  // A balance pop for a payment is stored as a negative movement. Its 500 shows in MoneyNegative,
  // and its kind is 1.
  const TID pop = Cashbox().AddBalancePopForPayment(TCashboxAccount::Payment("500", AtMinute(1)));
  const TID income = Cashbox().AddPayment(TCashboxAccount::Payment("120", AtMinute(2)));
  // The exam record is taken as the last record of the table, so these two calls must not be
  // interleaved with other adds.
  Cashbox().AddExam("E1", "", "", Money("1000"), Money("1000"), "ровно");
  Cashbox().Last();
  const TID succeeded = Cashbox().Cur();
  // The second sum is 50 below the first, so ExamDiff is −50 and the kind is 3. The equal exam
  // above has kind 2 and no diff.
  Cashbox().AddExam("E1", "", "", Money("1000"), Money("950"), "недостача");
  Cashbox().Last();
  const TID failed = Cashbox().Cur();
  // Exams carry no Money, so both money columns stay empty for them. A plain payment has kind 0
  // and its amount in MoneyPositive.
  const struct {
    TID Record;
    std::string Money, Kind, Positive, Negative, ExamDiff;
  } cases[] = {
      {pop, "-500", "1", "", "500", ""},
      {income, "120", "0", "120", "", ""},
      {succeeded, "", "2", "", "", ""},
      {failed, "", "3", "", "", "-50"},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.Record);
    EXPECT_EQ(Value(expected.Record, *Cashbox().Money()), expected.Money);
    EXPECT_EQ(Value(expected.Record, *Cashbox().Kind()), expected.Kind);
    EXPECT_EQ(Value(expected.Record, *Cashbox().MoneyPositive()), expected.Positive);
    EXPECT_EQ(Value(expected.Record, *Cashbox().MoneyNegative()), expected.Negative);
    EXPECT_EQ(Value(expected.Record, *Cashbox().ExamDiff()), expected.ExamDiff);
  }
  ASSERT_TRUE(Cashbox().Locate(failed));
  EXPECT_TRUE(Cashbox().Exam()->Value());
  EXPECT_EQ(Cashbox().CashMode()->Value(), cmCash);
  // An exam's process moment is its creation moment.
  EXPECT_EQ(Cashbox().ProcessDateTime()->Value(), Cashbox().CreateDateTime()->Value());
  EXPECT_EQ(Cashbox().OwnerEmployee()->ID()->Value(), "E1");
  // rfind at position 0 checks a prefix. The caption's sum 1000 is written with a non-breaking
  // space as the thousands separator.
  EXPECT_EQ(Cashbox().FullName()->Value().rfind("Сверка на 1\u00a0000 ", 0), 0U) << Cashbox().FullName()->Value();
}

// Every field of the transaction must land in its own column of the record AddPayment writes.
TEST_F(TCashboxTableTest, AFilledRecordKeepsWhatTheTransactionSays) {
  TMoneyTransaction transaction = TCashboxAccount::Payment("300", AtMinute(5), cmCard);
  transaction.UserEmployee = "E7";
  transaction.MoneyCustomCurr = Money("4");
  transaction.CurrencyType = "USD";
  transaction.BalanceClient = "C1";
  transaction.Operation = "OP";
  transaction.Subtypes = {"S1", "S2"};
  transaction.BSO = "B1";
  transaction.ExternalSystemID = "bank-77";
  transaction.Notes = "из банка";
  const TID id = Cashbox().AddPayment(transaction);
  ASSERT_TRUE(Cashbox().Locate(id));
  // The creation moment reads back in local time as the transaction's moment.
  EXPECT_DOUBLE_EQ(Cashbox().CreateDateTime()->ValueLocal(), AtMinute(5));
  EXPECT_EQ(Cashbox().OwnerEmployee()->ID()->Value(), "E7");
  EXPECT_EQ(Cashbox().MoneyCustomCurr()->Value(), Money("4"));
  EXPECT_EQ(Cashbox().CurrencyType()->ID()->Value(), "USD");
  EXPECT_EQ(Cashbox().Client()->ID()->Value(), "C1");
  EXPECT_EQ(Cashbox().Operation()->ID()->Value(), "OP");
  EXPECT_EQ(Cashbox().Subtypes()->Values(), (TIDs{"S1", "S2"}));
  EXPECT_EQ(Cashbox().BSOID()->Value(), "B1");
  EXPECT_EQ(Cashbox().ExternalSystemID()->Value(), "bank-77");
  EXPECT_EQ(Cashbox().Notes()->Value(), "из банка");
  // A plain payment that names a balance client is recorded with the client-balance source kind.
  EXPECT_EQ(Cashbox().SourceKind()->Value(), cskClientBalance);
  EXPECT_EQ(Cashbox().FindByExternalSystemID("bank-77"), id);
  EXPECT_EQ(Cashbox().FindByExternalSystemID(""), "");
}

// Only a payment made in loyalty-card mode spends points, −250 for 250. A cash payment naming the
// same card leaves LoyaltyScores empty.
TEST_F(TCashboxTableTest, ALoyaltyCardPaymentSpendsItsAmountInPoints) {
  TMoneyTransaction spend = TCashboxAccount::Payment("250", AtMinute(1), cmLoyaltyCard);
  spend.LoyaltyCard = "LC1";
  TMoneyTransaction earn = TCashboxAccount::Payment("250", AtMinute(2), cmCash);
  earn.LoyaltyCard = "LC1";
  const TID spent = Cashbox().AddPayment(spend);
  const TID paid = Cashbox().AddPayment(earn);
  EXPECT_EQ(Value(spent, *Cashbox().LoyaltyScores()), "-250");
  EXPECT_EQ(Value(spent, *Cashbox().LoyaltyCard()->ID()), "LC1");
  EXPECT_EQ(Value(paid, *Cashbox().LoyaltyScores()), "");
}

// Living is 250 and there are three payments of 100. The sums before are 0, 100 and 200. Each part
// is the unpaid living sum capped by the payment: 100, 100, then 250 − 200 = 50.
TEST_F(TCashboxTableTest, PaymentsOneAfterAnotherShareTheOrdersMainItems) {
  AddOrder("O1", "250");
  std::vector<TID> payments;
  for (int minute = 1; minute <= 3; ++minute)
    payments.push_back(Cashbox().AddOrderPayment(TCashboxAccount::Payment("100", AtMinute(minute)), "O1"));
  const std::string before[] = {"0", "100", "200"};
  const std::string part[] = {"100", "100", "50"};
  for (std::size_t index = 0; index < payments.size(); ++index) {
    EXPECT_EQ(Value(payments[index], *Cashbox().OrderSummBefore()), before[index]);
    EXPECT_EQ(Value(payments[index], *Cashbox().OrderLiving()), "250");
    EXPECT_EQ(Value(payments[index], *Cashbox().OrderLivingPaymentPart()), part[index]);
    // Every payment made through AddOrderPayment records the same source kind.
    EXPECT_EQ(Value(payments[index], *Cashbox().SourceKind()), "10");
  }
  // The calculated sums follow a change of the order's rows.
  ASSERT_TRUE(OrderLivingTable->Locate("LO1"));
  {
    const TNuvraTableUpdateGuard update(*OrderLivingTable, false);
    OrderLivingTable->Edit();
    // The living row drops to 150. The second payment's part becomes 150 − 100 = 50, and the
    // third's becomes 150 − 200, clamped to 0.
    OrderLivingTable->FindField("Price")->SetAsVariant(Amount("150"));
    OrderLivingTable->Post();
  }
  EXPECT_EQ(Value(payments[1], *Cashbox().OrderLivingPaymentPart()), "50");
  EXPECT_EQ(Value(payments[2], *Cashbox().OrderLivingPaymentPart()), "0");
}

// With no payments, the order's payment fields are empty, not zero.
TEST_F(TCashboxTableTest, TheOrdersPaymentFieldsFollowTheCashbox) {
  AddOrder("O1", "1000");
  EXPECT_EQ(OrderValue("O1", "CashboxPayments"), "");
  EXPECT_EQ(OrderValue("O1", "LastPaySumm"), "");
  Cashbox().AddOrderPayment(TCashboxAccount::Payment("300", AtMinute(10), cmCash), "O1");
  EXPECT_EQ(OrderValue("O1", "CashboxPayments"), "300");
  TMoneyTransaction card = TCashboxAccount::Payment("200", AtMinute(20), cmCard);
  card.BalanceClient = "C5";
  Cashbox().AddOrderPayment(card, "O1");
  // A payment with no order does not reach the order's fields, so CashboxPayments is 300 + 200 =
  // 500.
  Cashbox().AddPayment(TCashboxAccount::Payment("999", AtMinute(30)));
  EXPECT_EQ(OrderValue("O1", "CashboxPayments"), "500");
  EXPECT_EQ(OrderValue("O1", "CashboxPaymentsCash"), "300");
  EXPECT_EQ(OrderValue("O1", "CashboxPaymentsCard"), "200");
  EXPECT_EQ(OrderValue("O1", "CashboxPaymentsBalance"), "");
  // The "last pay" fields come from the latest payment by creation moment, the card payment at
  // minute 20 with cash mode 2 and client C5.
  EXPECT_EQ(OrderValue("O1", "LastPaySumm"), "200");
  EXPECT_EQ(OrderValue("O1", "LastPayCashMode"), "2");
  EXPECT_EQ(OrderValue("O1", "LastPayBalanceClient"), "C5");
  ASSERT_TRUE(Orders().Locate("O1"));
  // The last payment's moment is stored split into a date and a time, and their sum gives it back.
  EXPECT_DOUBLE_EQ(Orders().FindField("LastPayDate")->GetAsVariant().AsDateTime() +
                       Orders().FindField("LastPayTime")->GetAsVariant().AsDateTime(),
                   AtMinute(20));
  // Moves the table onto that last payment. An order without payments returns false.
  EXPECT_TRUE(Cashbox().LocateLastPayByOrder({"O1"}));
  EXPECT_EQ(Cashbox().Money()->Value(), Money("200"));
  EXPECT_FALSE(Cashbox().LocateLastPayByOrder({"O9"}));
}

// With no balance movements, Balance is empty. OrdersPrice and OrdersToPay both add the two
// orders: 1000 + 500.
TEST_F(TCashboxTableTest, TheClientsMoneyFieldsFollowTheCashboxAndTheOrders) {
  AddRecord(*ClientsTable, "C1", {{"Name", TVariant("Иванов")}});
  AddOrder("O1", "1000", "C1");
  AddOrder("O2", "500", "C1");
  EXPECT_EQ(ClientValue("C1", "Balance"), "");
  EXPECT_EQ(ClientValue("C1", "OrdersPrice"), "1500");
  EXPECT_EQ(ClientValue("C1", "OrdersToPay"), "1500");
  TMoneyTransaction topUp = TCashboxAccount::Payment("700", AtMinute(1));
  topUp.BalanceClient = "C1";
  // A top-up naming the client adds 700 to the balance.
  Cashbox().AddPayment(topUp);
  // A payment for an order moves no personal balance, even when it names the client.
  TMoneyTransaction forOrder = TCashboxAccount::Payment("100", AtMinute(2));
  forOrder.BalanceClient = "C1";
  Cashbox().AddOrderPayment(forOrder, "O1");
  TMoneyTransaction pop = TCashboxAccount::Payment("200", AtMinute(3), cmClientBalance);
  pop.BalanceClient = "C1";
  // A pop in client-balance mode takes 200 off, so the balance is 700 − 200 = 500. The 100 paid
  // for O1 is not counted.
  Cashbox().AddBalancePopForPayment(pop);
  EXPECT_EQ(ClientValue("C1", "Balance"), "500");
  ASSERT_TRUE(Orders().Locate("O1"));
  {
    const TNuvraTableUpdateGuard update(Orders(), false);
    Orders().Edit();
    // Received money is read from the order's PriceReceived field: OrdersToPay is 1500 − 400 =
    // 1100, and BalanceDelta is 500 − 1100 = −600.
    Orders().PriceReceived()->SetValue(Money("400"));
    Orders().Post();
  }
  EXPECT_EQ(ClientValue("C1", "OrdersPriceReceived"), "400");
  EXPECT_EQ(ClientValue("C1", "OrdersToPay"), "1100");
  EXPECT_EQ(ClientValue("C1", "BalanceDelta"), "-600");
}

TEST_F(TCashboxTableTest, TheBalancesFollowPostsAndDeletionsWithoutAWalk) {
  std::vector<TID> topUps;
  // C1 gets 100 and −30, and C2 gets 40, so C1's balance is 70.
  for (const auto& [client, money] : {std::pair{"C1", "100"}, std::pair{"C2", "40"}, std::pair{"C1", "-30"}}) {
    TMoneyTransaction transaction = TCashboxAccount::Payment(money, AtMinute(1));
    transaction.BalanceClient = client;
    topUps.push_back(Cashbox().AddPayment(transaction));
  }
  EXPECT_EQ(Cashbox().ClientBalance("C1"), Money("70"));
  // The rebuild count is taken before the edit and the delete. An unchanged count afterwards shows
  // both were applied to the balances in place.
  const int rebuilds = Cashbox().ClientBalances().RebuildCount();
  {
    const TNuvraTableUpdateGuard update(Cashbox(), false);
    ASSERT_TRUE(Cashbox().Locate(topUps[0]));
    Cashbox().Edit();
    // Moving the 100 to C2 and deleting C2's 40 leaves C1 with −30 and C2 with 100.
    Cashbox().Client()->ID()->SetValue("C2");
    Cashbox().Post();
    ASSERT_TRUE(Cashbox().Locate(topUps[1]));
    Cashbox().Delete();
  }
  EXPECT_EQ(Cashbox().ClientBalance("C1"), Money("-30"));
  EXPECT_EQ(Cashbox().ClientBalance("C2"), Money("100"));
  // A client with no movements has no balance at all, not a zero.
  EXPECT_EQ(Cashbox().ClientBalance("C3"), std::nullopt);
  EXPECT_EQ(Cashbox().ClientBalances().RebuildCount(), rebuilds);
}

// The parts of a split order carry the chain's price and paid sum: the client's sums count the chain once.
TEST_F(TCashboxTableTest, AClientsSplitOrderCountsOnce) {
  AddRecord(*ClientsTable, "C1");
  AddOrder("O1", "1000", "C1");
  // O2 repeats the chain's price 1000 and received sum 300. It is bound back to O1, and O1 is
  // bound forward to it below.
  AddRecord(Orders(), "O2",
            {{"Price", Amount("1000")}, {"PriceReceived", Amount("300")}, {"Clients", TVariant("C1")},
             {"BindFromOrderID", TVariant("O1")}, {"DateFrom", TVariant::FromDateTime(cDay + 1)},
             {"DateTo", TVariant::FromDateTime(cDay + 3)}});
  ASSERT_TRUE(Orders().Locate("O1"));
  {
    const TNuvraTableUpdateGuard update(Orders(), false);
    Orders().Edit();
    Orders().BindToOrderID()->SetValue("O2");
    Orders().PriceReceived()->SetValue(Money("300"));
    Orders().Post();
  }
  // Both parts belong to C1, yet the sums are 1000, 300 and 1000 − 300 = 700, not doubled.
  EXPECT_EQ(ClientValue("C1", "OrdersPrice"), "1000");
  EXPECT_EQ(ClientValue("C1", "OrdersPriceReceived"), "300");
  EXPECT_EQ(ClientValue("C1", "OrdersToPay"), "700");
}

TEST_F(TCashboxTableTest, AClientsDebtDateComesFromItsOrders) {
  AddRecord(*ClientsTable, "C1");
  AddOrder("O1", "1000", "C1");
  // While the order is unpaid, the debt date is its DateFrom.
  EXPECT_EQ(ClientValue("C1", "MinusDate"), TVariant::FromDateTime(cDay).AsString());
  TMoneyTransaction topUp = TCashboxAccount::Payment("1000", AtMinute(1));
  topUp.BalanceClient = "C1";
  // A top-up equal to the order's price clears the debt date.
  Cashbox().AddPayment(topUp);
  EXPECT_EQ(ClientValue("C1", "MinusDate"), "");
}

// Another worker's payment arrives as a transaction file: once it is applied, the order's received sum and
// payment state and the client's balance read anew.
TEST_F(TCashboxTableTest, APaymentOfAnotherWorkerShowsAtTheNextRead) {
  AddRecord(*ClientsTable, "C1");
  AddOrder("O1", "1000", "C1");
  EXPECT_EQ(OrderValue("O1", "PayState"), "0");
  EXPECT_EQ(OrderValue("O1", "CashboxPayments"), "");
  EXPECT_EQ(ClientValue("C1", "Balance"), "");
  // The order's file and the cash box's file, as another worker saves one transaction's tables.
  const std::string ordersFile = "20991231_235959001{O}WEB.ts";
  // Each file holds one table's records in transaction form, and both are passed to Reload
  // together.
  const std::string cashboxFile = "20991231_235959002{M}WEB.ts";
  const auto save = [this](const std::string& AName, const auto& AFill) {
    // The transaction is tied to this database's ID, so Reload accepts it as this database's own
    // data.
    const auto transaction = TNuvraTransaction::CreateNew(FAccount.DataBase().DataBaseID(), "NuvraApartments", "8.35");
    AFill(transaction->Data());
    transaction->SaveToFile((FAccount.Folder() / AName).string());
  };
  save(ordersFile, [](TKnot& ARoot) {
    // Edits the existing O1 rather than adding an order. Only PriceReceived changes.
    TKnot* edit = ARoot.AddKnot("Orders.Edit");
    edit->WriteStr("ID", "O1");
    edit->WriteStr("PriceReceived", "400");
  });
  save(cashboxFile, [](TKnot& ARoot) {
    TKnot* payment = ARoot.AddKnot("Cashbox.Add");
    payment->WriteStr("ID", "M1");
    payment->WriteStr("Money", "400");
    // Cash mode 2 is the mode the card payment showed above, so M1 counts as a card payment for
    // O1.
    payment->WriteStr("CashMode", "2");
    payment->WriteStr("OrderID", "O1");
    TKnot* topUp = ARoot.AddKnot("Cashbox.Add");
    topUp->WriteStr("ID", "M2");
    topUp->WriteStr("Money", "250");
    // M2 has no order, so it moves only C1's personal balance.
    topUp->WriteStr("ClientID", "C1");
  });
  // The fields must read anew after the load, without any access through this test's own tables.
  FAccount.DataBase().Reload(false, {ordersFile, cashboxFile});
  EXPECT_EQ(OrderValue("O1", "PriceReceived"), "400");
  EXPECT_EQ(OrderValue("O1", "PayState"), "3");
  EXPECT_EQ(OrderValue("O1", "CashboxPaymentsCard"), "400");
  EXPECT_EQ(ClientValue("C1", "Balance"), "250");
  EXPECT_EQ(ClientValue("C1", "OrdersPriceReceived"), "400");
}

TEST_F(TCashboxTableTest, CashSinceTheLatestReconciliation) {
  // Only cash movements count. The 400 by card is left out, so cash is 1000 − 100 = 900.
  Cashbox().AddPayment(TCashboxAccount::Payment("1000", AtMinute(1)));
  Cashbox().AddPayment(TCashboxAccount::Payment("400", AtMinute(2), cmCard));
  Cashbox().AddPayment(TCashboxAccount::Payment("-100", AtMinute(3)));
  // With no exam yet, both totals since the last exam equal the whole cash.
  TCashTotals totals = Cashbox().TotalCash({}, {});
  EXPECT_EQ(totals.Cash, Money("900"));
  EXPECT_EQ(totals.DiffFromLastExam, Money("900"));
  EXPECT_EQ(totals.CashFromLastExam, Money("900"));
  // The second sum, 880, is the new starting point. A payment of 50 after the exam gives 880 + 50
  // = 930, and the change since the exam is 50.
  Cashbox().AddExam("", "", "", Money("900"), Money("880"), "");
  // Dated two days past the table's creation moment so that it falls after the exam.
  Cashbox().AddPayment(TCashboxAccount::Payment("50", TNuvraTable::CreationMoment() + 2.0));
  totals = Cashbox().TotalCash({}, {});
  EXPECT_EQ(totals.Cash, Money("950"));
  EXPECT_EQ(totals.DiffFromLastExam, Money("50"));
  EXPECT_EQ(totals.CashFromLastExam, Money("930"));
}

TEST_F(TCashboxTableTest, APaymentForAnOrderIsDeletedOnlyInGodMode) {
  AddOrder("O1", "100");
  const TID forOrder = Cashbox().AddOrderPayment(TCashboxAccount::Payment("100", AtMinute(1)), "O1");
  const TID other = Cashbox().AddPayment(TCashboxAccount::Payment("100", AtMinute(2)));
  TUserSession session;
  // The user is set up without god mode, so deletion rules apply.
  TUserRecord user{"U1", "E1", "", false, "Cashbox", "Cashbox", "", TIDs{}};
  session.InitByUserRecord(&user, 1, false, false);
  Cashbox().UserDefined();
  // Deletes under an update guard. ASSERT in a void lambda stops only the lambda when the record
  // is missing.
  const auto remove = [this](const TID& AID) {
    const TNuvraTableUpdateGuard update(Cashbox(), false);
    ASSERT_TRUE(Cashbox().Locate(AID));
    Cashbox().Delete();
  };
  try {
    remove(forOrder);
    FAIL() << "deleted";
  } catch (const Exception& error) {
    // The refusal is an exception with this exact message, and the record survives it.
    EXPECT_EQ(error.Message(), TCustomCashboxTable::cOrderPaymentDeleteRefused);
  }
  ASSERT_TRUE(Cashbox().Locate(forOrder));
  // The access check for the current record also refuses, so a check before deleting several
  // records catches it too.
  EXPECT_FALSE(Cashbox().CurrentCheckDeleteAccess(false)) << "a check before deleting several records says so";
  remove(other);
  EXPECT_FALSE(Cashbox().Locate(other));
  // With god mode on, the same payment deletes.
  session.SetGodMode(true);
  remove(forOrder);
  EXPECT_FALSE(Cashbox().Locate(forOrder));
}

// The sums before each payment of an order chain come out the same whether each record is calculated alone
// or the whole column at once, payments at the same moment included.
TEST_F(TCashboxTableTest, SumsBeforeAPaymentRecordByRecordEqualTheWholeColumn) {
  constexpr int cOrders = 400;
  for (int order = 0; order < cOrders; ++order) AddRecord(Orders(), "O" + std::to_string(order));
  // O1 continues O0, and O3 continues O2: the parts of a chain share their payments.
  for (const auto& [from, to] : {std::pair{"O0", "O1"}, std::pair{"O2", "O3"}}) {
    const TNuvraTableUpdateGuard update(Orders(), false);
    ASSERT_TRUE(Orders().Locate(from));
    Orders().Edit();
    Orders().BindToOrderID()->SetValue(to);
    Orders().Post();
    ASSERT_TRUE(Orders().Locate(to));
    Orders().Edit();
    Orders().BindFromOrderID()->SetValue(from);
    Orders().Post();
  }
  // The fixed seed makes the 10,000 payments repeat run to run.
  std::mt19937 random(20261214);
  // As read from files: no transaction, no bookkeeping.
  Cashbox().BeginLoading();
  for (int payment = 0; payment < 10000; ++payment) {
    // The value runs to cOrders + 4. Five in 405 payments get no order and must not disturb the
    // chains' sums.
    const int order = static_cast<int>(random() % (cOrders + 5));
    Cashbox().AppendWithID("M" + std::to_string(payment));
    // Amounts run from −300 to 1699, so some payments are negative.
    Cashbox().Money()->SetValue(TCurrency::FromInt(static_cast<int>(random() % 2000) - 300));
    // Only 60 distinct minutes for 10,000 payments makes many payments share a moment, which is
    // the case where equal moments must not count each other.
    Cashbox().CreateDateTime()->SetValue(AtMinute(static_cast<int>(random() % 60)));
    if (order < cOrders) Cashbox().Order()->ID()->SetValue("O" + std::to_string(order));
    Cashbox().Post();
  }
  Cashbox().EndLoading();
  TNuvraCurrencyField& field = *Cashbox().OrderSummBefore();
  // Drops any cached values so the whole-column pass computes every record itself.
  field.ResetAllValuesCalculated();
  field.BeforeAllValuesAccess();
  std::vector<TVariant> column;
  for (int record = 0; record < Cashbox().RecordCount(); ++record) column.push_back(field.VariantAtRecord(record));
  // Dropping them again makes each GetAsVariant below compute its record alone.
  field.ResetAllValuesCalculated();
  int ties = 0;
  for (int record = 0; record < Cashbox().RecordCount(); ++record) {
    Cashbox().SetCurrentRecordIndex(record);
    ASSERT_EQ(field.GetAsVariant(), column[record]) << "record " << record;
    if (record > 0 && Cashbox().CreatedAt(record) == Cashbox().CreatedAt(record - 1)) ++ties;
  }
  // Proves the random data did contain payments at the same moment.
  EXPECT_GT(ties, 0);
  // The chain O0-O1 counts the payments of both parts.
  ASSERT_TRUE(Cashbox().LocateLastPayByOrder({"O1"}));
  const TCurrency lastOfO1 = Cashbox().OrderSummBefore()->Value();
  // The chain's last payment counts the payments of both parts, so its sum before is at least the
  // one found through O1 alone.
  ASSERT_TRUE(Cashbox().LocateLastPayByOrder({"O0", "O1"}));
  EXPECT_GE(Cashbox().OrderSummBefore()->Value(), lastOfO1);
}

}  // namespace
}  // namespace nuvra
