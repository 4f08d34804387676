#pragma once
// HTTP(S) requests to outside services, the URL encoding of their query values, and the connectivity check.
// The class keeps its product name TWeb inside namespace cuweb, apart from the worker object.

#include <string>
#include <string_view>

#include "cuException.h"

namespace nuvra::cuweb {

// A request that did not complete: a transport failure or an HTTP error status.
NUVRA_DECLARE_EXCEPTION(EWebRequestError, Exception);

// Letters, digits and ! $ ' ( ) * - . @ _ stay; the blank becomes "+"; every other byte of the UTF-8 text is
// written as "%" and two upper-case hexadecimal digits.
std::string URLEncode(std::string_view AText);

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
