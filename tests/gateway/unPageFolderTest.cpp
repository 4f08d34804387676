/*
 * Serves files from a page folder through TPageFolder::Read and maps names to content types
 * through PageContentType. The fixture builds a fresh folder for each test and removes it
 * afterwards.
 */
#include "unPageFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace nuvra {
namespace {

class PageFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's random seed and this object's address make the folder name differ between
    // fixtures.
    FRoot = std::filesystem::temp_directory_path() /
            ("page-folder-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(FRoot / "page" / "sub");
    Write(FRoot / "page" / "index.html", "<p>page</p>");
    Write(FRoot / "page" / "booking.js", "let a = 1;");
    Write(FRoot / "page" / "notes.txt", "not served");
    Write(FRoot / "page" / ".hidden.css", "hidden");
    Write(FRoot / "page" / "sub" / "inner.css", "inner");
    // Lies outside the served folder, so the cases can check that it is never reachable.
    Write(FRoot / "secret.html", "outside");
  }
  void TearDown() override { std::filesystem::remove_all(FRoot); }
  static void Write(const std::filesystem::path& APath, const std::string& AText) { std::ofstream(APath) << AText; }

  std::filesystem::path FRoot;
};

TEST_F(PageFolderTest, ServesOnlyPlainFileNamesOfKindsAPageUses) {
  const TPageFolder folder((FRoot / "page").string());
  struct TCase {
    const char* Name;
    const char* Content;  // nullptr: not served
    const char* Type;
  };
  // An empty name gives index.html. Text files, hidden names, subfolders, paths with "/" or "..",
  // their escaped form and missing files all give no file.
  const TCase cases[] = {
      {"", "<p>page</p>", "text/html; charset=utf-8"},
      {"index.html", "<p>page</p>", "text/html; charset=utf-8"},
      {"booking.js", "let a = 1;", "text/javascript; charset=utf-8"},
      {"notes.txt", nullptr, nullptr},
      {".hidden.css", nullptr, nullptr},
      {"sub", nullptr, nullptr},
      {"sub/inner.css", nullptr, nullptr},
      {"../secret.html", nullptr, nullptr},
      {"..", nullptr, nullptr},
      {"missing.css", nullptr, nullptr},
      {"%2e%2e%2fsecret.html", nullptr, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto file = folder.Read(c.Name);
    if (c.Content == nullptr) {
      EXPECT_FALSE(file.has_value());
      continue;
    }
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->Content, c.Content);
    EXPECT_EQ(file->ContentType, c.Type);
  }
}

// The type comes from the extension: a name that is only an extension, a name without one, or an
// extension that is not listed gives an empty type.
TEST(PageContentTypeTest, KnowsTheKindsOfAPageOnly) {
  EXPECT_EQ(PageContentType("a.css"), "text/css; charset=utf-8");
  EXPECT_EQ(PageContentType("photo.jpeg"), "image/jpeg");
  EXPECT_EQ(PageContentType("icon.svg"), "image/svg+xml");
  EXPECT_EQ(PageContentType(".css"), "");
  EXPECT_EQ(PageContentType("program"), "");
  EXPECT_EQ(PageContentType("settings.ini"), "");
}

}  // namespace
}  // namespace nuvra
