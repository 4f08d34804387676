#include "unTransactionFilesWatch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"

namespace nuvra {
namespace {

struct TReloadCall {
  bool Clear;
  std::vector<std::string> Files;
  bool operator==(const TReloadCall&) const = default;
};

// Every check behaves the same whether the folder's change reports keep the known names current (true) or
// the folder is listed each time (false).
class TransactionFilesWatchTest : public ::testing::TestWithParam<bool> {
 protected:
  TTransactionFilesWatch MakeWatch() { return MakeWatch(FFolder.Path().string()); }
  TTransactionFilesWatch MakeWatch(const std::string& AFolder) {
    return TTransactionFilesWatch(
        AFolder, [this](bool AClear, const std::vector<std::string>& AFiles) { FCalls.push_back({AClear, AFiles}); },
        GetParam());
  }
  void Touch(const char* AName) { FFolder.WriteFile(AName, "x"); }

  test::TTempFolder FFolder;
  std::vector<TReloadCall> FCalls;
};

TEST_P(TransactionFilesWatchTest, ListsTransactionFilesByExtensionInAnyCaseWithoutEmptyOnes) {
  for (const char* name : {"b.ts", "a.TS", "c.Ts", "d{}.ts", "e.tsx", "f.ts.bak", "ts", "g.txt"}) Touch(name);
  std::filesystem::create_directory(FFolder.Path() / "h.ts");  // a folder is not a file
  EXPECT_EQ(TTransactionFilesWatch::ListTransactionFiles(FFolder.Path().string()),
            (std::vector<std::string>{"a.TS", "b.ts", "c.Ts"}));
}

TEST_P(TransactionFilesWatchTest, FirstCheckOnlyRemembers) {
  Touch("1.ts");
  auto watch = MakeWatch();
  watch.CheckLocalFilesChanged();
  EXPECT_TRUE(FCalls.empty());
}

TEST_P(TransactionFilesWatchTest, AddedFilesAreAppliedAlone) {
  Touch("1.ts");
  auto watch = MakeWatch();
  watch.CheckLocalFilesChanged();
  Touch("3.ts");
  Touch("2.ts");
  watch.CheckLocalFilesChanged();
  watch.CheckLocalFilesChanged();  // nothing new: no reload
  ASSERT_EQ(FCalls.size(), 1u);
  EXPECT_EQ(FCalls[0], (TReloadCall{false, {"2.ts", "3.ts"}}));
}

TEST_P(TransactionFilesWatchTest, RemovedFileReloadsEverythingAndForgetsIt) {
  Touch("1.ts");
  Touch("2.ts");
  auto watch = MakeWatch();
  watch.CheckLocalFilesChanged();
  std::filesystem::remove(FFolder.Path() / "1.ts");
  Touch("3.ts");
  watch.CheckLocalFilesChanged();
  watch.CheckLocalFilesChanged();
  ASSERT_EQ(FCalls.size(), 1u);
  EXPECT_EQ(FCalls[0], (TReloadCall{true, {}}));
}

TEST_P(TransactionFilesWatchTest, NamesCompareCaseSensitively) {
  Touch("a.ts");
  auto watch = MakeWatch();
  watch.CheckLocalFilesChanged();
  std::filesystem::rename(FFolder.Path() / "a.ts", FFolder.Path() / "A.ts");
  watch.CheckLocalFilesChanged();
  ASSERT_EQ(FCalls.size(), 1u);
  EXPECT_TRUE(FCalls[0].Clear);
}

TEST_P(TransactionFilesWatchTest, AddedFilesCountAsTheListingShowsThem) {
  Touch("1.ts");
  Touch("gone.ts");
  auto watch = MakeWatch();
  watch.CheckLocalFilesChanged();
  Touch("short-lived.ts");  // added and removed between two checks: never seen
  std::filesystem::remove(FFolder.Path() / "short-lived.ts");
  std::filesystem::remove(FFolder.Path() / "gone.ts");  // removed and written again: no change
  Touch("gone.ts");
  Touch("empty{}.ts");
  Touch("x.tmp");
  std::filesystem::rename(FFolder.Path() / "x.tmp", FFolder.Path() / "2.ts");
  std::filesystem::create_directory(FFolder.Path() / "3.ts");
  watch.CheckLocalFilesChanged();
  ASSERT_EQ(FCalls.size(), 1u);
  EXPECT_EQ(FCalls[0], (TReloadCall{false, {"2.ts"}}));
}

TEST_P(TransactionFilesWatchTest, AFolderRemovedAndMadeAgainReloadsEverythingAndIsStillFollowed) {
  const std::string folder = FFolder / "data";
  std::filesystem::create_directory(folder);
  FFolder.WriteFile("data/1.ts", "x");
  auto watch = MakeWatch(folder);
  watch.CheckLocalFilesChanged();
  std::filesystem::remove_all(folder);
  FFolder.WriteFile("data/2.ts", "x");
  watch.CheckLocalFilesChanged();
  FFolder.WriteFile("data/3.ts", "x");
  watch.CheckLocalFilesChanged();
  EXPECT_EQ(FCalls, (std::vector<TReloadCall>{{true, {}}, {false, {"3.ts"}}}));
}

INSTANTIATE_TEST_SUITE_P(, TransactionFilesWatchTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& AInfo) {
                           return AInfo.param ? "FolderEvents" : "Listing";
                         });

}  // namespace
}  // namespace nuvra
