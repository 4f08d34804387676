// The worker opens the account's database at start-up: its account and backup switches, the currency text
// and the API key taken from the "Gen" record, and everything released again when the worker ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "AccountSettingsFiles.h"
#include "TempFolder.h"
#include "cuPaths.h"
#include "unCustomWebQuery.h"
#include "unQueryEnvironment.h"
#include "unWeb.h"

namespace nuvra {
namespace {

using test::TAccountSettings;

// The settings file of this test program, written for one test and removed afterwards.
class TProgramSettings {
 public:
  explicit TProgramSettings(const std::string& AText) : FFileName(ChangeFileExt(ProgramFileName(), ".ini")) {
    std::ofstream(FFileName, std::ios::binary) << AText;
  }
  ~TProgramSettings() { std::filesystem::remove(FFileName); }

 private:
  std::string FFileName;
};

TCustomWebQueryClass BaseQueryClass() {
  return [](const std::vector<std::string>& AParams) { return std::make_unique<TCustomWebQuery>(AParams); };
}

// The Russian currency sign that ICU's data gives for the system's locale.
const std::string cSystemCurrency = "\u20BD";

struct TSettingsCase {
  const char* Name;
  std::optional<TAccountSettings> Files;  // none: an empty account folder
  std::string CurrencyString;
  std::string WebApiKey;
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
    ::testing::Values(
        TSettingsCase{"EmptyAccount", std::nullopt, cSystemCurrency, ""},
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

}  // namespace
}  // namespace nuvra
