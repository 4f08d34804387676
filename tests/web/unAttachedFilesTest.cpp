/*
 * Checks how uploaded files are read from name=value request parameters, where an upload named N
 * arrives as N_tmp_name, N_name, N_type and N_size. GetAttachedFile reads one name, and
 * GetAttachedFiles reads N1, N2 and so on. HasUploadedFile tells whether a temporary file was
 * given, and MoveUploadedFile copies that temporary file over a destination.
 */
#include "unAttachedFiles.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "cuException.h"

namespace nuvra {
namespace {

using TParams = std::vector<std::string>;

// The four parameters the front end sends for an uploaded file.
TParams Upload(const std::string& AName, const std::string& ATmpName, const std::string& AFileName) {
  // The type and size are fixed because the tests vary only the name, the temporary path and the
  // file name.
  return {AName + "_tmp_name=" + ATmpName, AName + "_name=" + AFileName, AName + "_type=image/jpeg",
          AName + "_size=1234"};
}

TParams Join(std::initializer_list<TParams> AParts) {
  TParams all;
  for (const TParams& part : AParts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(AttachedFiles, ReadsTheFourParametersOfAName) {
  const TAttachedFile file = GetAttachedFile(Upload("photo", "/tmp/php123", "Фото 1.jpg"), "photo");
  EXPECT_EQ(file.TmpName, "/tmp/php123");
  EXPECT_EQ(file.Name, "Фото 1.jpg");
  EXPECT_EQ(file.TheType, "image/jpeg");
  EXPECT_EQ(file.Size, "1234");
  EXPECT_EQ(file.DestName, "");
}

TEST(AttachedFiles, NumberedFilesStopBeforeTheFirstGap) {
  // file1 is read and file2 is missing, so file3 is never reached.
  const TParams params = Join({Upload("file1", "/t/1", "a.txt"), Upload("file3", "/t/3", "c.txt")});
  const TAttachedFiles files = GetAttachedFiles(params, "file");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].Name, "a.txt");
  // Without file1 the scan finds nothing, and a file name of "null" counts as missing.
  EXPECT_TRUE(GetAttachedFiles(Upload("file3", "/t/3", "c.txt"), "file").empty());
  EXPECT_TRUE(GetAttachedFiles(Join({Upload("file1", "/t/1", "null")}), "file").empty()) << "a \"null\" name is empty";
}

TEST(AttachedFiles, TakesAtMostAThousandFiles) {
  TParams params;
  // Only the _name parameter is given for each number, which is enough for an entry to count; 1001
  // numbered names give 1000 entries.
  for (int i = 1; i <= 1001; ++i) params.push_back("f" + std::to_string(i) + "_name=n");
  EXPECT_EQ(GetAttachedFiles(params, "f").size(), 1000u);
}

TEST(AttachedFiles, AnUploadNeedsATemporaryFileName) {
  EXPECT_TRUE(HasUploadedFile(Upload("doc", "/tmp/x", "x.pdf"), "doc"));
  // An empty temporary name or the text "undefined" means there is no upload. The name must also
  // match whole, so "do" does not find "doc".
  EXPECT_FALSE(HasUploadedFile(Upload("doc", "", "x.pdf"), "doc"));
  EXPECT_FALSE(HasUploadedFile(Upload("doc", "undefined", "x.pdf"), "doc"));
  EXPECT_FALSE(HasUploadedFile(Upload("doc", "/tmp/x", "x.pdf"), "do"));
}

TEST(AttachedFiles, MovingCopiesTheTemporaryFileOverTheDestination) {
  test::TTempFolder folder;
  const std::string source = folder.WriteFile("upload.tmp", "new content");
  const std::string dest = folder.WriteFile("dest.bin", "old content that is longer");
  MoveUploadedFile(Upload("doc", source, "x.pdf"), "doc", dest);
  // The destination was longer than the new content, so equality shows it was truncated and not
  // just partly overwritten.
  EXPECT_EQ(test::ReadWholeFile(dest), "new content");
}

TEST(AttachedFiles, MovingAMissingUploadRaises) {
  test::TTempFolder folder;
  const std::string missing = folder / "gone.tmp";
  try {
    MoveUploadedFile(Upload("doc", missing, "x.pdf"), "doc", folder / "dest.bin");
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Загруженный файл не найден: " + missing);
  }
}

}  // namespace
}  // namespace nuvra
