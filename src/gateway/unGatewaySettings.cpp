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

int ReadPositive(const TIniFile& AFile, const char* AKey, int ADefault) {
  return std::max(1, AFile.ReadInteger(cSection, AKey, ADefault));
}

}  // namespace

const std::vector<std::string>& DefaultRateLimitedCommands() {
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
  settings.RateLimitedCommands = DefaultRateLimitedCommands();
  if (AFileName.empty()) return settings;
  const TIniFile file(AFileName);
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
  const std::string commands = file.ReadString(cSection, "RateLimitedCommands", "");
  if (!commands.empty()) {
    settings.RateLimitedCommands.clear();
    for (const std::string& command : CommaTextElements(commands))
      if (!Trim(command).empty()) settings.RateLimitedCommands.push_back(Trim(command));
  }
  if (const std::string folder = Trim(file.ReadString(cSection, "BookingPageFolder", "")); !folder.empty())
    settings.BookingPageFolder =
        (std::filesystem::absolute(AFileName).parent_path() / UnifyPathDelimiters(folder)).lexically_normal().string();
  return settings;
}

}  // namespace nuvra
