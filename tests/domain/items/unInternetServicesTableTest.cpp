// The booking services table: its stored fields and the offers a service is limited to.
#include "unInternetServicesTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomsAccount.h"
#include "unLookupFields.h"
#include "unTableVarLookupField.h"

namespace nuvra {
namespace {

using test::AddRecord;

// Each test gets a fresh fixture, and Services() casts the global services table to its concrete
// type, so a table of another type throws std::bad_cast instead of failing later on a missing
// member.
class TInternetServicesTableTest : public ::testing::Test {
 protected:
  TInternetServicesTable& Services() { return dynamic_cast<TInternetServicesTable&>(*InternetServicesTable); }

  test::TRoomsAccount FAccount;
  // Both references are members, so they stay in place for the whole of each test, from fixture
  // construction to its end.
  TNuvraTableReference FOffersReference{*InternetItemsTable};
  TNuvraTableReference FServicesReference{*InternetServicesTable};
};

TEST_F(TInternetServicesTableTest, DeclaresEveryStoredFieldInOrder) {
  std::vector<std::string> stored;
  // Fields carrying foNoStore are skipped, so the list holds only the stored fields, in
  // declaration order, and any change of that order fails the comparison.
  for (int i = 0; i < Services().DataFieldCount(); ++i)
    if (!Services().DataFields(i)->HasOption(TNuvraFieldOption::foNoStore))
      stored.push_back(Services().DataFields(i)->FieldName());
  const std::vector<std::string> expected = {
      "ID",        "ActualFrom",         "ActualTo",          "Name",     "Description",
      "ServiceID", "InternetItemOnlyID", "InternetItemsOnly", "MaxCount", "Weight",
      "Notes"};
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(Services().TableCaption(), "Услуги для бронирования");
}

TEST_F(TInternetServicesTableTest, ShowsTheNamesOfTheOffersItIsLimitedTo) {
  AddRecord(*InternetItemsTable, "I1", {{"Name", TVariant("Люкс")}});
  AddRecord(*InternetItemsTable, "I2", {{"Name", TVariant("Стандарт")}});
  // The limit is stored as a comma-separated ID list; the names come back in the stored order
  // "I2,I1", joined with ", ", not sorted by ID or name.
  AddRecord(Services(), "S1", {{"InternetItemOnlyID", TVariant("I2,I1")}});
  Services().Locate("S1");
  EXPECT_EQ(Services().InternetItemsOnly()->Names()->Value(), "Стандарт, Люкс");
  EXPECT_EQ(Services().InternetItemsOnly()->Names()->Caption(), "Только для позиций");
}

}  // namespace
}  // namespace nuvra
