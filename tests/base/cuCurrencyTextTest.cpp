/*
 * Checks that typed amounts are read with either a dot or a comma as decimal mark and with spaces,
 * apostrophes, dots or commas as group marks. Unreadable text gives no value, or the given
 * fallback. Results are compared through CurrencyToStr, so each expectation reads as a plain
 * stored number.
 */
#include "cuCurrencyText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nuvra {
namespace {

TEST(cuCurrencyText, TypedAmountsRead) {
  // A dot followed by exactly three digits reads as a group mark, so 1.234 is 1234 while 12.5
  // stays 12.5. When both marks appear, the last one is the decimal mark, as 1.234,5 and 1,234.56
  // show.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"4650,50", "4650.5"},
      {"4 650.50", "4650.5"},
      {"4650.5", "4650.5"},
      {"1 234,56", "1234.56"},
      {"1.234,5", "1234.5"},
      {"1,234.56", "1234.56"},
      {"1'234,5", "1234.5"},
      {"1.234", "1234"},
      {"1.234.567", "1234567"},
      {"12.5", "12.5"},
      {",5", "0.5"},
      {"4\xC2\xA0"
       "650,5",
       "4650.5"},
      {"-1", "-1"},
      {"-12,34", "-12.34"},
      {"abc", std::nullopt},
      {"12,a", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    const std::optional<TCurrency> amount = TryTextToCurrency(text);
    EXPECT_EQ(amount ? std::optional(CurrencyToStr(*amount)) : std::nullopt, expected) << text;
  }
}

TEST(cuCurrencyText, UnreadableTextGivesTheDefault) {
  const TCurrency fallback = TCurrency::FromInt(7);
  EXPECT_EQ(TextToCurrency("", fallback), fallback);
  EXPECT_EQ(TextToCurrency("x1", fallback), fallback);
  // A readable text ignores the fallback: 1 234,56 is 12345600 raw units.
  EXPECT_EQ(TextToCurrency("1 234,56", fallback), TCurrency::FromRaw(12345600));
}

}  // namespace
}  // namespace nuvra
