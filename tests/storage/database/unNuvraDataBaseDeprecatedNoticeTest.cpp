// TNuvraDataBase: the first table file of a deprecated format in the process is logged and reported to the
// product's maker through the installed sender, once; a format found before the account is known is reported
// when the account is set.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AccountSettingsFiles.h"
#include "NuvraTableFixture.h"
#include "OldFormatWriters.h"
#include "TempFolder.h"
#include "cuHookInstallation.h"
#include "unMakerNotice.h"
#include "unNuvraDataBase.h"
#include "unNuvraTableGuards.h"
#include "unNuvraTableLoading.h"
#include "unTableVars.h"

namespace nuvra::test {
namespace {

using TNotices = std::vector<std::pair<std::string, std::string>>;

class TDeprecatedNoticeTest : public ::testing::Test {
 protected:
  std::string Folder() const { return FFolder.Path().string() + "/"; }
  // The application session of the worker (the settings writer uses a session of its own while it runs).
  void StartApplicationSession() { FApplication.emplace().SetMachineID("WEB"); }
  // Rewrites the data file of ATableName in the older "By columns v2" format.
  void WriteOlderFormat(const char* ATableName) const {
    TNuvraDataBase dataBase(Folder());
    TNuvraTable& table = *dataBase.TableByName(ATableName);
    TNuvraTableReference reference(table);
    std::ofstream(table.Loader().DataFiles().GenerateFileName(0), std::ios::binary) << WriteByColumnsV2File(table);
  }

  std::optional<TApplicationSession> FApplication;
  TLogCapture FLog;
  TTempFolder FFolder;
  TNotices FNotices;
  THookInstallation<TMakerNoticeSender> FSender{
      SetMakerNoticeSender,
      [this](std::string_view ASource, std::string_view AText) { FNotices.emplace_back(ASource, AText); }};
};

TEST_F(TDeprecatedNoticeTest, AFormatReadWhileOpeningIsReportedOnceTheAccountIsSet) {
  WriteAccountSettingsFiles(Folder(), TAccountSettings{"k", "", false, ""});
  WriteOlderFormat("Gen");
  WriteOlderFormat("GeneralValues");
  StartApplicationSession();
  FNotices.clear();
  TNuvraDataBase dataBase(Folder());
  EXPECT_TRUE(dataBase.LoadedFormatIsDeprecated());
  EXPECT_TRUE(FNotices.empty());
  dataBase.SetAccount("acc-1");
  EXPECT_EQ(FNotices, (TNotices{{"NuvraApartments.8.35.NuvraDataBase.WEB", "acc-1 - DeprecatedFileFormat"}}));
  dataBase.SetAccount("acc-2");
  EXPECT_EQ(FNotices.size(), 1u);
  const std::string log = FLog.Text();
  const auto first = log.find("DeprecatedFileFormat");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(log.find("DeprecatedFileFormat\n", first + 1), std::string::npos) << "logged once";
}

TEST_F(TDeprecatedNoticeTest, AFormatReadLaterIsReportedAtOnce) {
  WriteOlderFormat("Days");
  StartApplicationSession();
  FNotices.clear();
  TNuvraDataBase dataBase(Folder());
  dataBase.SetAccount("acc-1");
  EXPECT_TRUE(FNotices.empty());
  TNuvraTableReference reference(*DaysTable);
  EXPECT_EQ(FNotices, (TNotices{{"NuvraApartments.8.35.NuvraDataBase.WEB", "acc-1 - DeprecatedFileFormat"}}));
}

TEST_F(TDeprecatedNoticeTest, TheCurrentFormatIsNotReported) {
  WriteAccountSettingsFiles(Folder(), TAccountSettings{"k", "", false, ""});
  StartApplicationSession();
  TNuvraDataBase dataBase(Folder());
  dataBase.SetAccount("acc-1");
  EXPECT_FALSE(dataBase.LoadedFormatIsDeprecated());
  EXPECT_TRUE(FNotices.empty());
}

}  // namespace
}  // namespace nuvra::test
