#pragma once
// What query executors read from outside themselves: the running worker's facts (account, temporary folder,
// browser user, machine identifier, the maker's report address) and the general settings' API key. Both come
// through process-wide providers: the worker installs both while it exists, and tests can install their own.

#include <functional>
#include <string>

namespace nuvra {

// The running worker's facts an executor needs.
struct TQueryEnvironment {
  std::string Account;          // the account (database) identifier
  std::string TempPath;         // the temporary folder, with a trailing "/"
  std::string ApiKey;           // the key the front end passed ("apikey=")
  std::string BrowserUserType;  // "E", "P", "C" or empty
  std::string BrowserUserID;    // the employee, partner or client the session string names
  std::string MachineID;        // the application session's machine identifier ("WEB")
  std::string InformURL;        // base address of the maker's report endpoint; empty = no reports
};

using TQueryEnvironmentProvider = std::function<TQueryEnvironment()>;

// The facts as the provider gives them; without a provider (no worker) only the temporary folder is known.
TQueryEnvironment CurrentQueryEnvironment();
// Installs a provider; an empty one restores the default.
void SetQueryEnvironmentProvider(TQueryEnvironmentProvider AProvider);

using TWebApiKeyProvider = std::function<std::string()>;

// The general settings' WebApiKey; empty (no key is checked) while no provider is installed.
std::string CurrentWebApiKey();
// Installed by the worker once the account's database is open; an empty provider removes it.
void SetWebApiKeyProvider(TWebApiKeyProvider AProvider);

}  // namespace nuvra
