#pragma once
// Keeps secrets out of log files: parameters whose values must never be written in clear.

#include <string>
#include <string_view>

namespace nuvra {

// True for a parameter name that holds a secret: it contains "password" or "psw" (any case), or it is
// "apikey" (any case, also after a command prefix such as "GetOrders.apikey").
bool IsSecretParamName(std::string_view AName);

// A parameter "name=value" as a log may show it: "name=***" when the name holds a secret, otherwise
// unchanged (also a text without "=").
std::string MaskSecretParam(std::string_view AParam);

}  // namespace nuvra
