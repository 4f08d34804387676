#pragma once
// HTTP(S) requests to outside services, the URL encoding of their query values, and the connectivity check.
// The class keeps its product name TWeb inside namespace cuweb, apart from the worker object.

#include <string>
#include <string_view>

#include "cuException.h"
#include "cuURLEncode.h"

namespace nuvra::cuweb {

// A request that did not complete: a transport failure or an HTTP error status.
NUVRA_DECLARE_EXCEPTION(EWebRequestError, Exception);

// The encoding of query values lives with the base units (cuURLEncode.h).
using nuvra::URLEncode;

// One client for GET and POST requests. A URL starting with "https:" uses TLS with every protocol version the
// TLS library offers; redirects are followed; a request that receives nothing for the read time-out fails.
// The Boolean results are true when the request completed; failures raise EWebRequestError.
class TWeb {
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

}  // namespace nuvra::cuweb
