// The order of a booking cart: rooms chosen free and never twice, a checking run that leaves the folder and
// the tables as they were and raises no event, the temporary order created and rewritten in one transaction
// each, a failure that stores nothing, the offers' limits, and the guest's payments and confirmation.

#include "unBookingCartOrder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "BookingCartOrderAccount.h"
#include "RecordedTriggers.h"
#include "cuKnot.h"
#include "unBookingPayment.h"
#include "unNuvraTransaction.h"

namespace nuvra::test {
namespace {

// Failure text expected when a cart asks for more rooms than are free. The first test gets it by
// asking for three rooms of I1: R1 is taken, so only R2 and R3 remain.
constexpr const char* cOccupied =
    "К сожалению, на выбранный период эта позиция занята. Попробуйте изменить период или выбрать другие позиции.";

// A date in June 2031 at AHour, noon by default. So June(11) to June(13) is a two-day stay from
// noon to noon, while June(9, 0) is midnight.
TDateTime June(int ADay, int AHour = 12) { return EncodeDate(2031, 6, ADay) + AHour * OneHour; }

// A trigger handler that fails every event: a failure injected inside the transaction.
class TFailingTriggers : public TTableTriggerHandler {
 public:
  // The constructor installs this object, so every trigger in a transaction fails for as long as
  // it lives. The destructor sets the handler to nullptr, not to any handler that was there
  // before.
  TFailingTriggers() { SetTableTriggerHandler(this); }
  ~TFailingTriggers() override { SetTableTriggerHandler(nullptr); }
  // Copying is deleted because a copy's destructor would also clear the handler.
  TFailingTriggers(const TFailingTriggers&) = delete;
  TFailingTriggers& operator=(const TFailingTriggers&) = delete;
  // This message is the text Failure returns, which is how the failure test recognises its own
  // injected error.
  void CallTrigger(int, int, TTriggerEventParams&) override { throw std::runtime_error("rule failed"); }
};

class BookingCartOrderTest : public ::testing::Test {
 protected:
  // Category "T1" with rooms R1-R3 at 1000 a day (offers I1 and I2), "T2" with room R4 at 500 (offer I3); R1
  // is taken by an order over the cart's stay. Services S1 (every day but the last), S2 (every day) and S3
  // (once) at 100.
  BookingCartOrderTest() {
    // FAccount is a member, so it is built before this body runs, and the static Add helpers write
    // into its account. O1 holds R1 from 9 to 20 June, so only R2 and R3 of T1 are free for every
    // cart's 11-13 June stay.
    TBookingCartOrderAccount::AddCategory("T1", {"R1", "R2", "R3"});
    TBookingCartOrderAccount::AddCategory("T2", {"R4"});
    TBookingCartOrderAccount::AddOffer("I1", "T1", "1000");
    TBookingCartOrderAccount::AddOffer("I2", "T1", "1000");
    TBookingCartOrderAccount::AddOffer("I3", "T2", "500");
    TBookingCartOrderAccount::AddOrder("O1", {"R1"}, June(9, 0), June(20, 0), osBooking);
    TBookingCartOrderAccount::AddService("S1", 1, "100");
    TBookingCartOrderAccount::AddService("S2", 5, "100");
    TBookingCartOrderAccount::AddService("S3", 0, "100");
  }

  // A cart for 11-13 June (two days) with the offers and counts given.
  static TCart Cart(const TIDs& AItems, const std::vector<std::int32_t>& ACounts) {
    // Places is one guest unless a test overrides it; the limits test sets it to exercise
    // MaxPlaceCount. Services and their counts are left empty.
    TCart cart;
    cart.Period = {June(11), June(13)};
    cart.Items = AItems;
    cart.ItemCounts = ACounts;
    cart.Places = 1;
    return cart;
  }
  // ACreate false is the checking run, which only prices the cart. True creates the temporary
  // order or rewrites it.
  TCartOrderResult Run(const TCart& ACart, bool ACreate) { return CalcCartOrder(ACart, ACreate); }
  // Whether a run left the tables differing from the files (a standing worker is then replaced).
  static bool TablesDiffer() { return NuvraDataBase()->TablesDiffer(); }
  // The text of the failure of ACart's run, or "" when it succeeds.
  std::string Failure(const TCart& ACart, bool ACreate) {
    try {
      // Only std::exception is caught, and the result of a successful run is discarded.
      Run(ACart, ACreate);
    } catch (const std::exception& E) {
      return E.what();
    }
    return {};
  }
  static TIDs RoomsOf(const TID& AOrder) {
    TOrdersTable& orders = TBookingCartOrderAccount::Orders();
    const TNuvraTableReadGuard read(orders);
    // Locate moves the orders table's cursor, and Locations is read from that record. An unknown
    // order gives an empty list instead of throwing.
    return orders.Locate(AOrder) ? orders.Locations()->Values() : TIDs{};
  }
  // What a run may change, as text: every record of the orders, their rows and the clients.
  static std::string TablesText() {
    std::string text;
    // Each table is flattened as its name, then each record's Cur() followed by every data field
    // as text separated by '|'. Comparing two snapshots therefore catches any added, removed or
    // edited record.
    for (TNuvraTable* table : {OrdersTable, OrderLivingTable, OrderServicesTable, ClientsTable}) {
      const TNuvraTableReadGuard read(*table);
      text += table->TableName() + ":";
      for (int record = 0; record < table->RecordCount(); ++record) {
        // Selecting the record by index is what makes Cur() and DataFields read that record.
        table->SetCurrentRecordIndex(record);
        text += " " + table->Cur();
        for (int field = 0; field < table->DataFieldCount(); ++field)
          text += "|" + table->DataFields(field)->GetAsVariant().AsString();
      }
      text += "\n";
    }
    return text;
  }

  // The action knots of the one transaction file that is in the listing and not in ABefore.
  std::unique_ptr<TNuvraTransaction> NewTransaction(const std::vector<std::string>& ABefore) const {
    auto transaction = std::make_unique<TNuvraTransaction>();
    // Every file present now but absent from ABefore is loaded into the same transaction object.
    // The tests take ABefore just before one creating run, so exactly one new file is expected.
    for (const std::string& name : FAccount.Listing())
      if (std::ranges::find(ABefore, name) == ABefore.end()) transaction->LoadFromFile(FAccount.Folder() + name);
    return transaction;
  }
  static std::vector<const TKnot*> Actions(const TNuvraTransaction& ATransaction, std::string_view AName) {
    std::vector<const TKnot*> actions;
    // Only the top-level sub-knots of the transaction's data are walked, and each is cast to TKnot
    // without a check.
    for (const TNode* node = ATransaction.Data().FirstSub(); node != nullptr; node = node->NextSibling())
      if (static_cast<const TKnot*>(node)->Name() == AName) actions.push_back(static_cast<const TKnot*>(node));
    return actions;
  }

  TBookingCartOrderAccount FAccount;
};

TEST_F(BookingCartOrderTest, ACategoryOfferTakesOnlyItsFreeRooms) {
  // Three rooms fail because R1 is occupied; two succeed and take the free R2 and R3.
  EXPECT_EQ(Failure(Cart({"I1"}, {3}), true), cOccupied);
  const TCartOrderResult result = Run(Cart({"I1"}, {2}), true);
  EXPECT_EQ(RoomsOf(result.OrderID), (TIDs{"R2", "R3"}));
}

TEST_F(BookingCartOrderTest, TwoOffersOfOneCategoryNeverGetTheSameRoom) {
  // I1 and I2 share T1, so each takes a different free room of it (R2 and R3), and I3 takes R4 of
  // T2.
  const TCartOrderResult result = Run(Cart({"I1", "I2", "I3"}, {1, 1, 1}), true);
  EXPECT_EQ(RoomsOf(result.OrderID), (TIDs{"R2", "R3", "R4"}));
  // T3 has a single room, so two of its offers asking for one room each must fail, even in a
  // checking run; they may not both count R5.
  TBookingCartOrderAccount::AddCategory("T3", {"R5"});
  TBookingCartOrderAccount::AddOffer("I4", "T3", "700");
  TBookingCartOrderAccount::AddOffer("I5", "T3", "700");
  EXPECT_EQ(Failure(Cart({"I4", "I5"}, {1, 1}), false), cOccupied);
}

TEST_F(BookingCartOrderTest, ACheckingRunPricesTheCartAndLeavesEverythingAsItWas) {
  TCart cart = Cart({"I1", "I3"}, {1, 1});
  cart.ClientName = "Анна";
  cart.ClientPhone = "+79001112233";
  cart.Services = {"WS1", "WS2", "WS3"};
  cart.ServiceCounts = {1, 1, 2};
  const std::vector<std::string> listing = FAccount.Listing();
  const std::string tables = TablesText();
  TRecordedTriggers triggers;
  // Living is (1000 + 500) x 2 days = 3000. Services at 100 are 2 + 3 + 2 units = 700, so the
  // total is 3700.
  const TCartOrderResult result = Run(cart, false);
  // Two days of 1000 and 500; services 100 x 2 days, 100 x 3 days, 100 x 2.
  EXPECT_EQ(result.LivingPrice, StrToCurrency("3000"));
  EXPECT_EQ(result.TotalPrice, StrToCurrency("3700"));
  // A checking run creates nothing, so both the ID and the key come back empty.
  EXPECT_EQ(result.OrderID, "");
  EXPECT_EQ(result.OrderKey, "");
  // The listing, the table snapshot and the trigger record were all taken before the run, so any
  // file, record or event it produced would show here.
  EXPECT_EQ(FAccount.Listing(), listing);
  EXPECT_EQ(TablesText(), tables);
  EXPECT_TRUE(triggers.Calls.empty());
  EXPECT_FALSE(TablesDiffer()) << "a standing worker goes on serving";
}

TEST_F(BookingCartOrderTest, ACheckingRunOverTheTemporaryOrderGivesItBackWhole) {
  TCart cart = Cart({"I1"}, {1});
  cart.ClientName = "Анна";
  cart.Services = {"WS3"};
  cart.ServiceCounts = {1};
  // The first run creates the temporary order on R2; CreatedOrder then points the checking run at
  // it.
  cart.CreatedOrder = Run(cart, true).OrderID;
  // ServiceCounts stays {1}, so that count now applies to WS1.
  cart.ItemCounts = {2};
  cart.Services = {"WS1"};
  const std::vector<std::string> listing = FAccount.Listing();
  const std::string tables = TablesText();
  TRecordedTriggers triggers;
  const TCartOrderResult result = Run(cart, false);
  // Its own room counts as free: two rooms of 1000 for two days, and the new service.
  EXPECT_EQ(result.TotalPrice, StrToCurrency("4200"));
  EXPECT_EQ(result.OrderID, "");
  EXPECT_EQ(FAccount.Listing(), listing);
  EXPECT_EQ(TablesText(), tables);
  EXPECT_TRUE(triggers.Calls.empty());
  EXPECT_FALSE(TablesDiffer());
}

TEST_F(BookingCartOrderTest, CreatingWritesTheTemporaryOrderInOneTransaction) {
  TCart cart = Cart({"I1"}, {2});
  cart.ClientName = "Анна";
  cart.Services = {"WS1", "WS2", "WS3"};
  cart.ServiceCounts = {1, 2, 3};
  // The file count and listing taken before the run let the test find the single transaction file
  // the run adds.
  const std::size_t files = FAccount.TransactionFileCount();
  const std::vector<std::string> listing = FAccount.Listing();
  TRecordedTriggers triggers;
  const TCartOrderResult result = Run(cart, true);
  EXPECT_EQ(FAccount.TransactionFileCount(), files + 1);
  const std::unique_ptr<TNuvraTransaction> saved = NewTransaction(listing);
  const std::vector<const TKnot*> added = Actions(*saved, "Orders.Add");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]->ReadStr("ID"), result.OrderID);
  EXPECT_EQ(added[0]->ReadStr("Key"), result.OrderKey);
  // State is read from the saved action as text; the table check below compares the same order
  // with osTemporary.
  EXPECT_EQ(added[0]->ReadStr("State"), "6");
  EXPECT_EQ(Actions(*saved, "Clients.Add").size(), 1u);
  // Two OrderLiving rows for the two rooms, and three OrderServices rows, one for each cart
  // service.
  EXPECT_EQ(Actions(*saved, "OrderLiving.Add").size(), 2u);
  EXPECT_EQ(Actions(*saved, "OrderServices.Add").size(), 3u);
  EXPECT_FALSE(TablesDiffer());
  // Exactly one event 200 is recorded, and the client's ID is taken from that call's SourceID
  // below.
  EXPECT_EQ(triggers.Events(), (std::vector<int>{200}));
  TOrdersTable& orders = TBookingCartOrderAccount::Orders();
  ASSERT_TRUE(orders.Locate(result.OrderID));
  EXPECT_EQ(orders.State()->Value(), osTemporary);
  EXPECT_EQ(orders.Key()->Value(), result.OrderKey);
  // The key returned for the guest has six characters.
  EXPECT_EQ(result.OrderKey.size(), 6u);
  EXPECT_EQ(orders.Clients()->Values(), (TIDs{triggers.Calls[0].SourceID}));
  EXPECT_EQ(orders.PriceNumber()->Value(), 10);
  EXPECT_EQ(CurrentCurrency(*orders.Price()), result.TotalPrice);
  EXPECT_EQ(TBookingCartOrderAccount::Living().OrderRows(result.OrderID).size(), 2u);
  std::vector<double> counts;
  TOrderServicesTable& rows = TBookingCartOrderAccount::ServiceRows();
  rows.ForEachRead(rows.OrderRows(result.OrderID), [&](bool&) { counts.push_back(rows.Count()->Value()); });
  // Each service row's Count is the cart count times the days it applies: WS1 1 x 2, WS2 2 x 3,
  // WS3 3 once. That is 11 units x 100 = 1100, and 4000 + 1100 = 5100.
  EXPECT_EQ(counts, (std::vector<double>{2, 6, 3}));
  EXPECT_EQ(result.LivingPrice, StrToCurrency("4000"));
  EXPECT_EQ(result.TotalPrice, StrToCurrency("5100"));
}

TEST_F(BookingCartOrderTest, AFixedPriceIsOneRowForTheOrdersDaysWithoutAPriceList) {
  TCart cart = Cart({"I1"}, {1});
  // NeedPrice replaces price-list pricing: PriceNumber becomes -1, and living is one custom row
  // whose Times is the order's day count.
  cart.NeedPrice = StrToCurrency("2500.5");
  const TCartOrderResult result = Run(cart, true);
  TOrdersTable& orders = TBookingCartOrderAccount::Orders();
  ASSERT_TRUE(orders.Locate(result.OrderID));
  EXPECT_EQ(orders.PriceNumber()->Value(), -1);
  const int days = orders.PartDays()->Value();
  EXPECT_EQ(days, 2);
  TOrderLivingTable& living = TBookingCartOrderAccount::Living();
  const TIDs rows = living.OrderRows(result.OrderID);
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_TRUE(living.Locate(rows[0]));
  EXPECT_EQ(living.CustomName()->Value(), "Услуга");
  EXPECT_EQ(living.Count()->Value(), 1);
  EXPECT_EQ(living.Times()->Value(), days);
  // 2500.5 x 2 days = 5001.
  EXPECT_EQ(result.LivingPrice, StrToCurrency("5001"));
}

TEST_F(BookingCartOrderTest, ASecondCreateRewritesTheTemporaryOrder) {
  TCart cart = Cart({"I1"}, {2});
  cart.ClientName = "Анна";
  cart.Services = {"WS3"};
  cart.ServiceCounts = {1};
  const std::size_t files = FAccount.TransactionFileCount();
  TRecordedTriggers triggers;
  // The first run takes R2 and R3 with WS3. The second is pointed at it with one room and WS1, and
  // rewrites it under the same ID and key.
  const TCartOrderResult first = Run(cart, true);
  const TIDs firstLiving = TBookingCartOrderAccount::Living().OrderRows(first.OrderID);
  cart.CreatedOrder = first.OrderID;
  cart.ItemCounts = {1};
  cart.Services = {"WS1"};
  const TCartOrderResult second = Run(cart, true);
  EXPECT_EQ(second.OrderID, first.OrderID);
  EXPECT_EQ(second.OrderKey, first.OrderKey);
  // The rewrite adds no further event to the record.
  EXPECT_EQ(triggers.Events(), (std::vector<int>{200}));
  EXPECT_EQ(RoomsOf(first.OrderID), (TIDs{"R2"}));
  const TIDs living = TBookingCartOrderAccount::Living().OrderRows(first.OrderID);
  ASSERT_EQ(living.size(), 1u);
  // The rewrite's living row is new: it matches neither row the first run wrote.
  EXPECT_NE(living[0], firstLiving[0]);
  EXPECT_NE(living[0], firstLiving[1]);
  EXPECT_EQ(TBookingCartOrderAccount::ServiceRows().OrderRows(first.OrderID).size(), 1u);
  // The client is written only once across both runs.
  EXPECT_EQ(ClientsTable->RecordCount(), 1);
  // One transaction file per run.
  EXPECT_EQ(FAccount.TransactionFileCount(), files + 2);
  // 1 room x 2 days x 1000 + WS1 at 1 x 2 days x 100 = 2200.
  EXPECT_EQ(second.TotalPrice, StrToCurrency("2200"));
}

TEST_F(BookingCartOrderTest, ACartWhoseOrderIsNoLongerTemporaryAppendsANewOne) {
  const TCartOrderResult first = Run(Cart({"I1"}, {1}), true);
  // After this state change, CreatedOrder refers to an order that is no longer temporary.
  TBookingCartOrderAccount::SetOrderState(first.OrderID, osUnprocessed);
  TCart cart = Cart({"I1"}, {1});
  cart.CreatedOrder = first.OrderID;
  const TCartOrderResult second = Run(cart, true);
  // A new order is appended instead, and the first keeps R2, so the new one gets R3.
  EXPECT_NE(second.OrderID, first.OrderID);
  // The confirmed order's room counts as taken now.
  EXPECT_EQ(RoomsOf(second.OrderID), (TIDs{"R3"}));
  EXPECT_EQ(RoomsOf(first.OrderID), (TIDs{"R2"}));
}

TEST_F(BookingCartOrderTest, AFailureAfterTheTransactionBeganStoresNothing) {
  TCart cart = Cart({"I1"}, {1});
  cart.ClientName = "Анна";
  const std::vector<std::string> listing = FAccount.Listing();
  {
    // The handler lives only inside this block, so the checks after it run with it removed.
    const TFailingTriggers failing;
    EXPECT_EQ(Failure(cart, true), "rule failed");
  }
  // No transaction file is left behind, but the tables now differ from the files; by
  // TablesDiffer's own description, a standing worker is then replaced.
  EXPECT_EQ(FAccount.Listing(), listing);
  EXPECT_TRUE(TablesDiffer());
}

TEST_F(BookingCartOrderTest, RefusedCartsTouchNothing) {
  // I9 has an empty category.
  TBookingCartOrderAccount::AddOffer("I9", "", "100");
  TCart past = Cart({"I1"}, {1});
  // A stay in January 2001, long before the date the run is checked against.
  past.Period = {EncodeDate(2001, 1, 1) + 0.5, EncodeDate(2001, 1, 3) + 0.5};
  // An unknown offer, an offer without a category and a zero count all give the same not-found
  // failure. A past stay gives INVALIDDATE.
  const std::vector<std::pair<TCart, std::string>> cases = {
      {Cart({"X"}, {1}), "Позиция не найдена в базе данных"},
      {Cart({"I9"}, {1}), "Позиция не найдена в базе данных"},
      {Cart({"I1"}, {0}), "Позиция не найдена в базе данных"},
      {past, "INVALIDDATE"},
  };
  const std::vector<std::string> listing = FAccount.Listing();
  for (const auto& [cart, failure] : cases) EXPECT_EQ(Failure(cart, true), failure);
  EXPECT_EQ(FAccount.Listing(), listing);
  // No refused cart adds a file or leaves the tables differing from the files.
  EXPECT_FALSE(TablesDiffer());
}

TEST_F(BookingCartOrderTest, TheOffersLimitsAreEnforcedWithTheirNames) {
  struct TCase {
    TOfferLimits Limits;
    int Count;
    int Places;
    std::string Failure;
  };
  // With the two-day stay: MinDays 3 fails and 2 passes; MaxDays 1 fails; MaxCount 1 refuses two
  // rooms. MaxPlaceCount 2 with two rooms holds 4 guests, so 5 fail and 4 pass. An empty Failure
  // means the checking run succeeded.
  const std::vector<TCase> cases = {
      {{.MinDays = 3}, 1, 1, "Позицию \"Offer L\" можно забронировать не менее чем на 3 сут. (MinDays)."},
      {{.MinDays = 2}, 1, 1, ""},
      {{.MaxDays = 1}, 1, 1, "Позицию \"Offer L\" можно забронировать не более чем на 1 сут. (MaxDays)."},
      {{.MaxCount = 1}, 2, 1, "Позицию \"Offer L\" можно забронировать не более 1 шт. за раз (MaxCount)."},
      {{.MaxPlaceCount = 2}, 2, 5, "Выбранные позиции вмещают не более 4 гостей (MaxPlaceCount)."},
      {{.MaxPlaceCount = 2}, 2, 4, ""},
  };
  int index = 0;
  for (const TCase& test : cases) {
    // Each case gets its own category with two rooms, so a count of two is never short of rooms.
    // The category and the offer share the same ID.
    const TID category = "L" + std::to_string(index);
    TBookingCartOrderAccount::AddCategory(category, {category + "a", category + "b"});
    const TID offer = "L" + std::to_string(index++);
    TBookingCartOrderAccount::AddOffer(offer, category, "100", test.Limits);
    {
      TInternetItemsTable& offers = TBookingCartOrderAccount::Offers();
      // The offer is renamed after AddOffer so every failure text carries the same name, Offer L.
      const TNuvraTableUpdateGuard update(offers, false);
      offers.Locate(offer);
      offers.Edit();
      offers.Name()->SetValue("Offer L");
      offers.Post();
    }
    TCart cart = Cart({offer}, {test.Count});
    cart.Places = test.Places;
    // index has already been incremented, so the message numbers the cases from one.
    EXPECT_EQ(Failure(cart, false), test.Failure) << index;
  }
}

TEST_F(BookingCartOrderTest, PaymentsAddToTheReceivedSumAndAnUnknownOrderTouchesNothing) {
  // O2 lies on R4 over 1-2 June, outside the cart stays.
  TBookingCartOrderAccount::AddOrder("O2", {"R4"}, June(1, 0), June(2, 0), osTemporary);
  for (int payment = 0; payment < 3; ++payment) ConfirmCartOrderPayment("O2", StrToCurrency("4650.5"));
  TOrdersTable& orders = TBookingCartOrderAccount::Orders();
  ASSERT_TRUE(orders.Locate("O2"));
  // 3 x 4650.5 = 13951.5, because each payment adds to PriceReceived.
  EXPECT_EQ(orders.PriceReceived()->Value(), StrToCurrency("13951.5"));
  // The cash box records only the bank's own report of a payment: the guest's payments leave it alone.
  EXPECT_TRUE(orders.FindField("CashboxPayments")->GetAsVariant().IsNull());
  EXPECT_TRUE(orders.FindField("LastPaySumm")->GetAsVariant().IsNull());
  // The file count taken before the unknown order shows that its failure writes no transaction.
  const std::size_t files = FAccount.TransactionFileCount();
  try {
    ConfirmCartOrderPayment("nothing", StrToCurrency("10"));
    ADD_FAILURE();
  } catch (const std::exception& E) {
    EXPECT_EQ(std::string(E.what()), "Заказ nothing не найден в базе данных");
  }
  EXPECT_EQ(FAccount.TransactionFileCount(), files);
  ASSERT_TRUE(orders.Locate("O2"));
  EXPECT_EQ(orders.PriceReceived()->Value(), StrToCurrency("13951.5"));
}

// Registration required (the default): no account, no confirmation. Without it a temporary order becomes
// unprocessed and any other state stays.
TEST_F(BookingCartOrderTest, ConfirmingFollowsTheRegistrationSetting) {
  const TCartOrderResult made = Run(Cart({"I1"}, {1}), true);
  try {
    // Registration is required by default, so an empty account ID is refused and the order stays
    // temporary.
    ConfirmCartOrder("", made.OrderID);
    ADD_FAILURE();
  } catch (const std::exception& E) {
    EXPECT_EQ(std::string(E.what()), "Учетная запись не найдена в базе данных");
  }
  TOrdersTable& orders = TBookingCartOrderAccount::Orders();
  ASSERT_TRUE(orders.Locate(made.OrderID));
  EXPECT_EQ(orders.State()->Value(), osTemporary);
  {
    // Once AuthMode on the first WebBookingTable record is set to 1, an empty account ID is
    // accepted and the temporary order becomes unprocessed.
    const TNuvraTableUpdateGuard update(*WebBookingTable, false);
    WebBookingTable->SetCurrentRecordIndex(0);
    WebBookingTable->Edit();
    WebBookingTable->FindField("AuthMode")->SetAsVariant(TVariant(1));
    WebBookingTable->Post();
  }
  ConfirmCartOrder("", made.OrderID);
  ASSERT_TRUE(orders.Locate(made.OrderID));
  EXPECT_EQ(orders.State()->Value(), osUnprocessed);
  // A booking order is not temporary, so confirming leaves its state as it is.
  TBookingCartOrderAccount::SetOrderState(made.OrderID, osBooking);
  ConfirmCartOrder("", made.OrderID);
  ASSERT_TRUE(orders.Locate(made.OrderID));
  EXPECT_EQ(orders.State()->Value(), osBooking);
}

// An online account confirms the order for its client, added once to the order's clients; an account whose
// client is gone confirms nothing.
TEST_F(BookingCartOrderTest, AnOnlineAccountConfirmsForItsClient) {
  // A1's client, C1, exists; A2 names C404, which is never added.
  TBookingCartOrderAccount::AddRecord(*ClientsTable, "C1", {{"Name", TVariant("Анна")}});
  TBookingCartOrderAccount::AddRecord(
      *OnlineClientsTable, "A1",
      {{"ClientID", TVariant("C1")}, {"Login", TVariant("anna")}, {"Password", TVariant("x")}});
  TBookingCartOrderAccount::AddRecord(
      *OnlineClientsTable, "A2",
      {{"ClientID", TVariant("C404")}, {"Login", TVariant("gone")}, {"Password", TVariant("x")}});
  const TCartOrderResult made = Run(Cart({"I1"}, {1}), true);
  try {
    // The missing client is refused before anything changes, so the order stays temporary.
    ConfirmCartOrder("A2", made.OrderID);
    ADD_FAILURE();
  } catch (const std::exception& E) {
    EXPECT_EQ(std::string(E.what()), "Клиент не найден в базе данных");
  }
  TOrdersTable& orders = TBookingCartOrderAccount::Orders();
  ASSERT_TRUE(orders.Locate(made.OrderID));
  EXPECT_EQ(orders.State()->Value(), osTemporary);
  ConfirmCartOrder("A1", made.OrderID);
  // Confirming a second time does not add C1 to the order's clients again.
  ConfirmCartOrder("A1", made.OrderID);
  ASSERT_TRUE(orders.Locate(made.OrderID));
  EXPECT_EQ(orders.State()->Value(), osUnprocessed);
  const TIDs clients = orders.Clients()->Values();
  EXPECT_EQ(std::ranges::count(clients, TID("C1")), 1);
}
}  // namespace
}  // namespace nuvra::test
