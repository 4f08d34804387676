/*
 * Decides whether a browser request that changes data comes from an accepted page, and finds the
 * client's address behind the trusted proxies.
 */
#include "unRequestOrigin.h"

#include <algorithm>

#include "cuText.h"

namespace nuvra {

namespace {

bool IsListed(std::string_view AValue, const std::vector<std::string>& AList) {
  return std::find(AList.begin(), AList.end(), AValue) != AList.end();
}

}  // namespace

bool IsAllowedOrigin(std::string_view AOrigin, const std::vector<std::string>& AAllowed) {
  return !AOrigin.empty() && IsListed(AOrigin, AAllowed);
}

bool IsTrustedOrigin(const TRequestOrigin& AOrigin, const std::vector<std::string>& AAllowed) {
  // The own origin is compared without regard to ASCII case, the allowed list exactly.
  if (!AOrigin.Origin.empty())
    return SameAsciiText(AOrigin.Origin, AOrigin.OwnOrigin) || IsAllowedOrigin(AOrigin.Origin, AAllowed);
  if (!AOrigin.FetchSite.empty())
    return SameAsciiText(AOrigin.FetchSite, "same-origin") || SameAsciiText(AOrigin.FetchSite, "none");
  return true;
}

std::string ClientAddress(std::string_view ARemote, std::string_view AForwardedFor,
                          const std::vector<std::string>& ATrustedProxies) {
  std::string client(ARemote);
  while (IsListed(client, ATrustedProxies) && !AForwardedFor.empty()) {
    const std::size_t comma = AForwardedFor.rfind(',');
    const std::string previous = Trim(AForwardedFor.substr(comma == std::string_view::npos ? 0 : comma + 1));
    AForwardedFor = comma == std::string_view::npos ? std::string_view() : AForwardedFor.substr(0, comma);
    if (previous.empty()) break;
    client = previous;
  }
  return client;
}

}  // namespace nuvra
