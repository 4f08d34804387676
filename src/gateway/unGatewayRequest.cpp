/*
 * Turns a request's URL-encoded parameters into the name and value pairs the gateway works with,
 * and turns those pairs plus the request's headers into a worker key and a query text.
 * DecodeFormText splits the text on "&", and DecodeFormPart decodes each name and value.
 * BuildGatewayQuery then files each parameter: some pick the worker, some are refused with 400,
 * and the rest follow "command=" into the query. CookieValue and WorkerLanguage are small helpers
 * for reading the session cookie and the language.
 */
#include "unGatewayRequest.h"

#include <array>
#include <optional>

#include "cuText.h"
#include "unTransportText.h"

namespace nuvra {

namespace {

// Parameters that would change what the worker is or reads, rather than what the command gets.
constexpr std::array<std::string_view, 5> cRefusedParams = {"CommandLineParamsFile", "command", "commands", "db",
                                                            "memorymappedfile"};

// Returns the value of one hex digit in either letter case; any other character gives nullopt, so
// that the caller can refuse the escape.
std::optional<int> HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return std::nullopt;
}

// "+" becomes a space and "%XY" becomes one byte. For example, "a%4a+b" gives "aJ b" because
// 4*16+10 is 74.
std::string DecodeFormPart(std::string_view APart) {
  std::string result;
  result.reserve(APart.size());
  for (std::size_t i = 0; i < APart.size(); ++i) {
    const char c = APart[i];
    if (c == '+') {
      result += ' ';
    } else if (c != '%') {
      result += c;
    } else {
      // An escape needs two characters after the "%". The check "i + 2 < size" refuses a "%" or
      // "%4" at the end of the text instead of reading past it.
      const auto high = i + 2 < APart.size() ? HexDigit(APart[i + 1]) : std::nullopt;
      const auto low = i + 2 < APart.size() ? HexDigit(APart[i + 2]) : std::nullopt;
      if (!high || !low) throw EGatewayRefusal(400, "Broken %-escape in the request's parameters");
      result += static_cast<char>(*high * 16 + *low);
      // Skips the two hex digits that were just used, so the loop's ++i lands on the character
      // after the escape.
      i += 2;
    }
  }
  // The worker's texts end at a NUL in places (file names, the system's calls): no parameter may carry one.
  if (result.find('\0') != std::string::npos) throw EGatewayRefusal(400, "A NUL character in the request's parameters");
  return result;
}

// Compares the name with each refused name ignoring letter case, so "DB" is refused like "db".
bool IsRefusedParam(std::string_view AName) {
  for (std::string_view refused : cRefusedParams)
    if (SameAsciiText(AName, refused)) return true;
  return false;
}

}  // namespace

// The loop runs while start is at most the size, so the last piece after the final "&" is read
// too. Empty pieces are skipped: "a=1&&b" gives ("a","1") and ("b",""), and an empty text adds
// nothing.
void DecodeFormText(std::string_view AText, std::size_t AMaxParams, std::vector<TGatewayParam>& AParams) {
  std::size_t start = 0;
  while (start <= AText.size()) {
    std::size_t end = AText.find('&', start);
    if (end == std::string_view::npos) end = AText.size();
    const std::string_view pair = AText.substr(start, end - start);
    if (!pair.empty()) {
      // The limit counts what AParams already holds, so a URL's query and a body decoded into the
      // same vector share one limit of AMaxParams.
      if (AParams.size() >= AMaxParams)
        throw EGatewayRefusal(400, "Too many parameters (at most " + std::to_string(AMaxParams) + ")");
      // A pair without "=" makes the whole pair the name and leaves the value empty.
      const std::size_t equals = pair.find('=');
      AParams.push_back({DecodeFormPart(pair.substr(0, equals)),
                         equals == std::string_view::npos ? std::string() : DecodeFormPart(pair.substr(equals + 1))});
    }
    start = end + 1;
  }
}

// Cookies are split on ";" and each name and value is trimmed. Names are compared exactly, letter
// case included, and the first cookie with a matching name wins.
std::string CookieValue(std::string_view ACookieHeader, std::string_view ACookieName) {
  std::size_t start = 0;
  while (start < ACookieHeader.size()) {
    std::size_t end = ACookieHeader.find(';', start);
    if (end == std::string_view::npos) end = ACookieHeader.size();
    const std::string cookie = Trim(ACookieHeader.substr(start, end - start));
    const std::size_t equals = cookie.find('=');
    if (equals != std::string::npos && Trim(cookie.substr(0, equals)) == ACookieName)
      return Trim(cookie.substr(equals + 1));
    start = end + 1;
  }
  return {};
}

std::string WorkerLanguage(std::string_view ALang) { return SameAsciiText(Trim(ALang), "en") ? "en" : ""; }

TGatewayQuery BuildGatewayQuery(std::string_view AAccount, std::string_view ACommand,
                                const std::vector<TGatewayParam>& AParams, const TGatewayCredentials& ACredentials) {
  TGatewayQuery query;
  query.Key.Account = AAccount;
  query.Command = ACommand;
  // "command=" always comes first, so the command in the address is the one the worker reads.
  std::vector<std::string> params = {"command=" + std::string(ACommand)};
  for (const TGatewayParam& param : AParams) {
    const std::string name = Trim(param.Name);
    if (name.empty()) throw EGatewayRefusal(400, "A parameter without a name");
    // The worker takes a parameter's name up to its first "=": an escaped "=" in a name would smuggle in
    // another name ("CommandLineParamsFile%3D/etc/passwd").
    if (name.find('=') != std::string::npos) throw EGatewayRefusal(400, "A parameter name with \"=\": " + name);
    if (IsRefusedParam(name)) throw EGatewayRefusal(400, "The parameter " + name + " is not accepted");
    // A key in an address stays in browsers' histories, proxies' logs and "Referer" headers.
    if (SameAsciiText(name, "apikey"))
      throw EGatewayRefusal(400, "Send the API key in the X-Api-Key header, never as a parameter");
    // "session" and "lang" only set the worker key. They are compared by their trimmed name, and
    // their values are never added to the query text.
    if (SameAsciiText(name, "session"))
      query.Key.Session = param.Value;
    else if (SameAsciiText(name, "lang"))
      query.Key.Language = WorkerLanguage(param.Value);
    else
      params.push_back(param.Name + "=" + param.Value);
  }
  query.Key.ApiKey = ACredentials.ApiKeyHeader;
  // The X-Session header, when present, replaces any "session" parameter, whatever order the
  // parameters came in.
  if (!ACredentials.SessionHeader.empty()) query.Key.Session = ACredentials.SessionHeader;
  query.Text = JoinTransportText(params);
  return query;
}

}  // namespace nuvra
