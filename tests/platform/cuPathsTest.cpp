/*
 * Tests the path helpers of cuPaths on strings and on a temporary tree. Separators are unified to
 * slashes, TMPDIR is read with a fallback, and folder listings skip folders and dangling links.
 */
#include "cuPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "CaseText.h"
#include "TempFolder.h"

namespace nuvra {
namespace {

struct TPathCase {
  const char* Input;
  const char* Expected;
  // Lets gtest print a failing case by its input.
  friend void PrintTo(const TPathCase& ACase, std::ostream* AOut) { test::PrintQuoted(ACase.Input, *AOut); }
};

class NormalizePathTest : public ::testing::TestWithParam<TPathCase> {};

TEST_P(NormalizePathTest, UnifiesSeparatorsAndRemovesParentSteps) {
  EXPECT_EQ(NormalizePath(GetParam().Input), GetParam().Expected) << GetParam().Input;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NormalizePathTest,
    ::testing::Values(TPathCase{"/opt/web/logs/", "/opt/web/logs/"}, TPathCase{"/opt/web\\logs\\", "/opt/web/logs/"},
                      TPathCase{"/opt/web/\\\\logs//", "/opt/web/logs/"}, TPathCase{"/opt/web/../logs/", "/opt/logs/"},
                      TPathCase{"/opt/web\\..\\..\\logs\\", "/logs/"}, TPathCase{"/opt/a/b/../../c/", "/opt/c/"},
                      TPathCase{"/../logs/", "/../logs/"}, TPathCase{"/opt/web/..", "/opt/web/.."},
                      TPathCase{"./web/../logs/", "./web/../logs/"}, TPathCase{"", ""}));

TEST(PathsTest, TrailingDelimiterAndRelativePaths) {
  EXPECT_EQ(IncludeTrailingPathDelimiter("/data"), "/data/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/data/"), "/data/");
  // Backslashes are converted here too, and an empty path gets no delimiter.
  EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\data\\"), "C:/data/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");
  EXPECT_TRUE(IsRelativePath("data/abc"));
  EXPECT_TRUE(IsRelativePath(""));
  // A leading backslash counts as absolute, as a leading slash does, while an empty path counts as
  // relative.
  EXPECT_FALSE(IsRelativePath("/data"));
  EXPECT_FALSE(IsRelativePath("\\data"));
}

TEST(PathsTest, FileNameParts) {
  EXPECT_EQ(ExtractFileName("/opt/web/NuvraApartmentsPublic"), "NuvraApartmentsPublic");
  EXPECT_EQ(ExtractFileName("dir\\file.txt"), "file.txt");
  // A dot in a folder name is no extension, so Worker without one gets .ini appended rather than
  // anything after web being replaced.
  EXPECT_EQ(ExtractFileNameWithoutExt("/opt/web.d/Worker.exe"), "Worker");
  EXPECT_EQ(ExtractFileNameWithoutExt("/opt/web.d/Worker"), "Worker");
  EXPECT_EQ(ChangeFileExt("/opt/web/Worker", ".ini"), "/opt/web/Worker.ini");
  EXPECT_EQ(ChangeFileExt("/opt/web/Worker.exe", ".ini"), "/opt/web/Worker.ini");
  EXPECT_EQ(ChangeFileExt("/opt/web.d/Worker", ".ini"), "/opt/web.d/Worker.ini");
}

TEST(PathsTest, ProgramFolderIsTheFolderOfTheRunningProgram) {
  const std::string program = ProgramFileName();
  EXPECT_EQ(ExtractFileName(program), "cuPathsTest");
  EXPECT_TRUE(std::filesystem::exists(program));
  // The folder is expected with a trailing slash.
  EXPECT_EQ(ProgramFolder(), std::filesystem::path(program).parent_path().string() + "/");
}

// Sets or removes TMPDIR for one test and restores it afterwards.
class TempDirVariable {
 public:
  // An empty FOld means TMPDIR was unset, so the destructor unsets it rather than setting it
  // empty.
  explicit TempDirVariable(const char* AValue) {
    if (const char* old = std::getenv("TMPDIR")) FOld = old;
    AValue ? ::setenv("TMPDIR", AValue, 1) : ::unsetenv("TMPDIR");
  }
  ~TempDirVariable() { FOld ? ::setenv("TMPDIR", FOld->c_str(), 1) : ::unsetenv("TMPDIR"); }

 private:
  std::optional<std::string> FOld;
};

TEST(PathsTest, TempFolderComesFromTmpDirWithATrailingDelimiter) {
  {
    TempDirVariable variable("/var/tmp/worker");
    EXPECT_EQ(TempFolder(), "/var/tmp/worker/");
  }
  {
    TempDirVariable variable("/var/tmp/");
    EXPECT_EQ(TempFolder(), "/var/tmp/");
  }
  {
    // An empty TMPDIR is set, but it is treated like a missing one.
    TempDirVariable variable("");
    EXPECT_EQ(TempFolder(), "/tmp/");
  }
  {
    TempDirVariable variable(nullptr);
    EXPECT_EQ(TempFolder(), "/tmp/");
  }
}

TEST(PathsTest, ForceDirectoriesCreatesAllParents) {
  test::TTempFolder temp;
  const std::string folder = temp / "a/b/c/";
  ForceDirectories(folder);
  EXPECT_TRUE(DirectoryExists(folder));
  // Creating an existing folder again does not throw; a path through a regular file does.
  EXPECT_NO_THROW(ForceDirectories(folder));
  temp.WriteFile("file", "x");
  EXPECT_FALSE(DirectoryExists(temp / "file"));
  EXPECT_THROW(ForceDirectories(temp / "file/sub"), std::system_error);
}

TEST(PathsTest, FolderFileNamesAreTheRegularFilesAndLinksToThem) {
  test::TTempFolder temp;
  temp.WriteFile("a.ts", "x");
  temp.WriteFile("sub/inner.ts", "x");
  std::filesystem::create_symlink(temp / "a.ts", temp / "link.ts");
  std::filesystem::create_symlink(temp / "gone.ts", temp / "dangling.ts");
  std::error_code error;
  // The order is not given, hence the sort; the subfolder and the link to a missing file are left
  // out.
  std::vector<std::string> names = FolderFileNames(temp.Path().string(), error);
  std::sort(names.begin(), names.end());
  EXPECT_FALSE(error);
  EXPECT_EQ(names, (std::vector<std::string>{"a.ts", "link.ts"}));

  // A missing folder gives an empty list and sets the error instead of throwing.
  EXPECT_TRUE(FolderFileNames(temp / "missing", error).empty());
  EXPECT_TRUE(error);
}

}  // namespace
}  // namespace nuvra
