/*
 * Computes the time-ordered sums for order-chain payments. ChainSumBefore handles one moment with
 * a linear scan. ChainSumsBefore handles every payment at once by sorting indices, so its results
 * stay in input order. LivingPaymentPart splits a payment against an order's main-item cost, given
 * the sum paid before it.
 */
#include "unCashboxOrderSums.h"

#include <algorithm>
#include <numeric>

namespace nuvra {

TCurrency ChainSumBefore(const std::vector<TChainPayment>& APayments, TDateTime ACreated) {
  TCurrency sum;
  for (const TChainPayment& payment : APayments)
    if (payment.Created < ACreated) sum += payment.Money;
  return sum;
}

std::vector<TCurrency> ChainSumsBefore(const std::vector<TChainPayment>& APayments) {
  std::vector<std::size_t> order(APayments.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Indices are sorted rather than the payments, so each sum can be written back at its payment's
  // original position.
  std::ranges::stable_sort(order, [&APayments](std::size_t A, std::size_t B) {
    const TChainPayment& left = APayments[A];
    const TChainPayment& right = APayments[B];
    if (left.Chain != right.Chain) return left.Chain < right.Chain;
    return left.Created < right.Created;
  });
  std::vector<TCurrency> sums(APayments.size());
  std::size_t group = 0;
  // Chain A with 10 and 5 at t1 and 7 at t2 gives sums 0, 0 and 15.
  while (group < order.size()) {
    const std::string& chain = APayments[order[group]].Chain;
    TCurrency before;
    std::size_t moment = group;
    // Each run of one moment takes the sum before it, then adds its own amounts.
    while (moment < order.size() && APayments[order[moment]].Chain == chain) {
      const TDateTime created = APayments[order[moment]].Created;
      std::size_t next = moment;
      TCurrency own;
      for (; next < order.size() && APayments[order[next]].Chain == chain &&
             APayments[order[next]].Created == created;
           ++next) {
        sums[order[next]] = before;
        own += APayments[order[next]].Money;
      }
      before += own;
      moment = next;
    }
    group = moment;
  }
  return sums;
}

TNullableCurrency LivingPaymentPart(const TNullableCurrency& ALiving, TCurrency ABefore, TCurrency AMoney) {
  if (!ALiving || *ALiving <= TCurrency()) return std::nullopt;
  const TCurrency living = *ALiving;
  // Living 100 and before 80, with a payment of 50, give a part of 20.
  if (living <= ABefore) return TCurrency();
  if (living >= ABefore + AMoney) return AMoney;
  return std::min(living - ABefore, AMoney);
}

}  // namespace nuvra
