/*
 * Holds receipt lines and fits their prices to a paid amount. CorrectToSumm scales every price by
 * the ratio of paid to total with cent rounding, then hands the leftover rounding difference to
 * lines of count 1. WritePaymentReceipts writes the lines out both as a JSON-like text for the
 * payment service and as knots.
 */
#include "unReceipt.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "cuKnot.h"
#include "cuLog.h"
#include "cuNumberText.h"
#include "cuText.h"

namespace nuvra {

namespace {

constexpr TCurrency cCent = TCurrency::FromRaw(TCurrency::Scale / 100);

// A quotient of ten-thousandths rounded to whole cents, halves away from zero.
TCurrency RoundedQuotientToCents(TCurrencyWide ANumerator, TCurrencyWide ADenominator) {
  const TCurrencyWide centRaw = TCurrency::Scale / 100;
  TCurrencyWide denominator = ADenominator * centRaw;
  if (denominator < 0) {
    denominator = -denominator;
    ANumerator = -ANumerator;
  }
  const bool negative = ANumerator < 0;
  const TCurrencyWide magnitude = negative ? -ANumerator : ANumerator;
  // Rounding the magnitude and then restoring the sign makes -6.665 round to -6.67, just as +6.665
  // rounds to 6.67.
  const TCurrencyWide cents = (magnitude + denominator / 2) / denominator;
  return TCurrency::FromRaw(static_cast<std::int64_t>((negative ? -cents : cents) * centRaw));
}

// True when the absolute value is below one cent; exactly one cent is not less.
bool LessThanCent(TCurrency AValue) { return (AValue < TCurrency() ? -AValue : AValue) < cCent; }

std::string RoundedText(double AValue, int ADecimals) {
  const double factor = std::pow(10.0, ADecimals);
  return FloatToStrGeneral(std::round(AValue * factor) / factor);
}

}  // namespace

std::string_view ReceiptPaymentSubject(std::int32_t AObjectType) {
  switch (AObjectType) {
    case 1: return "commodity";
    case 2: return "excise";
    case 3: return "job";
    case 4: return "service";
    case 5: return "gambling_bet";
    case 6: return "gambling_prize";
    case 7: return "lottery";
    case 8: return "lottery_prize";
    case 9: return "intellectual_activity";
    case 10: return "payment";
    case 11: return "agent_commission";
    case 14: return "property_right";
    case 15: return "non_operating_gain";
    case 17: return "sales_tax";
    case 18: return "resort_fee";
    // Any type not listed, including 0, 12, 13 and 16, falls back to "another".
    default: return "another";
  }
}

std::string TReceipt::CleanName(std::string_view AName) {
  // The cut counts UTF-16 units and happens before the quotes are removed, so a cleaned long name
  // can end up shorter than 128.
  std::string name = Utf16Length(AName) > cMaxNameLength ? Utf16Left(AName, cMaxNameLength - 3) + "..."
                                                          : std::string(AName);
  std::string cleaned;
  for (std::size_t at = 0; at < name.size(); ++at) {
    const std::string_view rest = std::string_view(name).substr(at);
    if (rest.starts_with("\xC2\xAB") || rest.starts_with("\xC2\xBB")) {  // « and »
      // Each guillemet is two bytes: this increment skips the first byte and the loop's increment
      // skips the second.
      ++at;
      continue;
    }
    if (name[at] != '"') cleaned += name[at];
  }
  return cleaned;
}

void TReceipt::AddItem(std::int32_t AObjectType, std::string_view AName, double ACount, TCurrency APrice) {
  FItems.push_back({AObjectType, CleanName(AName), APrice, ACount, 1});
}

TCurrency TReceipt::Total() const {
  TCurrency total;
  for (const TReceiptItem& item : FItems) total += item.Price * item.Count;
  return total;
}

void TReceipt::Scale(TCurrency ASumm, TCurrency ATotal) {
  for (TReceiptItem& item : FItems)
    item.Price = RoundedQuotientToCents(static_cast<TCurrencyWide>(item.Price.Raw()) * ASumm.Raw(), ATotal.Raw());
}

void TReceipt::CorrectToSumm(TCurrency ASumm) {
  WriteLog("Receipt.CorrectToSumm");
  const TCurrency total = Total();
  // A zero total cannot be scaled, since it is the divisor.
  if (total.IsZero() || LessThanCent(total - ASumm)) return;
  Scale(ASumm, total);
  TCurrency excess = Total() - ASumm;
  for (TReceiptItem& item : FItems) {
    if (LessThanCent(excess)) return;
    // Only single-unit lines absorb the remainder, because changing a multi-unit line's unit price
    // would move the total by a multiple of the change.
    if (item.Count != 1) continue;
    if (excess > TCurrency()) {
      // A line keeps at least one cent. Example: with an excess of 0.05 and a price of 0.03, the
      // line gives 0.02, leaving 0.03 for the next lines.
      if (item.Price <= cCent) continue;
      const TCurrency given = std::min(item.Price - cCent, excess);
      item.Price -= given;
      excess -= given;
    } else {
      // A shortfall is negative, so subtracting it raises this one line's price by the whole
      // missing amount.
      item.Price -= excess;
      excess = TCurrency();
    }
  }
}

std::string TReceipt::AsText() const {
  std::string text;
  for (const TReceiptItem& item : FItems) {
    if (!text.empty()) text += ",\r\n";
    text += "{\"payment_subject\": " + nlohmann::json(ReceiptPaymentSubject(item.ObjectType)).dump() +
            ", \"quantity\": " + RoundedText(item.Count, 3) + ", \"price\": {\"amount\": " +
            RoundedText(item.Price.RoundTo2().ToDouble(), 2) + "}, \"tax\": 1, \"vat_code\": " +
            std::to_string(item.VatCode) + ", \"text\": " +
            nlohmann::json(item.Name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "}";
  }
  return text;
}

void TReceipt::SaveToKnot(TKnot& AKnot) const {
  WriteLog("Receipt.SaveToKnot");
  AKnot.SetDynamicChildren();
  for (const TReceiptItem& item : FItems) {
    TKnot& line = *AKnot.AddKnot("Item");
    if (item.ObjectType != 0) line.WriteInt("ObjectType", item.ObjectType);
    line.WriteStr("Name", item.Name);
    line.WriteFloat("Price", item.Price.RoundTo2().ToDouble());
    line.WriteFloat("Count", item.Count);
    line.WriteInt("VatCode", item.VatCode);
  }
}

void WritePaymentReceipts(const TReceipt& APrePayReceipt, const TReceipt& APayReceipt, TKnot& AKnot) {
  AKnot.WriteStr("PrePayReceipt", APrePayReceipt.AsText());
  AKnot.WriteStr("PayReceipt", APayReceipt.AsText());
  APrePayReceipt.SaveToKnot(*AKnot.AddKnot("PrePayReceipt"));
  APayReceipt.SaveToKnot(*AKnot.AddKnot("PayReceipt"));
}

}  // namespace nuvra
