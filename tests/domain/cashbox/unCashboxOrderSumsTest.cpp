// What was paid for an order chain before a payment, and the part of a payment that went to the main items.
#include "unCashboxOrderSums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvra {
namespace {

// Parses the amount text into a currency value.
TCurrency Money(std::string_view AText) { return StrToCurrency(AText); }

// Each payment is chain, creation moment, amount. The sum before a payment counts only earlier
// payments of the same chain. The first "A" at moment 3 gets 1 + 100 = 101 and not the 20 created
// at the same moment. The "A" at moment 2 gets only the 1.
TEST(ChainSumsBeforeTest, PaymentsOfOneMomentDoNotCountEachOther) {
  const std::vector<TChainPayment> payments = {
      {"A", 3, Money("10")}, {"B", 1, Money("5")}, {"A", 1, Money("1")}, {"A", 3, Money("20")}, {"A", 2, Money("100")}};
  const std::vector<TCurrency> expected = {Money("101"), Money("0"), Money("0"), Money("101"), Money("1")};
  EXPECT_EQ(ChainSumsBefore(payments), expected);
  for (std::size_t index = 0; index < payments.size(); ++index) {
    std::vector<TChainPayment> chain;
    // ChainSumBefore receives only the payments of this payment's chain, and must agree with the
    // whole-list result.
    for (const TChainPayment& payment : payments)
      if (payment.Chain == payments[index].Chain) chain.push_back(payment);
    EXPECT_EQ(ChainSumBefore(chain, payments[index].Created), expected[index]) << index;
  }
}

// The part is null when the living sum is missing, zero or negative. Otherwise it is what is left
// of the living sum, never below zero, capped by the payment. For example, 250 − 200 = 50 against
// 100 gives 50, and 250 − 0 = 250 against 300 gives 250.
TEST(LivingPaymentPartTest, Cases) {
  const struct {
    TNullableCurrency Living;
    std::string Before, Money;
    TNullableCurrency Expected;
  } cases[] = {
      {std::nullopt, "0", "100", std::nullopt},
      {Money("0"), "0", "100", std::nullopt},
      {Money("-5"), "0", "100", std::nullopt},
      {Money("250"), "250", "100", Money("0")},
      {Money("250"), "300", "100", Money("0")},
      {Money("250"), "100", "100", Money("100")},
      {Money("250"), "200", "100", Money("50")},
      {Money("250"), "0", "300", Money("250")},
  };
  for (const auto& expected : cases)
    EXPECT_EQ(LivingPaymentPart(expected.Living, Money(expected.Before), Money(expected.Money)), expected.Expected)
        << expected.Before << " " << expected.Money;
}

}  // namespace
}  // namespace nuvra
