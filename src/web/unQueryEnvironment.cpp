#include "unQueryEnvironment.h"

#include "cuPaths.h"
#include "unWeb.h"

namespace nuvra {

namespace {

TQueryEnvironmentProvider& EnvironmentProvider() {
  static TQueryEnvironmentProvider provider;
  return provider;
}

TWebApiKeyProvider& ApiKeyProvider() {
  static TWebApiKeyProvider provider;
  return provider;
}

TQueryEnvironment EnvironmentOfCurrentWeb() {
  TQueryEnvironment environment;
  const TWeb* web = CurrentWeb();
  if (web == nullptr) {
    environment.TempPath = TempFolder();
    return environment;
  }
  environment.Account = web->Account();
  environment.TempPath = web->TempPath();
  environment.ApiKey = web->ApiKey();
  environment.BrowserUserType = web->BrowserUserType();
  environment.MachineID = web->MachineID();
  environment.InformURL = web->IniFile().ReadString("Settings", "InformURL", "");
  return environment;
}

}  // namespace

TQueryEnvironment CurrentQueryEnvironment() {
  const TQueryEnvironmentProvider& provider = EnvironmentProvider();
  return provider ? provider() : EnvironmentOfCurrentWeb();
}

void SetQueryEnvironmentProvider(TQueryEnvironmentProvider AProvider) { EnvironmentProvider() = std::move(AProvider); }

std::string CurrentWebApiKey() {
  const TWebApiKeyProvider& provider = ApiKeyProvider();
  return provider ? provider() : std::string();
}

void SetWebApiKeyProvider(TWebApiKeyProvider AProvider) { ApiKeyProvider() = std::move(AProvider); }

}  // namespace nuvra
