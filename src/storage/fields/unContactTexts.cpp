/*
 * Reduces phone numbers to digits and "+", and checks e-mail addresses after converting them to
 * UTF-16. Letters outside ASCII therefore count as letters through ICU's u_isalpha.
 */
#include "unContactTexts.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "cuText.h"

namespace nuvra {

namespace {

constexpr std::size_t cMinEmailLength = 6;
constexpr std::size_t cFullPhoneLength = 11;

bool IsLetter(char16_t ACh) { return u_isalpha(ACh) != 0; }
bool IsDigit(char16_t ACh) { return ACh >= u'0' && ACh <= u'9'; }

// Letters, digits, "-", "." and "_", not beginning with "-" or "."; empty parts pass.
bool IsEmailPart(std::u16string_view APart) {
  if (!APart.empty() && (APart.front() == u'-' || APart.front() == u'.')) return false;
  return std::all_of(APart.begin(), APart.end(), [](char16_t ACh) {
    return IsLetter(ACh) || IsDigit(ACh) || ACh == u'-' || ACh == u'.' || ACh == u'_';
  });
}

}  // namespace

std::string NormalizePhone(std::string_view APhone) {
  std::string result;
  for (char ch : APhone)
    if ((ch >= '0' && ch <= '9') || ch == '+') result += ch;
  // Take "8 912 345 67 89": it keeps "89123456789", which is 11 characters starting with "8", so
  // it becomes "+79123456789". A result already starting with "+" is never changed.
  if (result.size() == cFullPhoneLength && result.front() == '8') result.replace(0, 1, "+7");
  return result;
}

bool IsValidEmail(std::string_view AEmail) {
  const std::u16string email = Utf8ToUtf16(AEmail);
  // The length is counted in UTF-16 units, so a character outside the basic plane counts as two.
  if (email.size() < cMinEmailLength) return false;
  const std::size_t at = email.find(u'@');
  const std::size_t dot = email.rfind(u'.');
  if (at == std::u16string::npos || at == 0 || dot == std::u16string::npos || dot < at + 2) return false;
  const std::u16string_view view(email);
  const std::u16string_view zone = view.substr(dot + 1);
  return zone.size() >= 2 && std::all_of(zone.begin(), zone.end(), IsLetter) && IsEmailPart(view.substr(0, at)) &&
         IsEmailPart(view.substr(at + 1, dot - at - 1));
}

}  // namespace nuvra
