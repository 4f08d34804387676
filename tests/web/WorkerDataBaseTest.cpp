// The worker opens the account's database at start-up: its account and backup switches, the currency text
// and the API key taken from the "Gen" record, the tables told of the user, a table file of an older format
// reported to the maker's endpoint, and everything released again when the worker ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "../storage/OldFormatWriters.h"
#include "AccountSettingsFiles.h"
#include "InProcessWorker.h"
#include "LoopbackHttpServer.h"
#include "TempFolder.h"
#include "cuLog.h"
#include "cuPaths.h"
#include "unCustomWebQuery.h"
#include "unMakerNotice.h"
#include "unNuvraTableGuards.h"
#include "unNuvraTableLoading.h"
#include "unQueryEnvironment.h"
#include "unWeb.h"

namespace nuvra {
namespace {

using test::BaseQueryClass;
using test::TAccountSettings;
using test::TProgramSettings;

// The Russian currency sign that ICU's data gives for the system's locale.
const std::string cSystemCurrency = "\u20BD";

struct TSettingsCase {
  const char* Name;
  std::optional<TAccountSettings> Files;  // none: an empty account folder
  std::string CurrencyString;
  std::string WebApiKey;
  friend void PrintTo(const TSettingsCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class WorkerDataBaseTest : public ::testing::TestWithParam<TSettingsCase> {
 protected:
  test::TTempFolder FFolder;
};

TEST_P(WorkerDataBaseTest, StartUpTakesTheAccountsSettings) {
  std::filesystem::create_directories(FFolder / "acc-1");
  if (GetParam().Files) test::WriteAccountSettingsFiles(FFolder / "acc-1", *GetParam().Files);
  const TProgramSettings settings("[Settings]\nDataBasePath=" + FFolder.Path().string() + "\n");
  {
    const TWeb web(BaseQueryClass(), {"db=acc-1"});
    ASSERT_EQ(web.StartError(), "");
    ASSERT_NE(web.DataBase(), nullptr);
    EXPECT_EQ(NuvraDataBase(), web.DataBase());
    EXPECT_EQ(web.DataBase()->Account(), "acc-1");
    EXPECT_EQ(web.DataBase()->Path(), web.DataBasePath());
    EXPECT_FALSE(web.DataBase()->BackupDataFiles());
    EXPECT_FALSE(web.DataBase()->BackupTransactions());
    ASSERT_NE(ApplicationSession(), nullptr);
    EXPECT_EQ(ApplicationSession()->CurrencyString(), GetParam().CurrencyString);
    EXPECT_EQ(CurrentWebApiKey(), GetParam().WebApiKey);
  }
  EXPECT_EQ(NuvraDataBase(), nullptr);
  EXPECT_EQ(ApplicationSession(), nullptr);
  EXPECT_EQ(CurrentWebApiKey(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkerDataBaseTest,
    ::testing::Values(TSettingsCase{"EmptyAccount", std::nullopt, cSystemCurrency, ""},
                      TSettingsCase{"CustomCurrency", TAccountSettings{"k1", "", true, "EUR"}, "EUR", "k1"},
                      TSettingsCase{"CustomTextNotChosen", TAccountSettings{"", "", false, "EUR"}, cSystemCurrency, ""},
                      TSettingsCase{"EmptyCustomTextChosen", TAccountSettings{"", "", true, ""}, "", ""}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// A start-up that stops before the database leaves no database and no key check behind.
TEST(WorkerDataBase, AMissingAccountFolderOpensNoDataBase) {
  test::TTempFolder folder;
  const TProgramSettings settings("[Settings]\nDataBasePath=" + (folder / "missing") + "\n");
  const TWeb web(BaseQueryClass(), {"db=acc-1"});
  EXPECT_NE(web.StartError(), "");
  EXPECT_EQ(web.DataBase(), nullptr);
  EXPECT_EQ(NuvraDataBase(), nullptr);
  EXPECT_EQ(CurrentWebApiKey(), "");
}

// An account whose "Gen" file is in the older "By columns v2" format, opened by a worker that logs into a
// temporary folder and reports to a loopback endpoint.
class WorkerDeprecatedFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(FFolder / "acc-1");
    test::WriteAccountSettingsFiles(FFolder / "acc-1", TAccountSettings{"k1", "", false, ""});
    TNuvraDataBase dataBase(FFolder / "acc-1");
    TNuvraTable& gen = *dataBase.Gen();
    std::ofstream(gen.Loader().DataFiles().GenerateFileName(0), std::ios::binary) << test::WriteByColumnsV2File(gen);
  }
  void TearDown() override { TLog::FreeMajor(); }

  // Starts and ends a worker for the account with AInformURL as its report address; returns its log.
  std::string RunWorker(const std::string& AInformURL) {
    const TProgramSettings settings("[Settings]\nDataBasePath=" + FFolder.Path().string() +
                                    "\nLog=1\nLogPath=" + (FFolder / "logs") + "\nInformURL=" + AInformURL + "\n");
    {
      const TWeb web(BaseQueryClass(), {"db=acc-1"});
      EXPECT_EQ(web.StartError(), "");
      EXPECT_TRUE(web.DataBase() != nullptr && web.DataBase()->LoadedFormatIsDeprecated());
    }
    std::ifstream in(TLog::MajorLog()->FileName(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  test::TTempFolder FFolder;
};

TEST_F(WorkerDeprecatedFormatTest, TheFirstOlderFileIsReportedOnceToTheInformEndpoint) {
  test::TLoopbackHttpServer server;
  const std::string log = RunWorker(server.BaseURL() + "/");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].RequestLine,
            "GET /inform.php?source=NuvraApartments.8.35.NuvraDataBase.WEB&text=acc-1+-+DeprecatedFileFormat "
            "HTTP/1.1");
  std::size_t at = 0;
  for (const char* line :
       {"DeprecatedFileFormat", "SNTNO.Begin", "SNTNO.End", "DataBase.UserDefined.Begin", "DataBase.UserDefined.End"}) {
    const auto found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << log;
    at = found;
  }
}

TEST_F(WorkerDeprecatedFormatTest, AFailingEndpointIsLoggedAndTheWorkerStartsAnyway) {
  test::TLoopbackHttpServer server(500, "down");
  std::string unreachable;
  {
    // A port that was just free: nothing listens there any more.
    test::TLoopbackHttpServer closed;
    unreachable = closed.BaseURL();
  }
  for (const std::string& url : {server.BaseURL(), unreachable}) {
    SCOPED_TRACE(url);
    const std::string log = RunWorker(url);
    EXPECT_NE(log.find("SNTNO.End"), std::string::npos);
    EXPECT_NE(log.find("DataBase.UserDefined.End"), std::string::npos);
    TLog::FreeMajor();
  }
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(WorkerDeprecatedFormatTest, WithoutAnInformAddressNothingIsSent) {
  const std::string log = RunWorker("");
  EXPECT_NE(log.find("DeprecatedFileFormat"), std::string::npos);
  EXPECT_EQ(log.find("SNTNO.Begin"), std::string::npos);
}

}  // namespace
}  // namespace nuvra
