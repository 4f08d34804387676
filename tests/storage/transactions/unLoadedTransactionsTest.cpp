#include "unLoadedTransactions.h"

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace nuvra {
namespace {

using TNames = std::vector<std::string>;

class LoadedTransactionsTest : public ::testing::Test {
 protected:
  void Write(const TNames& ANames) {
    for (const std::string& name : ANames) FFolder.WriteFile(name, "");
  }
  std::string DataPath() const { return FFolder.Path().string() + "/"; }

  test::TTempFolder FFolder;
  TLoadedTransactions FLoaded;
};

TEST_F(LoadedTransactionsTest, ListsTransactionFilesInTimeOrderWithoutCase) {
  // The extension in any letter case, as every later check of a standing worker counts it.
  Write({"20250102_a.ts", "20250101_B.ts", "20250101_a.ts", "20250103_c.TS", "20250104_d.Ts", "notes.txt", "x.tsv"});
  EXPECT_EQ(FLoaded.Need(DataPath(), 0),
            (TNames{"20250101_a.ts", "20250101_B.ts", "20250102_a.ts", "20250103_c.TS", "20250104_d.Ts"}));
}

TEST_F(LoadedTransactionsTest, AppendedNamesTakeTheirPlacesOnceEach) {
  Write({"20250101_a.ts", "20250103_a.ts", "20250105_a.ts"});
  FLoaded.Need(DataPath(), 0);
  FLoaded.Append({"20250106_a.ts", "20250102_A.ts", "20250103_a.ts", "20250104_a.ts", "20250106_a.ts"});
  TNames expected{"20250101_a.ts", "20250102_A.ts", "20250103_a.ts", "20250104_a.ts", "20250105_a.ts", "20250106_a.ts"};
  EXPECT_EQ(FLoaded.Need(DataPath(), 0), expected);
}

TEST_F(LoadedTransactionsTest, SkippingLeavesOutTheNewestOnlyWhenSomeRemain) {
  Write({"1.ts", "2.ts", "3.ts"});
  EXPECT_EQ(FLoaded.Need(DataPath(), 2), (TNames{"1.ts"}));
  FLoaded.Reset();
  EXPECT_EQ(FLoaded.Need(DataPath(), 3), (TNames{"1.ts", "2.ts", "3.ts"}));
}

// The opening lists the data folder once and hands its file names over; the listing then stands until a
// reset, as one made by Need does.
TEST_F(LoadedTransactionsTest, AListingTakenFromTheFolderFilesStandsInForNeed) {
  FLoaded.ListFrom({"3.ts", "Orders.dax", "1.ts", "2.ts", "notes.txt"}, 1);
  Write({"0.ts"});
  EXPECT_TRUE(FLoaded.Listed());
  EXPECT_EQ(FLoaded.Need(DataPath(), 1), (TNames{"1.ts", "2.ts"}));
  FLoaded.ListFrom({"4.ts"}, 0);
  EXPECT_EQ(FLoaded.Need(DataPath(), 0), (TNames{"1.ts", "2.ts"})) << "a standing listing is not replaced";
  FLoaded.Reset();
  EXPECT_EQ(FLoaded.Need(DataPath(), 0), (TNames{"0.ts"}));
}

}  // namespace
}  // namespace nuvra
