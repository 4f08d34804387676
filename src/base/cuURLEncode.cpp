/*
 * Encodes query values byte by byte: KeepsInURL picks the bytes copied unchanged, the blank
 * becomes '+', and every other byte, including each byte of a multi-byte UTF-8 character, becomes
 * '%' and two hex digits.
 */
#include "cuURLEncode.h"

namespace nuvra {

namespace {

bool KeepsInURL(unsigned char C) {
  if ((C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9')) return true;
  return std::string_view("!$'()*-.@_").find(static_cast<char>(C)) != std::string_view::npos;
}

}  // namespace

std::string URLEncode(std::string_view AText) {
  static constexpr char CHex[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(AText.size());
  for (char ch : AText) {
    const auto c = static_cast<unsigned char>(ch);
    if (KeepsInURL(c)) {
      result += ch;
    } else if (c == ' ') {
      result += '+';
    } else {
      result += '%';
      // High nibble first, so a newline (0x0A) becomes "%0A".
      result += CHex[c >> 4];
      result += CHex[c & 0x0F];
    }
  }
  return result;
}

}  // namespace nuvra
