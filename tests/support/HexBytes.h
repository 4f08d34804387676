#pragma once
// Hex text of byte strings, for tests that compare bytes with vectors computed elsewhere.

#include <stdexcept>
#include <string>
#include <string_view>

namespace nuvra::test {

// The bytes of a hex text (two digits per byte, either case).
inline std::string FromHex(std::string_view AHex) {
  auto digit = [](char C) -> int {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    throw std::invalid_argument("not a hex digit");
  };
  if (AHex.size() % 2 != 0) throw std::invalid_argument("odd hex length");
  std::string bytes;
  for (std::size_t index = 0; index < AHex.size(); index += 2) {
    bytes.push_back(static_cast<char>(digit(AHex[index]) * 16 + digit(AHex[index + 1])));
  }
  return bytes;
}

// Lowercase hex text of ABytes.
inline std::string ToHex(std::string_view ABytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string text;
  for (const char byte : ABytes) {
    text.push_back(Digits[static_cast<unsigned char>(byte) >> 4]);
    text.push_back(Digits[static_cast<unsigned char>(byte) & 15]);
  }
  return text;
}

}  // namespace nuvra::test
