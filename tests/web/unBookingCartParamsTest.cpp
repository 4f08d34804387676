// The booking widget's selection parameters: which values choose an offer or a service and with what count,
// and the entries of "selected"; and the guest's payment amounts.

#include "unBookingCartParams.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace nuvra {
namespace {

// Each test runs a table of inputs through one function and names the failing input in its
// message. SelectionCount takes "on", "YES" and "True" as 1, and takes a whole number within the
// 32-bit range, optionally signed with '+', as itself. Anything else gives 0, including negatives,
// leading blanks, fractions, exponents and numbers too large.
TEST(BookingCartParamsTest, SelectionCounts) {
  const struct {
    const char* Value;
    std::int32_t Count;
  } cases[] = {
      {"on", 1}, {"YES", 1}, {"True", 1}, {"2", 2},   {"1", 1},  {"0", 0},           {"", 0},
      {"-1", 0}, {"1e9", 0}, {"abc", 0},  {"off", 0}, {" 3", 0}, {"99999999999", 0}, {"2147483647", 2147483647},
      {"+4", 4}, {"3.5", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SelectionCount(c.Value), c.Count) << '"' << c.Value << '"';
}

// Entries split on commas and blanks, and empty entries are dropped. Double quotes keep a blank
// inside an entry, a doubled quote stands for one quote, and an unclosed quote runs to the end.
TEST(BookingCartParamsTest, SelectedEntriesSplitLikeACommaText) {
  const struct {
    const char* Text;
    std::vector<std::string> Entries;
  } cases[] = {
      {"", {}},
      {"I1", {"I1"}},
      {"I1,I2", {"I1", "I2"}},
      {" I1  I2 ,, I3 ", {"I1", "I2", "I3"}},
      {"\"I 1\",I2", {"I 1", "I2"}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"\"unclosed", {"unclosed"}},
      {",,,", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SelectionEntries(c.Text), c.Entries) << '"' << c.Text << '"';
}

TEST(BookingCartParamsTest, PaymentsTakeReadableAmountsAndRefuseTheRest) {
  // A decimal comma, a decimal point and a blank between thousands all read as the same amount.
  for (const char* money : {"4650,50", "4 650.50", "4650.5"})
    EXPECT_EQ(PaymentAmount(money), StrToCurrency("4650.5")) << money;
  for (const char* money : {"-1", "0", "abc", ""}) {
    try {
      PaymentAmount(money);
      ADD_FAILURE() << money;
    } catch (const std::exception& E) {
      // Zero, negative and unreadable amounts throw a message that quotes the given text.
      EXPECT_EQ(std::string(E.what()),
                std::string("Сумма платежа \"") + money + "\" не является положительной суммой.");
    }
  }
}

}  // namespace
}  // namespace nuvra
