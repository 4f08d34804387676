#pragma once
// Hex text of byte strings: two digits per byte, as knot values, blob fields and digests are written.

#include <string>
#include <string_view>

namespace nuvra {

enum class THexCase : unsigned char { hcUpper, hcLower };

// The hex text of ABytes.
std::string BytesToHex(std::string_view ABytes, THexCase ACase = THexCase::hcUpper);
// The bytes of AHex (digits of either case) into ABytes; false, and ABytes untouched, when AHex has an odd
// length or a character that is not a hex digit.
bool HexToBytes(std::string_view AHex, std::string& ABytes);

}  // namespace nuvra
