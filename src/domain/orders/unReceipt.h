#pragma once
// TReceipt: the lines of a fiscal receipt that an online payment service prints for an order, with the
// correction of its prices to the amount actually paid, and its JSON text and knot forms.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cuCurrency.h"

namespace nuvra {

class TKnot;

// One line of a receipt.
struct TReceiptItem {
  std::int32_t ObjectType = 0;  // the fiscal object type of the line
  std::string Name;
  TCurrency Price;  // the price of one unit
  double Count = 0;
  std::int32_t VatCode = 1;
};

// The payment-subject text of a fiscal object type ("commodity", "service", ..., "another").
std::string_view ReceiptPaymentSubject(std::int32_t AObjectType);

// A receipt: its lines in order.
class TReceipt {
 public:
  static constexpr std::size_t cMaxNameLength = 128;

  const std::vector<TReceiptItem>& Items() const { return FItems; }
  // Appends a line with VAT code 1. The name is cleaned: cut to 125 characters and "..." when longer than
  // 128, guillemets and double quotes removed.
  void AddItem(std::int32_t AObjectType, std::string_view AName, double ACount, TCurrency APrice);
  // The sum of price x count over the lines, in ten-thousandths.
  TCurrency Total() const;
  // Every price multiplied by ASumm / ATotal, rounded to cents.
  void Scale(TCurrency ASumm, TCurrency ATotal);
  // Makes the total ASumm: prices scaled, then the cents lost or gained by rounding taken from or given to
  // the lines of count 1. Nothing changes when the total is 0 or already within a cent of ASumm.
  void CorrectToSumm(TCurrency ASumm);
  // The lines as JSON objects joined by "," and CR LF, their texts escaped by the JSON writer.
  std::string AsText() const;
  // An "Item" sub-knot per line (dynamic children).
  void SaveToKnot(TKnot& AKnot) const;

  // The name as a line keeps it.
  static std::string CleanName(std::string_view AName);

 private:
  std::vector<TReceiptItem> FItems;
};

// The two receipts of an order's payment page, as texts ("PrePayReceipt", "PayReceipt") and then as sub-knots
// of the same names: the prepayment's and the whole payment's.
void WritePaymentReceipts(const TReceipt& APrePayReceipt, const TReceipt& APayReceipt, TKnot& AKnot);

}  // namespace nuvra
