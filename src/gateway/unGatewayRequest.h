#pragma once
// How an HTTP request to "/api/ACCOUNT/COMMAND" becomes a worker key and a query text: which parameters
// pick the worker, which go into the query, and which are refused.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "unWorkerPool.h"

namespace nuvra {

// One parameter as the request carried it, name and value decoded.
struct TGatewayParam {
  std::string Name;
  std::string Value;
};

// A request the gateway refuses itself, with the HTTP status to answer and the text of the answer.
class EGatewayRefusal : public std::runtime_error {
 public:
  EGatewayRefusal(int AStatus, const std::string& AText) : std::runtime_error(AText), FStatus(AStatus) {}
  int Status() const { return FStatus; }

 private:
  int FStatus;
};

// What one request asks of which worker.
struct TGatewayQuery {
  TWorkerKey Key;
  std::string Command;
  std::string Text;  // the query text for the shared block: "command=" first, then the parameters in order
};

// What of the request besides its parameters names the worker; the gateway trusts them only with a valid key.
struct TGatewayCredentials {
  std::string ApiKeyHeader;   // "X-Api-Key"
  std::string SessionHeader;  // "X-Session"
};

// Decodes "application/x-www-form-urlencoded" text (also a URL's query) in order, appending to AParams;
// refuses with 400 beyond AMaxParams parameters in all, at a broken "%" escape, and at a NUL character in a
// name or value.
void DecodeFormText(std::string_view AText, std::size_t AMaxParams, std::vector<TGatewayParam>& AParams);

// The value of the cookie ACookieName in a "Cookie" header, or empty.
std::string CookieValue(std::string_view ACookieHeader, std::string_view ACookieName);

// The worker's "lang=" for a request's "lang": a language the worker knows besides its default ("en", any
// letter case), else empty (the default), so that no value of "lang" starts a worker of its own.
std::string WorkerLanguage(std::string_view ALang);

// The parameters "session" and "lang" (any letter case) choose the worker and do not go into the query; the
// header wins over the parameter. "apikey" (the key goes in the header only), "CommandLineParamsFile",
// "command", "commands", "db" and "memorymappedfile" (any letter case), a parameter without a name and a
// name holding "=" are refused with 400.
TGatewayQuery BuildGatewayQuery(std::string_view AAccount, std::string_view ACommand,
                                const std::vector<TGatewayParam>& AParams, const TGatewayCredentials& ACredentials);

}  // namespace nuvra
