#pragma once
// THttpClient: HTTP(S) requests to outside services, and the connectivity check.

#include <string>
#include <string_view>

#include "cuException.h"

namespace nuvra {

// A request that did not complete: a transport failure or an HTTP error status.
NUVRA_DECLARE_EXCEPTION(EHttpRequestError, Exception);

// One client for GET and POST requests. A URL starting with "https:" uses TLS with every protocol version the
// TLS library offers; redirects are followed; a request that receives nothing for the read time-out fails.
// The Boolean results are true when the request completed; failures raise EHttpRequestError.
class THttpClient {
 public:
  bool Get(const std::string& AURL);
  bool Get(const std::string& AURL, std::string& AResponse);
  // Sends AContent (UTF-8) with the content type AContentType, charset and accepted charset "utf-8".
  bool Post(const std::string& AURL, std::string_view AContentType, std::string_view AContent);
  bool Post(const std::string& AURL, std::string_view AContentType, std::string_view AContent, std::string& AResponse);

  // Whether a network interface other than loopback is up, that is whether an Internet connection may be.
  static bool IsOnline();

  long ReadTimeoutMs() const { return FReadTimeoutMs; }
  void SetReadTimeoutMs(long AReadTimeoutMs) { FReadTimeoutMs = AReadTimeoutMs; }

 private:
  long FReadTimeoutMs = 25000;
};

}  // namespace nuvra
