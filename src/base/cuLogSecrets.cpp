/*
 * Decides from a parameter's name, compared in ASCII lower case, whether its value is secret, and
 * replaces such a value with "***".
 */
#include "cuLogSecrets.h"

#include <algorithm>

namespace nuvra {

namespace {

std::string AsciiLower(std::string_view AText) {
  std::string result(AText);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : char(ch); });
  return result;
}

}  // namespace

bool IsSecretParamName(std::string_view AName) {
  const std::string name = AsciiLower(AName);
  if (name.find("password") != std::string::npos || name.find("psw") != std::string::npos) return true;
  const std::size_t dot = name.rfind('.');
  // Example: "GetOrders.ApiKey" ends in "apikey" after its last dot; "myapikey" does not.
  return std::string_view(name).substr(dot == std::string::npos ? 0 : dot + 1) == "apikey";
}

std::string MaskSecretParam(std::string_view AParam) {
  const std::size_t equals = AParam.find('=');
  // Only the first "=" splits: "psw=a=b" gives "psw=***".
  if (equals == std::string_view::npos || !IsSecretParamName(AParam.substr(0, equals))) return std::string(AParam);
  return std::string(AParam.substr(0, equals + 1)) + "***";
}

}  // namespace nuvra
