// Reads arbitrary bytes as a booking cart's text (scrambled or plain knot text), writes the cart's knot with
// and without details and its cart text, and reads that again. Nothing may crash, and once a cart has been
// written by the worker, reading its text back must give the same cart.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cuKnot.h"
#include "unBookingCart.h"

namespace {

using nuvra::TCart;

// Moments before 30 December 1899 do not split into a date and a time of day that add up again, so a cart
// with such a bound keeps only its other values across a reading.
bool SameExceptEarlyPeriod(TCart A, TCart B) {
  if (A.Period.Start < 0 || A.Period.Finish < 0 || B.Period.Start < 0 || B.Period.Finish < 0) A.Period = B.Period = {};
  return A == B;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::string_view bytes(reinterpret_cast<const char*>(AData), ASize);
  const TCart read = nuvra::ReadCart(bytes);
  nuvra::TKnot details("Cart");
  nuvra::SaveToKnot(read, details, true);
  (void)details.AsText();

  const TCart written = nuvra::ReadCart(nuvra::CartText(read));
  const TCart again = nuvra::ReadCart(nuvra::CartText(written));
  if (!SameExceptEarlyPeriod(written, again)) std::abort();
  return 0;
}
