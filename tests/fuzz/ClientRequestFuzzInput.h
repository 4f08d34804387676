#pragma once
// The input of ClientRequestFuzz, shared with the program that writes its seeds: the first byte chooses the
// client command and the browser user who sends it; the rest are the request's parameters, one per line
// ("\n" or a 0 byte ends a parameter), after the "command=" the first byte chose.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra::fuzz {

// The client commands of the public API; none of them needs the network.
inline constexpr std::array<std::string_view, 10> cClientCommands = {
    "AddClient", "EditClient", "FindClient",   "FindClientByEmail",         "FindClientByPhone",
    "GetClient", "ViewClient", "GetEmployees", "GetDataBaseEnabledModules", "RequestPhoneCallback"};

// The browser users a request may come from: employee, partner, client and anonymous visitor.
inline constexpr std::array<std::string_view, 4> cBrowserUserTypes = {"E", "P", "C", ""};

// The records of the fuzzed account that requests can name: a client, the minor client he is the guardian
// of, a company client and an employee.
inline constexpr std::string_view cAdultClientID = "C1";
inline constexpr std::string_view cMinorClientID = "C2";
inline constexpr std::string_view cCompanyClientID = "C3";
inline constexpr std::string_view cEmployeeID = "E1";

// One decoded input: who sends the request, and its parameters with "command=" first.
struct TClientRequest {
  std::string BrowserUserType;
  std::vector<std::string> Params;
};

// The first byte of the input that sends cClientCommands[ACommand] from cBrowserUserTypes[AUserType].
inline char ClientRequestSelector(std::size_t ACommand, std::size_t AUserType) {
  return static_cast<char>(ACommand + cClientCommands.size() * AUserType);
}

// The request an input stands for; an empty input is an employee's AddClient without values.
inline TClientRequest DecodeClientRequest(std::string_view AInput) {
  const std::size_t selector = AInput.empty() ? 0 : static_cast<unsigned char>(AInput[0]);
  TClientRequest request;
  request.BrowserUserType = cBrowserUserTypes[selector / cClientCommands.size() % cBrowserUserTypes.size()];
  request.Params.push_back("command=" + std::string(cClientCommands[selector % cClientCommands.size()]));
  std::size_t start = 1;
  for (std::size_t i = 1; i <= AInput.size(); ++i) {
    if (i < AInput.size() && AInput[i] != '\n' && AInput[i] != '\0') continue;
    if (i > start) request.Params.emplace_back(AInput.substr(start, i - start));
    start = i + 1;
  }
  return request;
}

// The input that sends the request AParams (without "command=") as cClientCommands[ACommand] from
// cBrowserUserTypes[AUserType].
inline std::string EncodeClientRequest(std::size_t ACommand, std::size_t AUserType,
                                       const std::vector<std::string>& AParams) {
  std::string input(1, ClientRequestSelector(ACommand, AUserType));
  for (const std::string& param : AParams) input += "\n" + param;
  return input;
}

}  // namespace nuvra::fuzz
