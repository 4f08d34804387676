// Saving files whole and without replacing: the temporary file, the mode of the saved file, names that are
// taken, and what is left behind on every path.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <regex>

#include "TempFolder.h"
#include "cuException.h"
#include "cuSafeFileSave.h"

namespace nuvra {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Lists the folder's entries in sorted order, so comparisons with an expected vector do not depend
// on directory iteration order; any leftover temporary file shows up here, which is how the tests
// check what a save leaves behind.
std::vector<std::string> FileNames(const fs::path& AFolder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(AFolder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Masking with perms::all keeps only the nine read/write/execute bits, so a mode such as 0664
// compares exactly even if other bits are set.
fs::perms ModeOf(const std::string& APath) { return fs::status(APath).permissions() & fs::perms::all; }

// Sets the process's file-creation mask for the life of the object.
class TUmask {
 public:
  // umask returns the previous mask, which is kept so the destructor can restore it; the mask is
  // process-wide, so tests run later in the same process would otherwise inherit it.
  explicit TUmask(mode_t AMask) : FOld(::umask(AMask)) {}
  ~TUmask() { ::umask(FOld); }

 private:
  mode_t FOld;
};

// A mask of 077 clears the group and other bits of a newly created file, so expecting exactly 0664
// shows the requested mode is applied despite the mask.
TEST(SafeFileSaveTest, SavesTheBytesWithTheGivenModeWhateverTheMask) {
  test::TTempFolder folder;
  TUmask mask(077);
  ASSERT_TRUE(SaveFileIfAbsent(folder / "a.ts", "content", 0664));
  EXPECT_EQ(test::ReadWholeFile(folder / "a.ts"), "content");
  EXPECT_EQ(ModeOf(folder / "a.ts"), static_cast<fs::perms>(0664));
  EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"a.ts"});
}

TEST(SafeFileSaveTest, NeverReplacesAnExistingFile) {
  test::TTempFolder folder;
  folder.WriteFile("a.ts", "first");
  // An existing target is reported by returning false, not by throwing, and its bytes stay as they
  // were.
  EXPECT_FALSE(SaveFileIfAbsent(folder / "a.ts", "second", 0664));
  EXPECT_EQ(test::ReadWholeFile(folder / "a.ts"), "first");
  EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"a.ts"});  // the temporary file is gone
}

TEST(SafeFileSaveTest, TheTemporaryFileSitsBesideTheTargetUnderANameThatIsNotTheTargets) {
  test::TTempFolder folder;
  std::string tempName;
  {
    // The second argument is the target name; the regex expects the temporary file in the same
    // folder, named as the target plus ".new-" and six uppercase hex digits.
    TSafeFileSave save(folder.Path().string(), "20240131_235959123{O}WEB", "bytes", 0664);
    tempName = save.TempFileName();
    EXPECT_TRUE(std::regex_match(tempName, std::regex(".*/20240131_235959123\\{O\\}WEB\\.new-[0-9A-F]{6}")))
        << tempName;
    EXPECT_EQ(test::ReadWholeFile(tempName), "bytes");
  }
  // Leaving the scope without publishing destroys the save object, and by then the temporary file
  // must be gone.
  EXPECT_FALSE(fs::exists(tempName)) << "an unpublished temporary file is removed";
  EXPECT_TRUE(FileNames(folder.Path()).empty());
}

// Trace: the builder yields "taken.ts" (taken), waits 110ms, yields "taken.ts" again, waits
// another 110ms, then yields "free.ts", which succeeds; that gives three builds and at least 220ms
// elapsed.
TEST(SafeFileSaveTest, ATakenNameIsBuiltAgainAfterTheDelay) {
  test::TTempFolder folder;
  folder.WriteFile("taken.ts", "other");
  std::vector<std::string> names{"taken.ts", "taken.ts", "free.ts"};
  std::size_t built = 0;
  const auto start = std::chrono::steady_clock::now();
  const std::string saved = SaveNewFile(
      folder.Path().string(), "mine", 0664, [&] { return names[built++]; }, 110ms);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(saved, "free.ts");
  EXPECT_EQ(built, 3u);
  EXPECT_GE(elapsed, 220ms);
  EXPECT_EQ(test::ReadWholeFile(folder / "taken.ts"), "other");
  EXPECT_EQ(test::ReadWholeFile(folder / "free.ts"), "mine");
  EXPECT_EQ(FileNames(folder.Path()), (std::vector<std::string>{"free.ts", "taken.ts"}));
}

// Names that carry the time of the save then follow the order in which files appear in the folder: a name
// taken before a long write would sort before the files that other savers published meanwhile.
TEST(SafeFileSaveTest, TheNameIsAskedForOnlyOnceTheBytesAreWritten) {
  // The builder looks at the folder while the save is running; exactly one entry there, already
  // holding the bytes, shows the name is asked for after the temporary file is written.
  test::TTempFolder folder;
  std::vector<std::string> seen;
  std::string content;
  const std::string saved = SaveNewFile(
      folder.Path().string(), "mine", 0664,
      [&] {
        seen = FileNames(folder.Path());
        if (seen.size() == 1) content = test::ReadWholeFile(folder / seen[0]);
        return std::string("new.ts");
      },
      0ms);
  EXPECT_EQ(saved, "new.ts");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(IsSafeSaveTempFileName(seen[0])) << seen[0];
  EXPECT_EQ(content, "mine");
  EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"new.ts"});
}

// Both letter cases of hex are accepted, as is an empty prefix before the mark; rejected are five
// or seven digits, a non-hex 'G', no mark at all, and a mark with no dash.
TEST(SafeFileSaveTest, TemporaryFileNamesEndWithTheMarkAndSixHexDigits) {
  for (const char* name : {"saving.new-0A1B2C", "a{O}WEB.new-abcdef", ".new-000000"})
    EXPECT_TRUE(IsSafeSaveTempFileName(name)) << name;
  for (const char* name : {"a.new-0A1B2", "a.new-0A1B2C3", "a.new-0A1B2G", "a.ts", "a.new0A1B2C"})
    EXPECT_FALSE(IsSafeSaveTempFileName(name)) << name;
}

// The builder always returns the taken name with no delay, so the save eventually throws EOSError;
// only the original file must remain afterwards.
TEST(SafeFileSaveTest, GivesUpWhenTheNameStaysTaken) {
  test::TTempFolder folder;
  folder.WriteFile("taken.ts", "other");
  EXPECT_THROW(SaveNewFile(
                   folder.Path().string(), "mine", 0664, [] { return std::string("taken.ts"); }, 0ms),
               EOSError);
  EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"taken.ts"});
}

// A folder that does not exist is an EOSError, unlike an existing target, which only gives false.
TEST(SafeFileSaveTest, AMissingFolderIsAnOperatingSystemError) {
  test::TTempFolder folder;
  EXPECT_THROW(SaveFileIfAbsent(folder / "missing/a.ts", "x", 0664), EOSError);
}

TEST(SafeFileSaveTest, StemDropsOnlyTheLastExtensionOfTheName) {
  EXPECT_EQ(FileNameStem("a{O}WEB.ts"), "a{O}WEB");
  EXPECT_EQ(FileNameStem("a.b.ts"), "a.b");
  EXPECT_EQ(FileNameStem("noext"), "noext");
  // A dot inside a folder part of the path does not count as an extension.
  EXPECT_EQ(FileNameStem("/x.y/noext"), "/x.y/noext");
}

}  // namespace
}  // namespace nuvra
