/*
 * Reads the gateway's settings from the "Gateway" section of an ini file over the defaults of
 * TGatewaySettings. Numbers are raised to at least 1, lists are comma-separated, and paths are
 * resolved against the settings file's folder. With no file name, only the default list of
 * rate-limited commands is filled in.
 */
#include "unGatewaySettings.h"

#include <algorithm>
#include <filesystem>

#include "cuCommaText.h"
#include "cuIniFile.h"
#include "cuPaths.h"
#include "cuText.h"

namespace nuvra {

namespace {

constexpr const char* cSection = "Gateway";

// The value read is raised to at least 1: a setting of 0 or -5 becomes 1, so no limit, time-out or
// count can turn something off. A missing key gives ADefault.
int ReadPositive(const TIniFile& AFile, const char* AKey, int ADefault) {
  return std::max(1, AFile.ReadInteger(cSection, AKey, ADefault));
}

// A comma-separated list; ADefault when the key is missing or empty.
std::vector<std::string> ReadList(const TIniFile& AFile, const char* AKey, std::vector<std::string> ADefault) {
  const std::string text = AFile.ReadString(cSection, AKey, "");
  // A key that is missing or holds only blanks keeps ADefault. A text such as " , " is not blank,
  // so it gives an empty list rather than the default.
  if (Trim(text).empty()) return ADefault;
  std::vector<std::string> list;
  for (const std::string& element : CommaTextElements(text))
    if (!Trim(element).empty()) list.push_back(Trim(element));
  return list;
}

// A file or folder named by the settings file, relative to that file's folder; empty when not named.
std::string ReadPath(const TIniFile& AFile, const std::string& AFileName, const char* AKey) {
  const std::string path = Trim(AFile.ReadString(cSection, AKey, ""));
  if (path.empty()) return {};
  // The path is joined to the folder of the settings file made absolute, and ".." steps are
  // resolved by lexically_normal. For example, "../pages" next to "/srv/gw/gateway.ini" gives
  // "/srv/pages". An absolute value replaces the folder entirely, as std::filesystem's "/" does.
  return (std::filesystem::absolute(AFileName).parent_path() / UnifyPathDelimiters(path)).lexically_normal().string();
}

}  // namespace

const std::vector<std::string>& DefaultRateLimitedCommands() {
  // The list is built once on first use and shared by every call.
  static const std::vector<std::string> commands = {"Login",
                                                    "LoginClient",
                                                    "LoginUser",
                                                    "RegisterClient",
                                                    "RestorePassword",
                                                    "ChangePassword",
                                                    "ChangeLogin",
                                                    "GenerateEmailConfirmCode",
                                                    "GeneratePhoneConfirmCode",
                                                    "CheckEmailConfirmCode",
                                                    "CheckPhoneConfirmCode",
                                                    "GetOrderByKey",
                                                    "ViewOrderByKey",
                                                    "CreateTemporaryOrder",
                                                    "CreateTemporaryOrder2",
                                                    "ConfirmOrder",
                                                    "ConfirmOrder2",
                                                    "ConfirmOrderPayment",
                                                    "ConfirmOrderPayment2",
                                                    "OrderSuccessPay",
                                                    "OrderFailPay"};
  return commands;
}

TGatewaySettings TGatewaySettings::Read(const std::string& AFileName) {
  TGatewaySettings settings;
  // The defaults are set before the early return, so even a gateway without a settings file
  // rate-limits these commands. They are also the fallback for ReadList below.
  settings.RateLimitedCommands = DefaultRateLimitedCommands();
  if (AFileName.empty()) return settings;
  const TIniFile file(AFileName);
  // Each default goes to ReadInteger as an int, and the result goes back to its own type. Because
  // ReadPositive never gives less than 1, the cast to size_t never sees a negative number.
  settings.MaxWorkers =
      static_cast<std::size_t>(ReadPositive(file, "MaxWorkers", static_cast<int>(settings.MaxWorkers)));
  settings.IdleTime =
      std::chrono::seconds(ReadPositive(file, "IdleSeconds", static_cast<int>(settings.IdleTime.count())));
  settings.QueryTimeout =
      std::chrono::seconds(ReadPositive(file, "QueryTimeoutSeconds", static_cast<int>(settings.QueryTimeout.count())));
  settings.MaxRequestBytes =
      static_cast<std::size_t>(ReadPositive(file, "MaxRequestBytes", static_cast<int>(settings.MaxRequestBytes)));
  settings.MaxParams = static_cast<std::size_t>(ReadPositive(file, "MaxParams", static_cast<int>(settings.MaxParams)));
  settings.Threads = ReadPositive(file, "Threads", settings.Threads);
  settings.ReadTimeout =
      std::chrono::seconds(ReadPositive(file, "ReadTimeoutSeconds", static_cast<int>(settings.ReadTimeout.count())));
  settings.WriteTimeout =
      std::chrono::seconds(ReadPositive(file, "WriteTimeoutSeconds", static_cast<int>(settings.WriteTimeout.count())));
  settings.RateLimitPerMinute = ReadPositive(file, "RateLimitPerMinute", settings.RateLimitPerMinute);
  settings.RateLimitBurst = ReadPositive(file, "RateLimitBurst", settings.RateLimitBurst);
  // A missing or blank key keeps the default list, so rate limiting can only be narrowed by naming
  // commands, or cleared by a text of commas alone.
  settings.RateLimitedCommands = ReadList(file, "RateLimitedCommands", settings.RateLimitedCommands);
  settings.BookingPageFolder = ReadPath(file, AFileName, "BookingPageFolder");
  settings.ApiKeysFile = ReadPath(file, AFileName, "ApiKeysFile");
  settings.SessionIdle =
      std::chrono::minutes(ReadPositive(file, "SessionIdleMinutes", static_cast<int>(settings.SessionIdle.count())));
  settings.SessionLifetime = std::chrono::hours(
      ReadPositive(file, "SessionLifetimeHours", static_cast<int>(settings.SessionLifetime.count())));
  settings.SessionStoreFile = ReadPath(file, AFileName, "SessionStoreFile");
  // With no key, no origin is listed, so the list stays empty.
  settings.AllowedOrigins = ReadList(file, "AllowedOrigins", {});
  // FrameAncestors is taken as one trimmed text rather than a list, and a blank value leaves the
  // default as it is.
  if (const std::string ancestors = Trim(file.ReadString(cSection, "FrameAncestors", "")); !ancestors.empty())
    settings.FrameAncestors = ancestors;
  settings.HeaderTimeout = std::chrono::seconds(
      ReadPositive(file, "HeaderTimeoutSeconds", static_cast<int>(settings.HeaderTimeout.count())));
  settings.MaxConnectionsPerAddress = static_cast<std::size_t>(
      ReadPositive(file, "MaxConnectionsPerAddress", static_cast<int>(settings.MaxConnectionsPerAddress)));
  // The certificate and its key are resolved like the other paths. TGatewayServerOptions serves
  // HTTPS with both and plain HTTP when both are empty.
  settings.CertificateFile = ReadPath(file, AFileName, "CertificateFile");
  settings.CertificateKeyFile = ReadPath(file, AFileName, "CertificateKeyFile");
  // The trusted proxies are kept as given, without resolving or checking the addresses.
  settings.TrustedProxies = ReadList(file, "TrustedProxies", {});
  return settings;
}

}  // namespace nuvra
