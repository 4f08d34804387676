// The orders table: its stored fields and states, the generated key of a new order, the payment state and the
// paid flag, the guests' links, and the bookkeeping of posts (previous state, cancel date, trigger events).
#include "unOrdersTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "../../storage/NuvraTableFixture.h"
#include "OrdersTableAccount.h"
#include "RecordedTriggers.h"
#include "unDateTime.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraIDField.h"

namespace nuvra {
namespace {

using test::AddRecord;

// Checks the orders table itself: which fields it stores and in what order, where its calculated
// fields sit, and which modules turn on its states, choices and fields. It also covers the price
// list captions, the six-digit key drawn for a new order, the payment state and paid flag, the
// guest links built for the web service, and the trigger events raised by editing and deleting.
// Each test gets a fresh account, and EditOrder wraps Locate, Edit and Post around a change. The
// payment cases are shared by a test of the free functions and a test of the table's fields, which
// must give the same answers.
TCurrency Money(std::string_view AText) { return StrToCurrency(AText); }

class TOrdersTableTest : public ::testing::Test {
 protected:
  TOrdersTable& Orders() { return FAccount.Orders(); }
  // Edits AOrder: AChange runs on it between Edit and Post.
  template <class TChange>
  void EditOrder(const TID& AOrder, TChange AChange) {
    // An ASSERT in a void helper only returns from the helper, so the test goes on without the
    // change if the order is missing.
    ASSERT_TRUE(Orders().Locate(AOrder));
    Orders().Edit();
    // AChange runs while the record is in edit, so it can set fields and read the values taken
    // when the edit began.
    AChange();
    Orders().Post();
  }

  test::TOrdersTableAccount FAccount;
};

// The stored fields keep their names and their order, whichever class of the tree declares them.
TEST_F(TOrdersTableTest, StoredFieldsInTheirOrder) {
  const std::vector<std::string> expected = {"Key",
                                             "State",
                                             "PrevState",
                                             "CancelledOn",
                                             "Price",
                                             "PriceReceived",
                                             "PrevPriceReceived",
                                             "AgreementID",
                                             "InvoicesIDs",
                                             "LoyaltyCardID",
                                             "DateFrom",
                                             "TimeFrom",
                                             "DateTo",
                                             "TimeTo",
                                             "RoomID",
                                             "Clients",
                                             "CTIAssocs",
                                             "Places",
                                             "PriceNumber",
                                             "UseHourPrices",
                                             "PrePrice",
                                             "Pledge",
                                             "PromoEmployeeID",
                                             "PartnerID",
                                             "PromoClientID",
                                             "PromoAdvertisingCampaignID",
                                             "PromoSalaryOnSale",
                                             "AutoProlong",
                                             "ProlongCalcMode",
                                             "ProlongPrice",
                                             "ProlongPriceToDate",
                                             "BindFromOrderID",
                                             "BindToOrderID",
                                             "IsFirstPart",
                                             "Notes",
                                             "CRDate",
                                             "CRTime",
                                             "OWID",
                                             "OWPID"};
  std::vector<std::string> stored;
  // The walk goes over the data fields in table order and leaves out ID, InArchive, Marks,
  // PrevMarks and every field marked foNoStore.
  for (int i = 0; i < Orders().DataFieldCount(); ++i) {
    TNuvraField* field = Orders().DataFields(i);
    const std::vector<const TNuvraField*> standard = {Orders().ID(), Orders().InArchive(), Orders().Marks(),
                                                      Orders().PrevMarks()};
    if (std::ranges::find(standard, field) != standard.end()) continue;
    if (!field->HasOption(TNuvraFieldOption::foNoStore)) stored.push_back(field->FieldName());
  }
  EXPECT_EQ(stored, expected);
}

// The calculated fields sit among the stored ones where the table lists them.
TEST_F(TOrdersTableTest, CalculatedFieldsAmongTheStoredOnes) {
  const std::vector<std::pair<std::string, std::string>> neighbours = {
      {"PriceNeed", "PrevPriceReceived"}, {"PayState", "PriceCustoms"},    {"PriceLiving", "PrePrice"},
      {"LocationNames", "RoomID"},        {"FilialByItem", "IsFirstPart"}, {"Days", "PartDays"}};
  // Each calculated field must exist and have a larger index than the field paired with it.
  for (const auto& [field, before] : neighbours) {
    SCOPED_TRACE(field);
    ASSERT_NE(Orders().FindField(field), nullptr);
    EXPECT_LT(Orders().IndexOfField(Orders().FindField(before)), Orders().IndexOfField(Orders().FindField(field)));
  }
  EXPECT_EQ(Orders().Days()->Macro(), "ORDERDAYS");
}

TEST_F(TOrdersTableTest, StatesWithTheirCaptionsAndModules) {
  const struct {
    int State;
    std::string Caption;
    bool NeedsModule;
  } cases[] = {
      {6, "Временный заказ", true}, {5, "Необработанный заказ", true}, {0, "Бронь", false}, {1, "Проживание", false},
      {4, "Выезд", false},          {3, "Аннулированный", false},      {2, "Ремонт", false}};
  // The enum lists the states as 6, 5, 0, 1, 4, 3, 2, not sorted by ID; only the first two depend
  // on a module.
  TEnum& states = Orders().State()->Enum();
  ASSERT_EQ(states.Count(), 7);
  for (int i = 0; i < states.Count(); ++i) {
    SCOPED_TRACE(cases[i].Caption);
    EXPECT_EQ(states.Items(i).ID(), cases[i].State);
    EXPECT_EQ(states.Items(i).Caption(), cases[i].Caption);
    EXPECT_EQ(states.Items(i).ModuleDepending() != nullptr, cases[i].NeedsModule);
  }
  // With module 2048 on, state 5 is active and state 6 is not.
  EXPECT_TRUE(states.ItemByID(5)->ActiveForEnabledModules({2048}));
  EXPECT_FALSE(states.ItemByID(6)->ActiveForEnabledModules({2048}));
}

// Each field that needs a module is active only with it; the others always.
TEST_F(TOrdersTableTest, FieldsFollowTheirModules) {
  const struct {
    std::string Field;
    int Module;  // 0: none
  } cases[] = {{"Key", 0},
               {"TimeFrom", 32768},
               {"TimeTo", 32768},
               {"PartHours", 32768},
               {"Clients", 16777216},
               {"PhClientNames", 16777216},
               {"FilialByItemID", 128},
               {"FilialByItem", 128},
               {"CancelLink", 1},
               {"PrePayLink", 6},
               {"PayLink", 6},
               {"LastPaySumm", 16},
               {"CashboxPaymentsCard", 16},
               {"FilterPayments", 16},
               {"AgreementID", 16386},
               {"InvoicesIDs", 16384},
               {"ServicesPrice", 1073741824},
               {"Pledge", 28},
               {"PartnerID", 8388607},
               {"PricePromoSalary", 8388607},
               {"AutoProlong", 32775},
               {"ProlongPriceToDate", 32775}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Field);
    TNuvraField* field = Orders().FindField(c.Field);
    ASSERT_NE(field, nullptr);
    // An empty module set turns off every field that needs a module, and enabling just the field's
    // own module turns it on; Key, with module 0, stays active both ways.
    Orders().UpdateActiveByModules({});
    EXPECT_EQ(field->Active(), c.Module == 0);
    Orders().UpdateActiveByModules({c.Module});
    EXPECT_TRUE(field->Active());
  }
}

TEST_F(TOrdersTableTest, TariffAndProlongationChoices) {
  const struct {
    TNuvraEnumField* Field;
    int ID;
    std::string Caption;
    int Module;  // 0: none
  } cases[] = {{Orders().TimeMode(), 0, "Посуточная", 0},
               {Orders().TimeMode(), 1, "Почасовая", 32768},
               {Orders().TimeMode(), 2, "Помесячная", 32770},
               {Orders().ProlongCalcMode(), 0, "Увеличивать на фиксированное значение", 0},
               {Orders().ProlongCalcMode(), 1, "Полностью обновлять расчет", 0},
               {Orders().PayState(), 5, "Переплата", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Caption);
    const TEnumItem* item = c.Field->Enum().ItemByID(c.ID);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Caption(), c.Caption);
    // Items with module 0 are active with no modules at all; each item is active with its own
    // module enabled.
    EXPECT_EQ(item->ActiveForEnabledModules({}), c.Module == 0);
    EXPECT_TRUE(item->ActiveForEnabledModules({c.Module}));
  }
}

// Price lists 0 and 2 ... 5 are captioned with their names from the general values.
TEST_F(TOrdersTableTest, PriceListCaptionsFollowTheirNames) {
  TEnum& lists = Orders().PriceNumber()->Enum();
  EXPECT_EQ(lists.ItemByID(-1)->Caption(), "Ручной расчет");
  EXPECT_EQ(lists.ItemByID(0)->Caption(), "Основной прайс");
  EXPECT_EQ(lists.ItemByID(3)->Caption(), "Прайс 3");
  EXPECT_EQ(lists.ItemByID(10)->Caption(), "Интернет-прайс");
  // General value 83 renames list 3, and the enum object taken above shows the new caption without
  // being fetched again.
  AddRecord(*GeneralValuesTable, "83", {{"Value", TVariant("Выходные")}});
  EXPECT_EQ(lists.ItemByID(3)->Caption(), "Выходные");
}

TEST_F(TOrdersTableTest, NewOrderGetsASixDigitKey) {
  AddRecord(Orders(), "O1");
  AddRecord(Orders(), "O2");
  Orders().Locate("O1");
  const std::string first = Orders().Key()->Value();
  Orders().Locate("O2");
  const std::string second = Orders().Key()->Value();
  // Each key is six digits and not all zeros, and the two new orders get different keys.
  for (const std::string& key : {first, second}) {
    ASSERT_EQ(key.size(), 6U) << key;
    EXPECT_TRUE(std::ranges::all_of(key, [](char c) { return c >= '0' && c <= '9'; })) << key;
    EXPECT_NE(key, "000000");
  }
  EXPECT_NE(first, second);
}

// A random key another order has is drawn again; the key given is logged.
TEST_F(TOrdersTableTest, KeyGeneratorRetriesATakenKey) {
  const test::TLogCapture log;
  std::deque<std::uint32_t> numbers = {41, 41, 99};
  std::vector<std::uint32_t> limits;
  // The source receives the upper limit and returns a number; the key is that number plus one,
  // padded to six digits, so 41 gives 000042.
  SetOrderKeyRandomSource([&](std::uint32_t ALimit) {
    limits.push_back(ALimit);
    const std::uint32_t number = numbers.front();
    numbers.pop_front();
    return number;
  });
  // O2 draws 41 again and finds 000042 taken by O1, so it draws 99 and gets 000100; that makes
  // three draws, each with the limit 999999.
  AddRecord(Orders(), "O1");
  AddRecord(Orders(), "O2");
  // An empty source is set so later orders go back to the usual draw.
  SetOrderKeyRandomSource({});
  Orders().Locate("O1");
  EXPECT_EQ(Orders().Key()->Value(), "000042");
  Orders().Locate("O2");
  EXPECT_EQ(Orders().Key()->Value(), "000100");
  EXPECT_EQ(limits, (std::vector<std::uint32_t>{999999, 999999, 999999}));
  const std::string text = log.Text();
  // Each key that is given out is written to the log at info level.
  EXPECT_NE(text.find(";I;Orders.GenerateNextOrderKey 000042\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(";I;Orders.GenerateNextOrderKey 000100\r\n"), std::string::npos) << text;
}

// The keys taken follow every change of the orders: a key set by an edit is taken, one given up by an edit or
// a deletion is free again; keys of another form never block a generated one.
TEST_F(TOrdersTableTest, KeyGeneratorFollowsEditedAndDeletedKeys) {
  AddRecord(Orders(), "A", {{"Key", TVariant("000042")}});
  // B's key 42 is not in six-digit form, so it never blocks 000042.
  AddRecord(Orders(), "B", {{"Key", TVariant("42")}});
  AddRecord(Orders(), "C", {{"Key", TVariant("000100")}});
  // Each call adds N with the given draws, reads its key and deletes N, so the key is free again
  // for the next call.
  const auto keyDrawnFrom = [this](std::deque<std::uint32_t> ANumbers) {
    // The source holds ANumbers by reference and is used only inside this call, before the source
    // is cleared.
    SetOrderKeyRandomSource([&](std::uint32_t) {
      const std::uint32_t number = ANumbers.front();
      ANumbers.pop_front();
      return number;
    });
    AddRecord(Orders(), "N");
    SetOrderKeyRandomSource({});
    Orders().Locate("N");
    const std::string key = Orders().Key()->Value();
    Orders().Delete();
    return key;
  };
  // 41 gives 000042, which A holds, so the next draw of 6 gives 000007.
  EXPECT_EQ(keyDrawnFrom({41, 6}), "000007");
  // A now holds 000007, which frees 000042.
  EditOrder("A", [this] { Orders().Key()->SetValue("000007"); });
  // 6 gives 000007, now taken by A, so 41 gives the freed 000042.
  EXPECT_EQ(keyDrawnFrom({6, 41}), "000042");
  Orders().Locate("C");
  Orders().Delete();
  // With C deleted, 99 gives 000100.
  EXPECT_EQ(keyDrawnFrom({99}), "000100");
}

// P = "Price", Q = "PrePrice", R = "PriceReceived".
struct TPaymentCase {
  int State;
  std::string_view P;
  std::string_view Q;
  std::string_view R;
  TOrderPayState PayState;
  bool Paid;
  bool PaidInDepositMode;
};

// In the booking states 0, 5 and 6, a received sum from the prepay of 300 up to below the price
// counts as paid. In state 1, or with no prepay, only the full price counts. Below the prepay is
// partial prepaid, and zero or less is not paid. Over the price is overpaid and counts as paid
// only in deposit mode. State 2 is full paid whatever was received.
const TPaymentCase cPaymentCases[] = {
    {0, "1000", "300", "300", opsFullPrePaid, true, true},
    {0, "1000", "300", "500", opsPartialPaid, true, true},
    {0, "1000", "300", "100", opsPartialPrePaid, false, false},
    {1, "1000", "300", "300", opsPartialPaid, false, false},
    {0, "1000", "0", "300", opsPartialPaid, false, false},
    {5, "1000", "300", "300", opsFullPrePaid, true, true},
    {6, "1000", "300", "299.9999", opsPartialPrePaid, false, false},
    {0, "1000", "300", "1000", opsFullPaid, true, true},
    {0, "1000", "300", "1000.0001", opsOverPaid, false, true},
    {4, "1000", "0", "1200", opsOverPaid, false, true},
    {0, "1000", "300", "0", opsNotPaid, false, false},
    {1, "1000", "0", "-5", opsNotPaid, false, false},
    {2, "1000", "300", "0", opsFullPaid, true, true},
    {2, "1000", "300", "5000", opsFullPaid, true, true},
};

TEST(OrderPaymentTest, PayStateAndPaidFlag) {
  for (const TPaymentCase& c : cPaymentCases) {
    SCOPED_TRACE(std::to_string(c.State) + " P=" + std::string(c.P) + " Q=" + std::string(c.Q) +
                 " R=" + std::string(c.R));
    // TOrderPayment takes the price, then the received sum, then the prepay, not the P, Q, R order
    // of the case.
    const TOrderPayment payment = {c.State, Money(c.P), Money(c.R), Money(c.Q)};
    EXPECT_EQ(OrderPayState(payment), c.PayState);
    // The second argument is the deposit mode, which changes the answer only for the overpaid
    // rows.
    EXPECT_EQ(OrderFullPriceReceived(payment, false), c.Paid);
    EXPECT_EQ(OrderFullPriceReceived(payment, true), c.PaidInDepositMode);
  }
}

// The fields of the table give the same answers, the deposit mode taken from the settings record, and the
// amount due turns into the balance there.
TEST_F(TOrdersTableTest, PaymentFieldsFollowTheOrderAndTheDepositMode) {
  // There is one order per case, named P0, P1 and so on, so each can be found again for both
  // modes.
  int index = 0;
  for (const TPaymentCase& c : cPaymentCases) {
    AddRecord(Orders(), "P" + std::to_string(index++),
              {{"State", TVariant(c.State)},
               {"Price", TVariant(Money(c.P))},
               {"PrePrice", TVariant(Money(c.Q))},
               {"PriceReceived", TVariant(Money(c.R))}});
  }
  for (const bool depositMode : {false, true}) {
    // The deposit mode comes from the settings record the account writes, and the PriceNeed
    // caption follows it.
    FAccount.SetDepositMode(depositMode);
    EXPECT_EQ(Orders().DepositMode(), depositMode);
    EXPECT_EQ(Orders().PriceNeed()->Caption(), depositMode ? "Баланс" : "К оплате");
    index = 0;
    for (const TPaymentCase& c : cPaymentCases) {
      SCOPED_TRACE(std::to_string(index) + (depositMode ? " deposit mode" : ""));
      ASSERT_TRUE(Orders().Locate("P" + std::to_string(index++)));
      EXPECT_EQ(Orders().PayState()->Value(), c.PayState);
      EXPECT_EQ(Orders().FullPriceReceived()->Value(), depositMode ? c.PaidInDepositMode : c.Paid);
      // The amount due is the price less the amount received, for example 1000 − 300 = 700; in
      // deposit mode the field holds the balance, −700.
      const TCurrency due = Money(c.P) - Money(c.R);
      EXPECT_EQ(Orders().PriceNeed()->Value(), depositMode ? -due : due);
    }
  }
}

TEST_F(TOrdersTableTest, PayStateFollowsAPaymentOfTheOrder) {
  AddRecord(Orders(), "O1",
            {{"Price", TVariant(Money("1000"))}, {"PrePrice", TVariant(Money("300"))}, {"State", TVariant(0)}});
  Orders().Locate("O1");
  // Nothing has been received yet, so the order is not paid.
  EXPECT_EQ(Orders().PayState()->Value(), opsNotPaid);
  EditOrder("O1", [&] { Orders().PriceReceived()->SetValue(Money("300")); });
  EXPECT_EQ(Orders().PayState()->Value(), opsFullPrePaid);
  EXPECT_TRUE(Orders().FullPriceReceived()->Value());
  // The raise is added to the stored 300, giving 500, which lies between the prepay and the price.
  Orders().IncreazePriceReceivedForOrderAndBindedOrders("O1", Money("200"));
  Orders().Locate("O1");
  EXPECT_EQ(Orders().PriceReceived()->Value(), Money("500"));
  EXPECT_EQ(Orders().PayState()->Value(), opsPartialPaid);
}

TEST_F(TOrdersTableTest, GuestLinksToTheMakersWebService) {
  // The host is a global setting that outlives the test, so it is set again at the end.
  SetMakerWebServiceHost("http://127.0.0.1:8090/");
  FAccount.DataBase().SetAccount("acc-17");
  AddRecord(Orders(), "Ord9xZ", {{"Key", TVariant("004217")}});
  Orders().Locate("Ord9xZ");
  // The global order ID joins a fixed prefix, the account and the order's own ID with colons; only
  // the cancel link adds the order key.
  EXPECT_EQ(Orders().CancelLink()->Value(),
            "http://127.0.0.1:8090/nuvracommon/cancelorder/cancelorder.php?"
            "global_order_id=NuvraApartments:acc-17:Ord9xZ&order_key=004217");
  EXPECT_EQ(Orders().PrePayLink()->Value(),
            "http://127.0.0.1:8090/nuvrapayment/paylink.php?kind=prepay&global_order_id=NuvraApartments:acc-17:Ord9xZ");
  EXPECT_EQ(Orders().PayLink()->Value(),
            "http://127.0.0.1:8090/nuvrapayment/paylink.php?global_order_id=NuvraApartments:acc-17:Ord9xZ");
  // A built-in identifier with characters outside the safe set is encoded.
  AddRecord(Orders(), "a b/c", {{"Key", TVariant("000001")}});
  Orders().Locate("a b/c");
  // A space is written as + and a slash as %2F.
  EXPECT_EQ(Orders().PayLink()->Value(),
            "http://127.0.0.1:8090/nuvrapayment/paylink.php?global_order_id=NuvraApartments:acc-17:a+b%2Fc");
  SetMakerWebServiceHost("https://www.nuvraapartments.ru");
}

// Taking an order for editing remembers its state and paid amount; a change of state raises event 413 once,
// with the previous state's caption, and a cancellation dates itself by the worker's clock.
TEST_F(TOrdersTableTest, StateChangeIsRecordedAndRaisesEvent413Once) {
  // The clock has a fixed local time so that the cancel date can be checked exactly.
  struct TFixedClock : TDateTimeObject {
    TDateTime LocalDateTime() const override { return EncodeDateTime(2026, 3, 8, 9, 30, 0, 0); }
  } clock;
  AddRecord(Orders(), "O1", {{"State", TVariant(0)}, {"PriceReceived", TVariant(Money("100"))}});
  test::TRecordedTriggers triggers;
  // An edit that leaves the state alone raises nothing.
  EditOrder("O1", [&] { Orders().Notes()->SetValue("без изменения состояния"); });
  EXPECT_TRUE(triggers.Calls.empty());
  EditOrder("O1", [&] {
    // Inside the edit, PrevState and PrevPriceReceived already hold the values the order had when
    // it was taken for editing.
    EXPECT_EQ(Orders().PrevState()->Value(), 0);
    EXPECT_EQ(Orders().PrevPriceReceived()->Value(), Money("100"));
    Orders().State()->SetValue(osCancelled);
  });
  // There is exactly one event, 413, with the order as its source and the caption of the previous
  // state as its value.
  ASSERT_EQ(triggers.Events(), std::vector<int>{413});
  EXPECT_EQ(triggers.Calls[0].SourceID, "O1");
  EXPECT_EQ(triggers.Calls[0].Values, std::vector<std::string>{"PREVSTATE=Бронь"});
  Orders().Locate("O1");
  // The cancel date is the date part of the clock's time, with no time of day.
  EXPECT_EQ(Orders().CancelledOn()->Value(), EncodeDate(2026, 3, 8));
  // After the post, PrevState still names booking, the state before the cancellation.
  EXPECT_EQ(Orders().PrevState()->Value(), osBooking);
}

// A new order, and an order read from the files, raise nothing and keep no previous state.
TEST_F(TOrdersTableTest, NoBookkeepingForNewOrLoadedOrders) {
  test::TRecordedTriggers triggers;
  // The recorder is set up before the add, so an event raised by a new order would be caught.
  AddRecord(Orders(), "O1", {{"State", TVariant(3)}});
  {
    // The loading mark lasts until the block ends, and edits inside it are treated as reading from
    // the files.
    const TNuvraTableLoadingMark loading(Orders());
    EditOrder("O1", [&] { Orders().State()->SetValue(osLiving); });
  }
  EXPECT_TRUE(triggers.Calls.empty());
  Orders().Locate("O1");
  // PrevState stays null because the only edit ran under the loading mark.
  EXPECT_TRUE(Orders().PrevState()->IsNull());
  EXPECT_TRUE(Orders().CancelledOn()->IsNull());
}

TEST_F(TOrdersTableTest, DeletingRaisesEvent409UnlessSkipped) {
  AddRecord(Orders(), "O1");
  AddRecord(Orders(), "O2");
  test::TRecordedTriggers triggers;
  Orders().DeleteRecords({"O1"});
  // With the skip flag set, O2 is deleted without event 409; the flag is cleared again so later
  // deletions raise it.
  Orders().SetSkipDeleteProcessing(true);
  Orders().DeleteRecords({"O2"});
  Orders().SetSkipDeleteProcessing(false);
  ASSERT_EQ(triggers.Events(), std::vector<int>{409});
  EXPECT_EQ(triggers.Calls[0].SourceID, "O1");
  // Both orders are gone whether or not the event was raised.
  EXPECT_EQ(Orders().RecordCount(), 0);
}

// Event 409 comes once, while the order still has its rows; the rows go with the order.
TEST_F(TOrdersTableTest, Event409SeesTheOrderWithItsRows) {
  struct TRowCounter : TTableTriggerHandler {
    // The handler installs itself when built and removes itself when destroyed, so it is active
    // only within this test.
    TRowCounter() { SetTableTriggerHandler(this); }
    ~TRowCounter() override { SetTableTriggerHandler(nullptr); }
    void CallTrigger(int AEventID, int, TTriggerEventParams& AParams) override {
      // It records the number of rows at the moment the trigger fires.
      Seen.push_back(std::to_string(AEventID) + " " + AParams.SourceID() + " rows " +
                     std::to_string(OrderLivingTable->RecordCount()));
    }
    std::vector<std::string> Seen;
  };
  AddRecord(Orders(), "O1");
  AddRecord(*OrderLivingTable, "L1", {{"OrderID", TVariant("O1")}});
  TRowCounter counter;
  Orders().DeleteRecords({"O1"});
  // Row L1 is still there when 409 fires and is gone after the deletion.
  EXPECT_EQ(counter.Seen, std::vector<std::string>{"409 O1 rows 1"});
  EXPECT_EQ(OrderLivingTable->RecordCount(), 0);
}

TEST_F(TOrdersTableTest, ChangedMarksRaiseEvent414) {
  AddRecord(Orders(), "O1");
  test::TRecordedTriggers triggers;
  // Setting the marks raises 414 and no other event.
  EditOrder("O1", [&] { Orders().Marks()->SetValues({"M1"}); });
  EXPECT_EQ(triggers.Events(), std::vector<int>{414});
}

}  // namespace
}  // namespace nuvra
