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

class TransactionFilesWatchTest : public ::testing::Test {
 protected:
  TTransactionFilesWatch MakeWatch() {
    return TTransactionFilesWatch(FFolder.Path().string(), [this](bool AClear, const std::vector<std::string>& AFiles) {
      FCalls.push_back({AClear, AFiles});
    });
  }
  void Touch(const char* AName) { FFolder.WriteFile(AName, "x"); }

  test::TTempFolder FFolder;
  std::vector<TReloadCall> FCalls;
};

TEST_F(TransactionFilesWatchTest, ListsTransactionFilesByExtensionInAnyCaseWithoutEmptyOnes) {
  for (const char* name : {"b.ts", "a.TS", "c.Ts", "d{}.ts", "e.tsx", "f.ts.bak", "ts", "g.txt"}) Touch(name);
  std::filesystem::create_directory(FFolder.Path() / "h.ts");  // a folder is not a file
  EXPECT_EQ(TTransactionFilesWatch::ListTransactionFiles(FFolder.Path().string()),
            (std::vector<std::string>{"a.TS", "b.ts", "c.Ts"}));
}

TEST_F(TransactionFilesWatchTest, FirstCheckOnlyRemembers) {
  Touch("1.ts");
  auto watch = MakeWatch();
  watch.CheckLocalFilesChanged();
  EXPECT_TRUE(FCalls.empty());
}

TEST_F(TransactionFilesWatchTest, AddedFilesAreAppliedAlone) {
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

TEST_F(TransactionFilesWatchTest, RemovedFileReloadsEverythingAndForgetsIt) {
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

TEST_F(TransactionFilesWatchTest, NamesCompareCaseSensitively) {
  Touch("a.ts");
  auto watch = MakeWatch();
  watch.CheckLocalFilesChanged();
  std::filesystem::rename(FFolder.Path() / "a.ts", FFolder.Path() / "A.ts");
  watch.CheckLocalFilesChanged();
  ASSERT_EQ(FCalls.size(), 1u);
  EXPECT_TRUE(FCalls[0].Clear);
}

}  // namespace
}  // namespace nuvra
