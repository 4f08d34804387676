/*
 * Drives TFolderEvents on a temporary folder. Each test makes changes, then reads them in one
 * batch and checks the reported list, whether the read succeeded and whether the watch goes on.
 */
#include "cuFolderEvents.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "TempFolder.h"

namespace nuvra {
namespace {

using enum TFolderChange::TKind;

class FolderEventsTest : public ::testing::Test {
 protected:
  // EXPECT, not ASSERT, so a failed read is reported and the test still compares whatever changes
  // came back.
  std::vector<TFolderChange> Changes(TFolderEvents& AEvents) {
    std::vector<TFolderChange> changes;
    EXPECT_TRUE(AEvents.ReadChanges(changes));
    return changes;
  }

  test::TTempFolder FFolder;
};

TEST_F(FolderEventsTest, TheTestFolderIsOnALocalFileSystem) {
  // Every other case here needs a watched folder; a machine whose temporary folder is remote must say so.
  EXPECT_TRUE(TFolderEvents::IsLocalFileSystem(FFolder.Path().string()));
}

TEST_F(FolderEventsTest, ReportsAddedAndRemovedFilesInOrder) {
  TFolderEvents events(FFolder.Path().string());
  ASSERT_TRUE(events.Watching());
  EXPECT_TRUE(Changes(events).empty());
  FFolder.WriteFile("a.ts", "1");
  FFolder.WriteFile("tmp.new", "2");
  std::filesystem::rename(FFolder.Path() / "tmp.new", FFolder.Path() / "b.ts");
  std::filesystem::remove(FFolder.Path() / "a.ts");
  FFolder.WriteFile("a.ts", "again");  // rewriting an existing file is no change of the listing
  // Only additions and removals appear, in the order they were made. The rename shows as removal
  // of tmp.new, then addition of b.ts, and a.ts, removed just before, is added again.
  EXPECT_EQ(Changes(events), (std::vector<TFolderChange>{{fcAdded, "a.ts"},
                                                         {fcAdded, "tmp.new"},
                                                         {fcRemoved, "tmp.new"},
                                                         {fcAdded, "b.ts"},
                                                         {fcRemoved, "a.ts"},
                                                         {fcAdded, "a.ts"}}));
  EXPECT_TRUE(Changes(events).empty());
}

TEST_F(FolderEventsTest, SubFoldersAndTheirContentAreNotReported) {
  TFolderEvents events(FFolder.Path().string());
  // The folder's name ends in .ts, yet neither it nor the file inside it is reported.
  FFolder.WriteFile("sub.ts/inner.ts", "1");
  std::filesystem::remove_all(FFolder.Path() / "sub.ts");
  EXPECT_TRUE(Changes(events).empty());
}

TEST_F(FolderEventsTest, ARemovedFolderEndsTheWatch) {
  const std::string folder = FFolder / "data";
  std::filesystem::create_directory(folder);
  TFolderEvents events(folder);
  ASSERT_TRUE(events.Watching());
  std::filesystem::remove_all(folder);
  // Recreating the folder at the same path does not revive the watch, and each later read fails
  // too.
  std::filesystem::create_directory(folder);
  std::vector<TFolderChange> changes;
  EXPECT_FALSE(events.ReadChanges(changes));
  EXPECT_FALSE(events.Watching());
  EXPECT_FALSE(events.ReadChanges(changes));
}

TEST_F(FolderEventsTest, LostReportsAskForAListing) {
  TFolderEvents events(FFolder.Path().string());
  // More changes than the kernel queues for one watcher (16384 by default).
  for (int i = 0; i < 9000; ++i) {
    const std::string name = FFolder / ("f" + std::to_string(i));
    FFolder.WriteFile("f" + std::to_string(i), "");
    std::filesystem::remove(name);
  }
  // 9000 creations and 9000 removals make 18000 reports, more than the queue holds, so the read
  // fails while the watch goes on and later changes arrive normally.
  std::vector<TFolderChange> changes;
  EXPECT_FALSE(events.ReadChanges(changes));
  EXPECT_TRUE(events.Watching());
  changes.clear();
  FFolder.WriteFile("after.ts", "1");
  EXPECT_TRUE(events.ReadChanges(changes));
  EXPECT_EQ(changes, (std::vector<TFolderChange>{{fcAdded, "after.ts"}}));
}

// A folder that does not exist gives no watch rather than an error.
TEST_F(FolderEventsTest, AMissingFolderIsNotWatched) {
  TFolderEvents events(FFolder / "missing");
  EXPECT_FALSE(events.Watching());
  std::vector<TFolderChange> changes;
  EXPECT_FALSE(events.ReadChanges(changes));
}

}  // namespace
}  // namespace nuvra
