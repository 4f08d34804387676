// TNuvraDataBase: the folders of attached files — where a record's file goes, which names are refused, and
// which files belong to a record.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NuvraTableFixture.h"
#include "TempFolder.h"
#include "cuException.h"
#include "unNuvraDataBase.h"
#include "unTableRegistry.h"

namespace nuvra::test {
namespace {

namespace fs = std::filesystem;

// Registry::Add is given the address of this variable, and the database fills it with the created
// "Orders" table, so every test can dereference it once the fixture is built.
TNuvraTable* GOrdersVar = nullptr;

// Each test gets a fresh temporary folder, a registry holding only the "Orders" table, and a
// database opened over that folder.
class TAttachedFilesTest : public ::testing::Test {
 protected:
  TAttachedFilesTest() {
    FRegistry.Add(&GOrdersVar, FRegistry.DefineClass("TOrdersTable"), "O", "Orders");
    // The registry must already hold the table here, because the database is built from it; the
    // empty second argument keeps the data files directly in Folder().
    FDataBase.emplace(Folder(), "", &FRegistry);
  }
  std::string Folder() const { return FFolder.Path().string() + "/"; }
  // Writes one byte, so GetAttachedFiles has real files to list.
  void Touch(const std::string& AFileName) const { std::ofstream(AFileName) << "x"; }

  TTempFolder FFolder;
  TNuvraTableDescriptors FRegistry;
  // Declared last, so it is destroyed first, before the registry it points to and the folder it
  // uses.
  std::optional<TNuvraDataBase> FDataBase;
};

TEST_F(TAttachedFilesTest, AFileOfARecordGoesIntoTheTablesFolderUnderTheRecordsPrefix) {
  // The path is only computed, so the folder does not exist yet; AttachFileForRecordFileName is
  // what creates it.
  EXPECT_EQ(FDataBase->AttachedFilesPath(*GOrdersVar), Folder() + "OrdersFiles/");
  EXPECT_FALSE(fs::exists(Folder() + "OrdersFiles"));
  EXPECT_EQ(FDataBase->AttachFileForRecordFileName("Договор 1.pdf", *GOrdersVar, "A1b"),
            Folder() + "OrdersFiles/A1b-Договор 1.pdf");
  EXPECT_TRUE(fs::is_directory(Folder() + "OrdersFiles"));
  // A name with dots stays inside the folder.
  EXPECT_EQ(FDataBase->AttachFileForRecordFileName("..", *GOrdersVar, "A1b"), Folder() + "OrdersFiles/A1b-..");
}

TEST_F(TAttachedFilesTest, NamesThatWouldLeaveTheFolderAreRefused) {
  // Each case has a separator of either kind, a parent-folder step, a line break, or an empty name
  // or record identifier.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"../x.pdf", "A1"},          {"a/b.pdf", "A1"}, {"..\\x.pdf", "A1"}, {"", "A1"},
      {std::string("a\nb"), "A1"}, {"x.pdf", ""},     {"x.pdf", "../A1"},  {"x.pdf", "A/1"}};
  for (const auto& [name, record] : cases) {
    SCOPED_TRACE(name + " / " + record);
    EXPECT_THROW(FDataBase->AttachFileForRecordFileName(name, *GOrdersVar, record), EInvalidOperation);
  }
  // No refused name left a folder behind, so the check happens before the folder is made.
  EXPECT_FALSE(fs::exists(Folder() + "OrdersFiles"));
}

TEST_F(TAttachedFilesTest, TheFilesOfARecordAreThoseWithItsPrefixSorted) {
  std::vector<std::string> files;
  FDataBase->GetAttachedFiles(*GOrdersVar, "A1", files);
  EXPECT_TRUE(files.empty()) << "no folder, no files";
  // Created as b then a; the expected list below is sorted, a first.
  for (const char* name : {"b.txt", "a.txt"}) Touch(FDataBase->AttachFileForRecordFileName(name, *GOrdersVar, "A1"));
  Touch(FDataBase->AttachFileForRecordFileName("c.txt", *GOrdersVar, "A12"));
  Touch(FDataBase->AttachedFilesPath(*GOrdersVar) + "A1.txt");
  fs::create_directories(FDataBase->AttachedFilesPath(*GOrdersVar) + "A1-folder");
  files = {"kept"};
  FDataBase->GetAttachedFiles(*GOrdersVar, "A1", files);
  const std::string folder = Folder() + "OrdersFiles/";
  // The result is appended after "kept". "A12-c.txt", "A1.txt" and the "A1-folder" directory are
  // excluded, because a match needs the prefix "A1-" and a file, not a folder.
  EXPECT_EQ(files, (std::vector<std::string>{"kept", folder + "A1-a.txt", folder + "A1-b.txt"}));
  // With an empty identifier the prefix would be just "-", which this file matches, so an empty
  // identifier has to be refused rather than matched.
  Touch(folder + "-orphan.txt");
  files.clear();
  FDataBase->GetAttachedFiles(*GOrdersVar, "", files);
  EXPECT_TRUE(files.empty()) << "an empty identifier names no record";
}

}  // namespace
}  // namespace nuvra::test
