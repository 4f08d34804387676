/*
 * Checks the file cache of a command's answer lines. The file name is built from the folder,
 * account, command and key. SaveResultCache writes the lines to that file. LoadFreshResultCache
 * appends them to the caller's vector only when the file is young enough and can be parsed.
 * CleanCachedFiles deletes old .nuvracache files in a folder.
 */
#include "unResultCache.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace nuvra {
namespace {

namespace fs = std::filesystem;
using TLines = std::vector<std::string>;

class ResultCacheTest : public ::testing::Test {
 protected:
  // Makes AFile look written AMinutes ago.
  static void Age(const std::string& AFile, int AMinutes) {
    // Backdates the modification time on the filesystem clock, so the freshness checks see an old
    // file without the test waiting.
    fs::last_write_time(AFile, fs::file_time_type::clock::now() - std::chrono::minutes(AMinutes));
  }

  test::TTempFolder FFolder;
};

TEST_F(ResultCacheTest, NamesTheFileAfterAccountCommandAndKey) {
  EXPECT_EQ(ResultCacheFileName("/tmp/", "acc-1", "GetRooms", "h42"), "/tmp/acc-1_GetRooms_h42.nuvracache");
}

TEST_F(ResultCacheTest, LinesReadBackUnchanged) {
  const std::string file = FFolder / "a.nuvracache";
  // A CRLF ending, an empty line, a lone CR and Cyrillic text must all come back byte for byte.
  const TLines lines = {"OK", "<Result A=\"Иван\"/>\r\n", "", "x\ry"};
  SaveResultCache(file, lines);
  TLines loaded = {"before"};
  // The second argument is the largest age in seconds that still counts as fresh.
  ASSERT_TRUE(LoadFreshResultCache(file, 180, loaded));
  TLines expected = {"before"};
  // Loading appends rather than replaces, so "before" stays first.
  expected.insert(expected.end(), lines.begin(), lines.end());
  EXPECT_EQ(loaded, expected);
}

TEST_F(ResultCacheTest, AStaleMissingOrDamagedFileIsNotUsed) {
  TLines loaded;
  EXPECT_FALSE(LoadFreshResultCache(FFolder / "missing.nuvracache", 180, loaded));
  const std::string stale = FFolder / "stale.nuvracache";
  SaveResultCache(stale, {"OK"});
  // Aged 4 minutes, or 240 s: too old for a limit of 180 s, fresh enough for 300 s.
  Age(stale, 4);
  EXPECT_FALSE(LoadFreshResultCache(stale, 180, loaded));
  EXPECT_TRUE(LoadFreshResultCache(stale, 300, loaded));
  // A truncated array must make the load fail, and the vector must stay empty.
  const std::string damaged = FFolder.WriteFile("damaged.nuvracache", "[\"OK\", 1");
  loaded.clear();
  EXPECT_FALSE(LoadFreshResultCache(damaged, 180, loaded));
  EXPECT_TRUE(loaded.empty());
}

TEST_F(ResultCacheTest, ASaveThatCannotWriteIsIgnored) {
  EXPECT_NO_THROW(SaveResultCache(FFolder / "no-such-folder/a.nuvracache", {"OK"}));
}

TEST_F(ResultCacheTest, CleaningRemovesOnlyCacheFilesOlderThanHalfAnHour) {
  const std::string old = FFolder.WriteFile("old.nuvracache", "[]");
  const std::string recent = FFolder.WriteFile("recent.nuvracache", "[]");
  const std::string other = FFolder.WriteFile("other.txt", "");
  // Files 31 minutes old go and files 29 minutes old stay. The .txt file stays even at 60 minutes,
  // because only the .nuvracache extension is cleaned.
  Age(old, 31);
  Age(recent, 29);
  Age(other, 60);
  CleanCachedFiles(FFolder.Path().string() + "/");
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(recent));
  EXPECT_TRUE(fs::exists(other));
}

TEST_F(ResultCacheTest, CleaningAMissingFolderDoesNothing) { EXPECT_NO_THROW(CleanCachedFiles(FFolder / "missing/")); }

}  // namespace
}  // namespace nuvra
