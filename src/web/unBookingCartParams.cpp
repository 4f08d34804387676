#include "unBookingCartParams.h"

#include <optional>

#include "cuCommaText.h"
#include "cuCurrencyText.h"
#include "cuNumberText.h"
#include "cuText.h"

namespace nuvra {

namespace {

// AAmount when it is above zero; otherwise the refusal that names AText.
TCurrency PositiveAmount(const std::optional<TCurrency>& AAmount, std::string_view AText) {
  if (!AAmount || *AAmount <= TCurrency()) RaiseLocalizedText(cBadPaymentAmount, {std::string(AText)});
  return *AAmount;
}

// AText read as a knot reads a float; empty when it does not read as an amount.
std::optional<TCurrency> KnotFloatAmount(std::string_view AText) {
  std::string text(AText);
  if (const std::size_t comma = text.rfind(','); comma != std::string::npos) text[comma] = '.';
  TCurrency amount;
  if (text.empty() || !TryStrToCurrency(text, amount)) return std::nullopt;
  return amount;
}

}  // namespace

std::int32_t SelectionCount(std::string_view AValue) {
  for (const std::string_view word : {"on", "yes", "true"})
    if (SameAsciiText(AValue, word)) return 1;
  int count = 0;
  return TryStrToInt(AValue, count) && count > 0 ? count : 0;
}

std::vector<std::string> SelectionEntries(std::string_view AText) {
  std::vector<std::string> entries = CommaTextElements(AText);
  std::erase_if(entries, [](const std::string& AEntry) { return AEntry.empty(); });
  return entries;
}

TCurrency PaymentAmount(std::string_view AText) { return PositiveAmount(TryTextToCurrency(AText), AText); }

TCurrency ReportedPaymentAmount(std::string_view AText) { return PositiveAmount(KnotFloatAmount(AText), AText); }

}  // namespace nuvra
