/*
 * The promo code's formula adds two names of its own, checked before the orders table's fields and
 * the general macros. Prepare must run before each evaluation: it sets the price and the source of
 * the other orders' sum, and drops any sum cached for the previous price.
 */
#include "unPromoCodeFormula.h"

namespace nuvra {

namespace {
constexpr std::string_view cActualOrdersSumm = "ACTUALORDERS.SUMM";
constexpr std::string_view cPrice = "SUMM";
}  // namespace

TPromoCodeFormula::TPromoCodeFormula(TNuvraTable& AOrdersTable, TGeneralMacrosSource AGeneralMacros)
    : TNuvraTableFormula(AOrdersTable, nullptr, std::move(AGeneralMacros)) {}

void TPromoCodeFormula::Prepare(TActualOrdersSummSource AActualOrdersSumm, TCurrency APrice) {
  FActualOrdersSummSource = std::move(AActualOrdersSumm);
  FActualOrdersSumm.reset();
  FPrice = APrice;
}

TVariant TPromoCodeFormula::ActualOrdersSumm() {
  // The outer optional only marks that the source was already asked, so the sum is fetched at most
  // once per Prepare.
  if (!FActualOrdersSumm) FActualOrdersSumm = FActualOrdersSummSource ? FActualOrdersSummSource() : std::nullopt;
  return *FActualOrdersSumm ? TVariant(**FActualOrdersSumm) : TVariant::Null();
}

void TPromoCodeFormula::GetLinks(std::vector<std::string>& AList) {
  TNuvraTableFormula::GetLinks(AList);
  AList.push_back(std::string(cActualOrdersSumm) + "\x01" +
                  "Общая стоимость всех заказов, где уже используется промокод." + "\x01");
  AList.push_back(std::string(cPrice) + "\x01" + "Стоимость заказа." + "\x01");
}

TFaLinkObject TPromoCodeFormula::FindLink(std::string_view AName) {
  // The links are the addresses of the two int members, used only to tell them apart; their values
  // are never read.
  if (AName == cActualOrdersSumm) return &FActualOrdersSummLink;
  if (AName == cPrice) return &FPriceLink;
  return TNuvraTableFormula::FindLink(AName);
}

void TPromoCodeFormula::GetLinkValue(TFaLinkObject ALink, TVariant& AValue) {
  if (ALink == &FActualOrdersSummLink) {
    AValue = ActualOrdersSumm();
  } else if (ALink == &FPriceLink) {
    AValue = TVariant(FPrice);
  } else {
    TNuvraTableFormula::GetLinkValue(ALink, AValue);
  }
}

}  // namespace nuvra
