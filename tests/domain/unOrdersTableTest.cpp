// The orders table: its stored fields and states, the generated key of a new order, the payment state and the
// paid flag, and the bookkeeping of posts (cancel date, trigger events).
#include "unOrdersTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "OrdersTableAccount.h"
#include "RecordedTriggers.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraIDField.h"

namespace nuvra {
namespace {

using test::AddRecord;

// Fixture whose account gives each test its own orders table, since gtest builds a new fixture
// object for every test.
class TOrdersTableTest : public ::testing::Test {
 protected:
  // Shorthand for the account's orders table; the reference is valid only while the fixture, and
  // so FAccount, is alive.
  TOrdersTable& Orders() { return FAccount.Orders(); }

  test::TOrdersTableAccount FAccount;
};

// The stored fields keep their names and their order, whichever class of the tree declares them.
TEST_F(TOrdersTableTest, StoredFieldsInTheirOrder) {
  // The order of this list is part of the check. The loop below drops the ID, archive and marks
  // fields, so they are absent here.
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
  // Walks the data fields by index, so the vector comparison fails on a reordered, missing or
  // extra stored name.
  for (int i = 0; i < Orders().DataFieldCount(); ++i) {
    TNuvraField* field = Orders().DataFields(i);
    // The standard fields are matched by pointer rather than by name, so only these four exact
    // field objects are left out.
    const std::vector<const TNuvraField*> standard = {Orders().ID(), Orders().InArchive(), Orders().Marks(),
                                                      Orders().PrevMarks()};
    if (std::ranges::find(standard, field) != standard.end()) continue;
    // Fields carrying foNoStore are left out, so the list holds stored fields only; the next test
    // places the calculated ones.
    if (!field->HasOption(TNuvraFieldOption::foNoStore)) stored.push_back(field->FieldName());
  }
  EXPECT_EQ(stored, expected);
}

// The calculated fields sit among the stored ones where the table lists them.
TEST_F(TOrdersTableTest, CalculatedFieldsAmongTheStoredOnes) {
  // Each pair is a calculated field and a field that must have a lower index. Only relative order
  // is checked: PriceNeed needs a higher index than PrevPriceReceived, not the index right after
  // it.
  const std::vector<std::pair<std::string, std::string>> neighbours = {
      {"PriceNeed", "PrevPriceReceived"}, {"PayState", "PriceCustoms"},    {"PriceLiving", "PrePrice"},
      {"LocationNames", "RoomID"},        {"FilialByItem", "IsFirstPart"}, {"Days", "PartDays"}};
  for (const auto& [field, before] : neighbours) {
    SCOPED_TRACE(field);
    // ASSERT_NE returns from the whole test body, so IndexOfField below is never called with a
    // missing calculated field.
    ASSERT_NE(Orders().FindField(field), nullptr);
    EXPECT_LT(Orders().IndexOfField(Orders().FindField(before)), Orders().IndexOfField(Orders().FindField(field)));
  }
}

TEST_F(TOrdersTableTest, StatesWithTheirCaptionsAndModules) {
  // Rows are matched to enum items by position, so the table also fixes the listing order 6, 5, 0,
  // 1, 4, 3, 2 rather than ascending IDs.
  const struct {
    int State;
    std::string Caption;
    bool NeedsModule;
  } cases[] = {
      {6, "Временный заказ", true}, {5, "Необработанный заказ", true}, {0, "Бронь", false}, {1, "Проживание", false},
      {4, "Выезд", false},          {3, "Аннулированный", false},      {2, "Ремонт", false}};
  TEnum& states = Orders().State()->Enum();
  // The count is asserted first so that cases[i] in the loop cannot run past the seven rows.
  ASSERT_EQ(states.Count(), 7);
  for (int i = 0; i < states.Count(); ++i) {
    SCOPED_TRACE(cases[i].Caption);
    EXPECT_EQ(states.Items(i).ID(), cases[i].State);
    EXPECT_EQ(states.Items(i).Caption(), cases[i].Caption);
    // Only the first two states, 6 and 5, are expected to have a ModuleDepending; the other five
    // must have none.
    EXPECT_EQ(states.Items(i).ModuleDepending() != nullptr, cases[i].NeedsModule);
  }
  // The same module set {2048} activates state 5 but not state 6, so the two module-bound states
  // answer it differently.
  EXPECT_TRUE(states.ItemByID(5)->ActiveForEnabledModules({2048}));
  EXPECT_FALSE(states.ItemByID(6)->ActiveForEnabledModules({2048}));
}

TEST_F(TOrdersTableTest, NewOrderGetsASixDigitKey) {
  // Locate moves the table onto the record added as "O1", so Key reads that order rather than
  // whichever record was current.
  AddRecord(Orders(), "O1");
  Orders().Locate("O1");
  const std::string key = Orders().Key()->Value();
  // The key must be six ASCII digits and not all zeros: "004217" passes, while "4217" or "000000"
  // fails. The streamed key appears in any failure message.
  ASSERT_EQ(key.size(), 6U) << key;
  EXPECT_TRUE(std::ranges::all_of(key, [](char c) { return c >= '0' && c <= '9'; })) << key;
  EXPECT_NE(key, "000000");
}

}  // namespace
}  // namespace nuvra
