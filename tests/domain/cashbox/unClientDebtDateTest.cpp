// The day a client's debt arose: orders spread over their days, later surplus and the balance covering
// earlier days.
#include "unClientDebtDate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvra {
namespace {

// A fixed base day: every order date and expected debt day is written as cDay plus an offset, so
// the expectations read as day numbers.
constexpr TDateTime cDay = 46000;

// Builds an order that starts AFromDay days after cDay and ends ADays later. For example, Order(0,
// 2, "200", "100") spans cDay to cDay + 2, counts 2 days, costs 200 and has 100 received.
TClientOrderDebt Order(int AFromDay, int ADays, std::string_view APrice, std::string_view AReceived) {
  // The fields are aggregate-initialised by position: start, end, price, received and day count,
  // so their order must match TClientOrderDebt.
  return {cDay + AFromDay, cDay + AFromDay + ADays, StrToCurrency(APrice), StrToCurrency(AReceived), ADays};
}

TEST(ClientMinusDateTest, EdgeCases) {
  // Each case gives an optional balance, the orders and the expected debt day, where 0 means no
  // debt. In "an unpaid second day", 200 over 2 days is 100 a day; the 100 received covers cDay,
  // which leaves cDay + 1 unpaid.
  const struct {
    std::string Name;
    TNullableCurrency Balance;
    std::vector<TClientOrderDebt> Orders;
    TDateTime Expected;
  } cases[] = {
      {"no orders", std::nullopt, {}, 0},
      {"two orders paid in full", std::nullopt, {Order(0, 2, "200", "200"), Order(5, 1, "100", "100")}, 0},
      {"an unpaid second day", std::nullopt, {Order(0, 2, "200", "100")}, cDay + 1},
      {"a later overpayment covers an earlier day", std::nullopt,
       {Order(0, 2, "200", "100"), Order(5, 1, "100", "200")}, 0},
      {"a later day that covers an earlier one may fall short itself", std::nullopt,
       {Order(0, 2, "200", "100"), Order(5, 1, "100", "150")}, cDay + 5},
      {"a positive balance covers the shortfall", StrToCurrency("100"), {Order(0, 2, "200", "100")}, 0},
      {"a short balance leaves the day", StrToCurrency("50"), {Order(0, 2, "200", "100")}, cDay + 1},
      {"a negative balance covers nothing", StrToCurrency("-50"), {Order(0, 1, "100", "100")}, 0},
      {"an order of one date counts one day", std::nullopt, {{cDay, cDay, StrToCurrency("80"), std::nullopt, 1}}, cDay},
      {"days not above 0 count one day", std::nullopt, {{cDay, cDay + 1, StrToCurrency("80"), StrToCurrency("80"), 0}},
       0},
      {"payment beyond the days goes to the pool", std::nullopt,
       {Order(0, 1, "100", "300"), Order(3, 2, "200", "0")}, 0},
  };
  for (const auto& expected : cases) {
    // Tags any failure with the case name, so one failing row does not hide the others.
    SCOPED_TRACE(expected.Name);
    EXPECT_EQ(ClientMinusDate(expected.Balance, expected.Orders), expected.Expected);
  }
}

}  // namespace
}  // namespace nuvra
