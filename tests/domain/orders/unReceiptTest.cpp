/*
 * Checks how TReceipt corrects line prices to a target sum, shortens and unquotes names, and
 * writes its lines as JSON-style text and as knot elements. The helpers build a receipt from
 * (count, price) pairs and read each line's price back as text, so a whole case compares as one
 * vector.
 */
#include "unReceipt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cuKnot.h"

namespace nuvra {
namespace {

// Amounts are parsed from text, so values such as "30.005" and "1234.565" reach TReceipt exactly
// as written.
TCurrency Money(std::string_view AText) { return StrToCurrency(AText); }

std::vector<std::string> Prices(const TReceipt& AReceipt) {
  std::vector<std::string> prices;
  for (const TReceiptItem& item : AReceipt.Items()) prices.push_back(CurrencyToStr(item.Price));
  return prices;
}

TReceipt ReceiptOf(const std::vector<std::pair<double, std::string>>& ALines) {
  TReceipt receipt;
  // Every line gets object type 4 and the name "x", so only the count and the price differ between
  // cases.
  for (const auto& [count, price] : ALines) receipt.AddItem(4, "x", count, Money(price));
  return receipt;
}

TEST(unReceipt, CorrectToSummSpreadsTheRoundingOverLinesOfCountOne) {
  struct TCase {
    std::vector<std::pair<double, std::string>> Lines;
    std::string Summ;
    std::vector<std::string> Prices;
  };
  // The corrected prices always add up to the target, with counts applied: three 10s made 10 give
  // 3.34 + 3.33 + 3.33, and made 20 give 6.66 + 6.67 + 6.67. With {3 × 10, 1 × 0.01} made 10, the
  // count-one line ends up holding the odd cent: 3 × 3.33 + 0.01. A zero price stays 0.
  const std::vector<TCase> cases = {
      {{{1, "10"}, {1, "10"}, {1, "10"}}, "10", {"3.34", "3.33", "3.33"}},
      {{{1, "10"}, {1, "10"}, {1, "10"}}, "20", {"6.66", "6.67", "6.67"}},
      {{{1, "10"}, {1, "10"}, {1, "10"}}, "30.005", {"10", "10", "10"}},
      {{{2, "100"}, {1, "50"}}, "125", {"50", "25"}},
      {{{3, "10"}, {1, "0.01"}}, "10", {"3.33", "0.01"}},
      {{{1, "0"}}, "10", {"0"}},
      {{{1, "1000"}, {1, "3"}}, "1", {"1", "0"}},
  };
  for (const TCase& test : cases) {
    TReceipt receipt = ReceiptOf(test.Lines);
    receipt.CorrectToSumm(Money(test.Summ));
    EXPECT_EQ(Prices(receipt), test.Prices) << test.Summ;
  }
}

TEST(unReceipt, NamesAreCutAndLoseTheirQuotes) {
  const std::string long129(129, 'a');
  const std::string long128(128, 'a');
  // A 129-character name becomes 125 characters plus "...", 128 in all, while a name of exactly
  // 128 is left as it is.
  EXPECT_EQ(TReceipt::CleanName(long129), std::string(125, 'a') + "...");
  EXPECT_EQ(TReceipt::CleanName(long128), long128);
  EXPECT_EQ(TReceipt::CleanName(std::string(127, 'a') + "жж"), std::string(125, 'a') + "...");
  EXPECT_EQ(TReceipt::CleanName("Номер «Люкс» \"у моря\""), "Номер Люкс у моря");
}

TEST(unReceipt, TextFormEscapesWhatJsonNeeds) {
  TReceipt receipt;
  receipt.AddItem(4, "Проживание\\1\n", 2.5, Money("1234.565"));
  receipt.AddItem(99, "Завтрак", 1.0 / 3, Money("10"));
  // Type 4 is written as "service" and 99 as "another". The price 1234.565 is rounded to 1234.57
  // and the quantity 1/3 to 0.333. The backslash and the newline are escaped, and the lines are
  // joined by ",\r\n".
  EXPECT_EQ(receipt.AsText(),
            "{\"payment_subject\": \"service\", \"quantity\": 2.5, \"price\": {\"amount\": 1234.57}, \"tax\": 1, "
            "\"vat_code\": 1, \"text\": \"Проживание\\\\1\\n\"},\r\n"
            "{\"payment_subject\": \"another\", \"quantity\": 0.333, \"price\": {\"amount\": 10}, \"tax\": 1, "
            "\"vat_code\": 1, \"text\": \"Завтрак\"}");
  // The total uses the unrounded price: 2.5 × 1234.565 = 3086.4125, plus 10 / 3 = 3.3333, gives
  // 3089.7458.
  EXPECT_EQ(receipt.Total(), Money("3089.7458"));
}

TEST(unReceipt, KnotFormListsTheLines) {
  TReceipt receipt;
  receipt.AddItem(0, "Депозит", 1, Money("100.005"));
  receipt.AddItem(1, "Вода", 2, Money("3"));
  TKnot knot("R");
  knot.SetTreeStyle({TKnotStyle::nsNoIndents, TKnotStyle::nsNoReturns});
  receipt.SaveToKnot(knot);
  // Object type 0 writes no ObjectType attribute, and 100.005 is written rounded to 100.01.
  EXPECT_EQ(knot.AsText(),
            "<R><Item Name=\"Депозит\" Price=\"100.01\" Count=\"1\" VatCode=\"1\"/><Item ObjectType=\"1\" "
            "Name=\"Вода\" Price=\"3\" Count=\"2\" VatCode=\"1\"/></R>\r\n");
}

}  // namespace
}  // namespace nuvra
