/*
 * Computes the money of one order row, where null means no amount. RowPreSumm and
 * LivingCurrentSumm serve living rows. JobDiscountValue, JobSumm and JobPreDiscountPrice serve job
 * rows. A job's percent discount is rounded to cents by PercentRoundedTo2 before the fixed
 * discount is added.
 */
#include "unOrderRowMoney.h"

#include <cstdint>

namespace nuvra {

namespace {

bool IsZero(const TNullableCurrency& AValue) { return !AValue || AValue->IsZero(); }

// APercent % of AValue rounded to two decimals, halves away from zero, from the exact share: rounding the
// share to 1/10000 first could carry 0.004999 up to 0.005 and then to 0.01.
TCurrency PercentRoundedTo2(TCurrency AValue, int APercent) {
  constexpr std::int64_t cRawPerCentOfShare = 10000;  // (value x percent) in 1/10000 per cent of the share
  // Example: 10% of 12.35 gives a product of 123.5, which is raw 1235000. That makes 123 cents
  // with a rest of 5000, and since twice 5000 reaches 10000 it rounds to 124, giving 1.24. For a
  // negative product the rest is negative, so its magnitude is tested and one cent is subtracted.
  const std::int64_t scaled = (AValue * APercent).Raw();
  std::int64_t cents = scaled / cRawPerCentOfShare;
  const std::int64_t rest = scaled % cRawPerCentOfShare;
  if (2 * (rest < 0 ? -rest : rest) >= cRawPerCentOfShare) cents += scaled < 0 ? -1 : 1;
  return TCurrency::FromRaw(cents * 100);
}

}  // namespace

TNullableCurrency RowPreSumm(const TNullableCurrency& APrice, std::optional<double> ACount,
                             std::optional<double> ATimes) {
  // A missing Times counts as 1, but a missing Count counts as 0 and so gives null, like a zero or
  // null price.
  if (IsZero(APrice) || ACount.value_or(0) == 0) return std::nullopt;
  return (*APrice * *ACount) * ATimes.value_or(1);
}

TNullableCurrency LivingCurrentSumm(const TNullableCurrency& APreSumm, int ADiscount) {
  // A null or zero sum is returned as it stands, so a discount never turns an empty amount into
  // zero.
  if (IsZero(APreSumm) || ADiscount == 0) return APreSumm;
  return *APreSumm * (100 - ADiscount) / 100;
}

TNullableCurrency JobDiscountValue(const TNullableCurrency& APreDiscountSumm, int APercent,
                                   const TNullableCurrency& AFixed) {
  // With no percent share, the fixed discount is returned as given, even if it is null; otherwise
  // a null fixed part counts as zero.
  if (IsZero(APreDiscountSumm) || APercent == 0) return AFixed;
  return PercentRoundedTo2(*APreDiscountSumm, APercent) + AFixed.value_or(TCurrency());
}

TNullableCurrency JobSumm(const TNullableCurrency& APreDiscountSumm, const TNullableCurrency& ADiscountValue) {
  if (!ADiscountValue) return APreDiscountSumm;
  return SumCurrency(APreDiscountSumm, -*ADiscountValue);
}

TNullableCurrency JobPreDiscountPrice(const TNullableCurrency& ASumm, std::optional<double> ACount,
                                      std::optional<double> ATimes) {
  TNullableCurrency price = ASumm;
  // Only a positive count or times divides the sum; a zero or negative one leaves the value as it
  // is.
  if (price && ACount.value_or(0) > 0) price = *price / *ACount;
  if (price && ATimes.value_or(0) > 0) price = *price / *ATimes;
  return price;
}

}  // namespace nuvra
