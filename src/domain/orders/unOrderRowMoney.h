#pragma once
// The money of one order row: the amount of a living or job row before discount, the living row's current
// sum and the job row's discount, sum and price after discount. Null (empty) stands for "no amount".

#include <optional>

#include "cuCurrency.h"

namespace nuvra {

// Price x Count, rounded to 1/10000, times ATimes (1 when empty), rounded again; both roundings halves to
// even. Null when the price or the count is empty or zero.
TNullableCurrency RowPreSumm(const TNullableCurrency& APrice, std::optional<double> ACount,
                             std::optional<double> ATimes);

// APreSumm x (100 - ADiscount) / 100 when both are non-zero, else APreSumm.
TNullableCurrency LivingCurrentSumm(const TNullableCurrency& APreSumm, int ADiscount);

// The percent of APreDiscountSumm rounded to two decimals (halves away from zero) plus AFixed when the sum
// and the percent are both non-zero, else AFixed alone.
TNullableCurrency JobDiscountValue(const TNullableCurrency& APreDiscountSumm, int APercent,
                                   const TNullableCurrency& AFixed);

// APreDiscountSumm - ADiscountValue; an empty side counts as 0, both empty give empty.
TNullableCurrency JobSumm(const TNullableCurrency& APreDiscountSumm, const TNullableCurrency& ADiscountValue);

// ASumm / ACount when ACount > 0, then / ATimes when ATimes > 0.
TNullableCurrency JobPreDiscountPrice(const TNullableCurrency& ASumm, std::optional<double> ACount,
                                      std::optional<double> ATimes);

}  // namespace nuvra
