#pragma once
// How the booking widget's query parameters choose offers and services: the count a selection parameter
// ("Item_" or "Service_" + identifier) gives, and the entries of the "selected" comma text; and how they
// name the amount of a payment.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cuCurrency.h"
#include "cuLocalization.h"

namespace nuvra {

// The refusal of a payment whose amount is missing, does not read, or is not above zero.
inline constexpr TLocalizedText cBadPaymentAmount = {"The payment amount \"%1\" is not a positive amount.",
                                                     "Сумма платежа \"%1\" не является положительной суммой."};

// The count a selection parameter's value gives: 1 for "on", "yes" or "true" (any letter case), otherwise
// the value as a decimal integer; 0 (not chosen) for anything else, a negative number or an integer out of
// range.
std::int32_t SelectionCount(std::string_view AValue);

// The entries of a comma text as a string list reads it: commas and blanks separate, double quotes group
// ("" inside quotes is one quote); empty entries are left out.
std::vector<std::string> SelectionEntries(std::string_view AText);

// The guest's payment "money" AText, read as TextToCurrency reads it; cBadPaymentAmount when it is missing,
// does not read, or is not above zero.
TCurrency PaymentAmount(std::string_view AText);

// The bank's payment "summ" AText, read as a knot reads a float (the last "," taken for "."), rounded to
// ten-thousandths from its decimal digits; cBadPaymentAmount when it does not read or is not above zero.
TCurrency ReportedPaymentAmount(std::string_view AText);

}  // namespace nuvra
