// The order values of a request: which keys count as given (present and empty included), the agent's
// fallback key, amounts typed with a decimal comma, and the marks lists that are always read.
#include "unOrderParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unCustomWebQuery.h"

namespace nuvra {
namespace {

using enum TOrderValuesFlag;

TOrderValues ValuesOf(const std::vector<std::string>& AParams) {
  const TCustomWebQuery query(AParams);
  return OrderValuesFromParams(query);
}

TEST(OrderParamsTest, KeysPresentEvenEmptyAreGivenAndAbsentOnesAreNot) {
  struct TCase {
    std::vector<std::string> Params;
    TOrderValuesFlags Given;
  };
  const std::vector<TCase> cases = {
      {{"notes="}, {ovNotes}},
      {{"state=x", "customer=C1"}, {ovState, ovCustomer}},
      {{"promouter_client=C2"}, {ovPromouter}},
      {{"summ=", "marks="}, {ovSumm, ovMarks}},
      {{"include_marks=M1", "exclude_marks=M2", "Notes=x", "id=O1"}, {}},
  };
  for (const TCase& test : cases) EXPECT_EQ(ValuesOf(test.Params).SetValues, test.Given) << test.Params[0];
}

TEST(OrderParamsTest, ValuesAreReadAsTyped) {
  const TOrderValues values = ValuesOf({"state=x", "summ=1 250,5", "promouter=P1", "marks=", "include_marks=M1,M2"});
  EXPECT_EQ(values.State, 0);
  EXPECT_EQ(values.Summ, TCurrency::FromRaw(12505000));
  EXPECT_EQ(values.PromouterPartner, "P1");
  EXPECT_TRUE(values.Marks.empty());
  EXPECT_EQ(values.IncludeMarks, (TIDs{"M1", "M2"}));
  EXPECT_EQ(ValuesOf({"promouter=P1", "promouter_partner=P2"}).PromouterPartner, "P2");
  EXPECT_EQ(ValuesOf({"summ=abc"}).Summ, TCurrency());
}

}  // namespace
}  // namespace nuvra
