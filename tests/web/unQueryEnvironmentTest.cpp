/*
 * Checks where CurrentQueryEnvironment and CurrentWebApiKey get their values. With no TWeb alive,
 * only the temporary folder is known. While a TWeb exists, the account and key come from its query
 * parameters, the temporary path comes from the worker, and InformURL comes from the program
 * settings. A provider function installed with SetQueryEnvironmentProvider or SetWebApiKeyProvider
 * overrides these until an empty function is installed. The provider test ends by resetting both
 * providers, so the other tests see the defaults.
 */
#include "unQueryEnvironment.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "InProcessWorker.h"
#include "TempFolder.h"
#include "cuPaths.h"
#include "unCustomWebQuery.h"
#include "unWeb.h"

namespace nuvra {
namespace {

using test::BaseQueryClass;
using test::TProgramSettings;

TEST(QueryEnvironment, WithoutAWorkerOnlyTheTemporaryFolderIsKnown) {
  // Precondition: no worker may be left alive by another test, or the account and key below would
  // not be empty.
  ASSERT_EQ(CurrentWeb(), nullptr);
  const TQueryEnvironment environment = CurrentQueryEnvironment();
  EXPECT_EQ(environment.TempPath, TempFolder());
  EXPECT_EQ(environment.Account, "");
  EXPECT_EQ(environment.InformURL, "");
  EXPECT_EQ(CurrentWebApiKey(), "");
}

TEST(QueryEnvironment, ComesFromTheCurrentWorkerAndItsSettings) {
  test::TTempFolder folder;
  // DataBasePath names a folder that does not exist, and the environment is still read. InformURL
  // is taken only from these settings.
  const TProgramSettings settings("[Settings]\nInformURL=https://inform.example\nDataBasePath=" + (folder / "missing") +
                                  "\n");
  // The environment is read while web is alive: "db=acc-1" gives Account and "apikey=k1" gives
  // ApiKey.
  const TWeb web(BaseQueryClass(), {"db=acc-1", "apikey=k1"});
  const TQueryEnvironment environment = CurrentQueryEnvironment();
  EXPECT_EQ(environment.Account, "acc-1");
  EXPECT_EQ(environment.ApiKey, "k1");
  EXPECT_EQ(environment.TempPath, web.TempPath());
  EXPECT_EQ(environment.InformURL, "https://inform.example");
}

TEST(QueryEnvironment, AnInstalledProviderWinsUntilRemoved) {
  SetQueryEnvironmentProvider([] {
    return TQueryEnvironment{
        .Account = "x", .TempPath = "/t/", .ApiKey = "", .BrowserUserType = "C", .MachineID = "WEB", .InformURL = ""};
  });
  EXPECT_EQ(CurrentQueryEnvironment().BrowserUserType, "C");
  // Installing an empty function removes the provider. With no worker, BrowserUserType falls back
  // to "" and the key to "".
  SetQueryEnvironmentProvider({});
  EXPECT_EQ(CurrentQueryEnvironment().BrowserUserType, "");
  SetWebApiKeyProvider([] { return std::string("key"); });
  EXPECT_EQ(CurrentWebApiKey(), "key");
  SetWebApiKeyProvider({});
  EXPECT_EQ(CurrentWebApiKey(), "");
}

}  // namespace
}  // namespace nuvra
