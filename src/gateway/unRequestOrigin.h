#pragma once
// Where a request comes from: the page that made a browser send it (its origin), and the client's address
// behind the proxies the settings trust.

#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// What a browser says of the page that sent a request.
struct TRequestOrigin {
  std::string Origin;     // the "Origin" header
  std::string FetchSite;  // the "Sec-Fetch-Site" header
  std::string OwnOrigin;  // the gateway's own origin for this request: scheme, "://" and the "Host" header
};

// Whether AOrigin is one of AAllowed (exactly, as browsers send it: "https://hotel.example").
bool IsAllowedOrigin(std::string_view AOrigin, const std::vector<std::string>& AAllowed);

// Whether a browser request that changes data may be served: an "Origin" must be the gateway's own or an
// allowed one; without "Origin", "Sec-Fetch-Site" must be "same-origin" or "none"; a request with neither
// header was not sent by a browser's page and passes.
bool IsTrustedOrigin(const TRequestOrigin& AOrigin, const std::vector<std::string>& AAllowed);

// The client's address: the connection's ARemote, or, when ARemote is one of ATrustedProxies, the last
// address of AForwardedFor ("X-Forwarded-For") that is not a trusted proxy itself.
std::string ClientAddress(std::string_view ARemote, std::string_view AForwardedFor,
                          const std::vector<std::string>& ATrustedProxies);

}  // namespace nuvra
