#pragma once
// The sums of a cash box that follow an order chain's payments in time: what was paid for the chain before a
// payment, and which part of a payment went to the order's main items.

#include <string>
#include <vector>

#include "cuCurrency.h"
#include "cuDateTime.h"

namespace nuvra {

// One payment of an order chain: the chain it belongs to (any text naming the chain), its creation moment
// and its amount.
struct TChainPayment {
  std::string Chain;
  TDateTime Created = 0;
  TCurrency Money;
};

// The sum of the amounts of APayments created strictly before ACreated: payments made at the same moment do
// not count each other.
TCurrency ChainSumBefore(const std::vector<TChainPayment>& APayments, TDateTime ACreated);

// ChainSumBefore for every payment of APayments at once, in their order: grouped by chain, each group sorted
// by creation moment, the running sum of the earlier moments; payments of one moment share their sum.
std::vector<TCurrency> ChainSumsBefore(const std::vector<TChainPayment>& APayments);

// The part of payment AMoney that went to the main items of an order costing ALiving, after ABefore was
// paid: nothing when ALiving is empty or not above 0; 0 once ABefore covers ALiving; AMoney while ALiving
// covers ABefore + AMoney; otherwise what ALiving leaves after ABefore, at most AMoney.
TNullableCurrency LivingPaymentPart(const TNullableCurrency& ALiving, TCurrency ABefore, TCurrency AMoney);

}  // namespace nuvra
