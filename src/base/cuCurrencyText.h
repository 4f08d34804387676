#pragma once
// Amounts of money as people type them: "4650,50", "4 650.50", "1.234,5", read by TextToCurrency (site
// payments, the booking cart, order edits).

#include <optional>
#include <string_view>

#include "cuCurrency.h"

namespace nuvra {

// The amount of AText: blanks and no-break spaces removed; a "," or "." that stands second or third from the
// end starts the fraction; every other ",", "." and "'" of the whole part is a thousands separator. Empty
// when the rest does not read as an amount.
std::optional<TCurrency> TryTextToCurrency(std::string_view AText);
// The amount of AText, or ADefault when it does not read.
TCurrency TextToCurrency(std::string_view AText, TCurrency ADefault);

}  // namespace nuvra
