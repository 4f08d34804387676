/*
 * Keeps two process-wide providers, one for the worker's facts and one for the API key, and
 * answers from them, falling back to defaults while neither is installed.
 */
#include "unQueryEnvironment.h"

#include "cuPaths.h"

namespace nuvra {

namespace {

// A function-local static is built on its first use, so a provider installed early from another
// file's static initialisation is not lost.
TQueryEnvironmentProvider& EnvironmentProvider() {
  static TQueryEnvironmentProvider provider;
  return provider;
}

TWebApiKeyProvider& ApiKeyProvider() {
  static TWebApiKeyProvider provider;
  return provider;
}

}  // namespace

TQueryEnvironment CurrentQueryEnvironment() {
  const TQueryEnvironmentProvider& provider = EnvironmentProvider();
  if (provider) return provider();
  TQueryEnvironment environment;
  environment.TempPath = TempFolder();
  return environment;
}

void SetQueryEnvironmentProvider(TQueryEnvironmentProvider AProvider) { EnvironmentProvider() = std::move(AProvider); }

std::string CurrentWebApiKey() {
  const TWebApiKeyProvider& provider = ApiKeyProvider();
  return provider ? provider() : std::string();
}

void SetWebApiKeyProvider(TWebApiKeyProvider AProvider) { ApiKeyProvider() = std::move(AProvider); }

}  // namespace nuvra
