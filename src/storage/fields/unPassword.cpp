/*
 * Builds and recognizes the stored form of a password (prefix, UTF-16 length, "#", decimal hash).
 * Comparison goes through that form, so a plain password equals its own stored form.
 */
#include "unPassword.h"

#include "cuNumberText.h"
#include "cuText.h"

namespace nuvra {

bool IsEncodedPassword(std::string_view AText, int& ALength) {
  ALength = 0;
  if (!AText.starts_with(cEncodedPasswordPrefix)) return false;
  const std::string_view rest = AText.substr(cEncodedPasswordPrefix.size());
  const std::size_t sharp = rest.find('#');
  // Only the prefix decides the result. A missing "#" or unparsable digits just leave ALength at
  // 0.
  if (sharp == std::string_view::npos || !TryStrToInt(rest.substr(0, sharp), ALength)) ALength = 0;
  return true;
}

std::string EncodePassword(std::string_view APassword) {
  int length = 0;
  if (APassword.empty() || IsEncodedPassword(APassword, length)) return std::string(APassword);
  return std::string(cEncodedPasswordPrefix) + std::to_string(Utf16Length(APassword)) + "#" +
         std::to_string(TextHash(APassword, 0));
}

bool SamePassword(std::string_view A, std::string_view B) { return EncodePassword(A) == EncodePassword(B); }

}  // namespace nuvra
