#pragma once
// Hex text of byte strings, for tests that compare bytes with vectors computed elsewhere.

#include <stdexcept>
#include <string>
#include <string_view>

#include "cuHexText.h"

namespace nuvra::test {

// The bytes of a hex text (two digits per byte, either case).
inline std::string FromHex(std::string_view AHex) {
  std::string bytes;
  if (!HexToBytes(AHex, bytes)) throw std::invalid_argument("not a hex text");
  return bytes;
}

// Lowercase hex text of ABytes.
inline std::string ToHex(std::string_view ABytes) { return BytesToHex(ABytes, THexCase::hcLower); }

}  // namespace nuvra::test
