/*
 * Converts bytes to two hex digits each, high half first, and back again, accepting digits of
 * either case.
 */
#include "cuHexText.h"

namespace nuvra {

namespace {

// -1 marks a non-digit, which makes HexToBytes refuse the whole text.
int HexDigitValue(char AChar) {
  if (AChar >= '0' && AChar <= '9') return AChar - '0';
  if (AChar >= 'a' && AChar <= 'f') return AChar - 'a' + 10;
  if (AChar >= 'A' && AChar <= 'F') return AChar - 'A' + 10;
  return -1;
}

}  // namespace

std::string BytesToHex(std::string_view ABytes, THexCase ACase) {
  const char* digits = ACase == THexCase::hcUpper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  text.reserve(ABytes.size() * 2);
  for (const char c : ABytes) {
    const auto byte = static_cast<unsigned char>(c);
    // The byte 0xA7 gives "A7" with hcUpper and "a7" with hcLower.
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

bool HexToBytes(std::string_view AHex, std::string& ABytes) {
  if (AHex.size() % 2 != 0) return false;
  // The bytes are built in a local string so that ABytes stays untouched when a later pair fails.
  std::string bytes;
  bytes.reserve(AHex.size() / 2);
  for (std::size_t i = 0; i < AHex.size(); i += 2) {
    const int high = HexDigitValue(AHex[i]);
    const int low = HexDigitValue(AHex[i + 1]);
    if (high < 0 || low < 0) return false;
    // The pair "7f" gives 7 * 16 + 15 = 127.
    bytes += static_cast<char>(high * 16 + low);
  }
  ABytes = std::move(bytes);
  return true;
}

}  // namespace nuvra
