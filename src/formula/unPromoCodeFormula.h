#pragma once
// TPromoCodeFormula: the discount formula of a promo code, over the order being priced, the price and the
// sum of the other orders that already use the code.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cuCurrency.h"
#include "unNuvraTableFormula.h"

namespace nuvra {

// The sum of the actual orders, other than the one being priced, that use the promo code; empty when none.
using TActualOrdersSummSource = std::function<TNullableCurrency()>;

// A table formula over the orders table with two links of its own, found before the fields:
// "ACTUALORDERS.SUMM" (computed on first use, then kept) and "SUMM" (the price being discounted).
class TPromoCodeFormula : public TNuvraTableFormula {
 public:
  TPromoCodeFormula(TNuvraTable& AOrdersTable, TGeneralMacrosSource AGeneralMacros);

  // Prepares the formula for one price: the source of the other orders' sum and the price.
  void Prepare(TActualOrdersSummSource AActualOrdersSumm, TCurrency APrice);

  void GetLinks(std::vector<std::string>& AList) override;
  TFaLinkObject FindLink(std::string_view AName) override;
  void GetLinkValue(TFaLinkObject ALink, TVariant& AValue) override;

 private:
  TVariant ActualOrdersSumm();

  TActualOrdersSummSource FActualOrdersSummSource;
  std::optional<TNullableCurrency> FActualOrdersSumm;  // computed on first use
  TCurrency FPrice;
  // The two links, as objects the formula hands back.
  int FActualOrdersSummLink = 0;
  int FPriceLink = 0;
};

}  // namespace nuvra
