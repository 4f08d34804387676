/*
 * Checks TTransactionFilesWatch, which compares the .ts files in a database folder with the names
 * a holder has already applied. It then asks the holder to reload: incrementally with only the new
 * names when they all sort after the held ones, or fully (AClear) when a held file vanished or was
 * replaced, a new file sorts earlier, or the holder reports a pending full reload.
 * TRecordingHolder stands in for the database and records each Reload. Every test runs twice, once
 * with folder change reports and once with plain listing. A reload that throws reaches the caller
 * of the check and is tried again at the next check.
 */
#include "unTransactionFilesWatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "cuException.h"
#include "unLoadedTransactions.h"

#include "TempFolder.h"

namespace nuvra {
namespace {

// The arguments of one Reload call. The defaulted == lets a test compare whole lists of calls.
struct TReloadCall {
  bool Clear;
  std::vector<std::string> Files;
  bool operator==(const TReloadCall&) const = default;
};

// A database's side of the watch: it holds the names it applied, a full reload holds what the folder lists
// then, and an incremental one the files it is given. It records every reload and can fail the next ones.
class TRecordingHolder : public TTransactionFilesHolder {
 public:
  // Held starts as the folder listing at construction, the way a database lists its folder when it
  // opens.
  explicit TRecordingHolder(std::string AFolder) : FFolder(std::move(AFolder)) { Held = Listing(); }

  const std::vector<std::string>& HeldTransactionFiles() override { return Held; }
  bool FullReloadPending() const override { return Pending; }
  void Reload(bool AClear, const std::vector<std::string>& AFiles) override {
    // Recorded before the possible failure, so failed attempts also appear in Calls.
    Calls.push_back({AClear, AFiles});
    // While Failures is above zero, each call throws and leaves Held and Pending unchanged, so
    // nothing counts as applied.
    if (Failures > 0) {
      --Failures;
      throw Exception("Error read");
    }
    Pending = false;
    // A full reload replaces Held with the current listing. An incremental one appends the given
    // names and re-sorts them with SortTransactionFileNames.
    if (AClear) {
      Held = Listing();
    } else {
      Held.insert(Held.end(), AFiles.begin(), AFiles.end());
      SortTransactionFileNames(Held);
    }
  }

  std::vector<std::string> Held;
  bool Pending = false;
  int Failures = 0;
  std::vector<TReloadCall> Calls;

 private:
  std::vector<std::string> Listing() const {
    // A folder that cannot be listed gives nullopt, which the holder treats as an empty list.
    return TTransactionFilesWatch::ListTransactionFiles(FFolder).value_or(std::vector<std::string>{});
  }
  std::string FFolder;
};

// Every check behaves the same whether the folder's change reports tell what changed (true) or the folder
// is listed each time (false), except where only the reports can see a change.
class TransactionFilesWatchTest : public ::testing::TestWithParam<bool> {
 protected:
  // The watch is made before the database lists the folder, as the worker makes it.
  void Open() { Open(FFolder.Path().string()); }
  void Open(const std::string& AFolder) {
    // GetParam() chooses between change reports (true) and listing (false) for the watch.
    FWatch = std::make_unique<TTransactionFilesWatch>(AFolder, GetParam());
    FHolder = std::make_unique<TRecordingHolder>(AFolder);
  }
  void Check() { FWatch->CheckLocalFilesChanged(*FHolder); }
  const std::vector<TReloadCall>& Calls() const { return FHolder->Calls; }
  void Touch(const char* AName) { FFolder.WriteFile(AName, "x"); }
  void Remove(const char* AName) { std::filesystem::remove(FFolder.Path() / AName); }

  test::TTempFolder FFolder;
  std::unique_ptr<TTransactionFilesWatch> FWatch;
  std::unique_ptr<TRecordingHolder> FHolder;
};

TEST_P(TransactionFilesWatchTest, ListsTransactionFilesByExtensionInAnyCase) {
  // Only an exact .ts extension in any letter case counts. e.tsx, f.ts.bak, a bare "ts", g.txt and
  // the h.new-… temporary name are excluded, and the result comes back sorted.
  for (const char* name : {"b.ts", "a.TS", "c.Ts", "d{}.ts", "e.tsx", "f.ts.bak", "ts", "g.txt", "h.new-0A1B2C"})
    Touch(name);
  // A folder named i.ts must be left out.
  std::filesystem::create_directory(FFolder.Path() / "i.ts");  // a folder is not a file
  EXPECT_EQ(TTransactionFilesWatch::ListTransactionFiles(FFolder.Path().string()),
            (std::vector<std::string>{"a.TS", "b.ts", "c.Ts", "d{}.ts"}));
  // A missing folder gives nullopt rather than an empty vector, so callers can tell "cannot list"
  // from "no files".
  EXPECT_EQ(TTransactionFilesWatch::ListTransactionFiles((FFolder.Path() / "missing").string()), std::nullopt);
}

TEST_P(TransactionFilesWatchTest, NothingChangedNothingReloads) {
  Touch("1.ts");
  Open();
  Check();
  Check();
  EXPECT_TRUE(Calls().empty());
}

TEST_P(TransactionFilesWatchTest, AFileSavedBetweenTheOpeningAndTheFirstCheckIsApplied) {
  Touch("1.ts");
  Open();
  // The holder listed the folder before 2.ts existed, so the first check applies 2.ts
  // incrementally.
  Touch("2.ts");
  Check();
  EXPECT_EQ(Calls(), (std::vector<TReloadCall>{{false, {"2.ts"}}}));
}

TEST_P(TransactionFilesWatchTest, AddedFilesAreAppliedAloneInNameOrder) {
  Touch("1.ts");
  Open();
  Check();
  Touch("3.ts");
  Touch("2.TS");
  Touch("2{}.ts");
  Check();
  Check();  // nothing new: no reload
  // All three new names sort after the held 1.ts, so one incremental call carries them in the
  // order shown.
  EXPECT_EQ(Calls(), (std::vector<TReloadCall>{{false, {"2.TS", "2{}.ts", "3.ts"}}}));
}

TEST_P(TransactionFilesWatchTest, AFileThatSortsBeforeAHeldOneReloadsEverything) {
  Touch("1.ts");
  Touch("3.ts");
  Open();
  Touch("2.ts");
  Touch("4.ts");
  Check();
  // 2.ts sorts before the held 3.ts, so the whole set is reloaded once, even though 4.ts alone
  // would have been incremental. Afterwards Held lists all four files.
  EXPECT_EQ(Calls(), (std::vector<TReloadCall>{{true, {}}}));
  EXPECT_EQ(FHolder->Held, (std::vector<std::string>{"1.ts", "2.ts", "3.ts", "4.ts"}));
}

TEST_P(TransactionFilesWatchTest, RemovedFileReloadsEverything) {
  Touch("1.ts");
  Touch("2.ts");
  Open();
  Check();
  Remove("1.ts");
  Touch("3.ts");
  Check();
  // The removal and the addition together cost one full reload, and the following check finds
  // nothing new.
  Check();
  EXPECT_EQ(Calls(), (std::vector<TReloadCall>{{true, {}}}));
}

TEST_P(TransactionFilesWatchTest, NamesCompareCaseSensitively) {
  Touch("a.ts");
  Open();
  // After the rename, the held name a.ts is gone, because A.ts counts as a different name. That
  // forces a full reload.
  std::filesystem::rename(FFolder.Path() / "a.ts", FFolder.Path() / "A.ts");
  Check();
  EXPECT_EQ(Calls(), (std::vector<TReloadCall>{{true, {}}}));
}

TEST_P(TransactionFilesWatchTest, FilesThatCameAndWentOrAreNoTransactionFilesDoNotCount) {
  Touch("1.ts");
  Open();
  Check();
  // A file that was created and removed before the check leaves no trace. A temporary name renamed
  // to 2.ts counts as the new 2.ts. The folder 3.ts and 4.txt are ignored.
  Touch("short-lived.ts");
  Remove("short-lived.ts");
  Touch("x.new-ABCDEF");
  std::filesystem::rename(FFolder.Path() / "x.new-ABCDEF", FFolder.Path() / "2.ts");
  std::filesystem::create_directory(FFolder.Path() / "3.ts");
  Touch("4.txt");
  Check();
  EXPECT_EQ(Calls(), (std::vector<TReloadCall>{{false, {"2.ts"}}}));
}

TEST_P(TransactionFilesWatchTest, AHeldFileRemovedAndWrittenAgainReloadsEverythingWhenReported) {
  Touch("1.ts");
  Open();
  Check();
  Remove("1.ts");
  Touch("1.ts");
  Check();
  // A listing cannot tell the new file from the old one; the kernel's reports can.
  const std::vector<TReloadCall> expected =
      GetParam() ? std::vector<TReloadCall>{{true, {}}} : std::vector<TReloadCall>{};
  EXPECT_EQ(Calls(), expected);
}

TEST_P(TransactionFilesWatchTest, AFailedReloadIsTriedAgainAtTheNextCheck) {
  Touch("1.ts");
  Open();
  Check();
  Touch("2.ts");
  // The first reload throws out of Check. The next Check repeats the same incremental reload
  // because nothing was applied, and the third Check finds nothing new.
  FHolder->Failures = 1;
  EXPECT_THROW(Check(), Exception);
  Check();
  Check();
  EXPECT_EQ(Calls(), (std::vector<TReloadCall>{{false, {"2.ts"}}, {false, {"2.ts"}}}));
}

TEST_P(TransactionFilesWatchTest, APendingFullReloadRunsAtTheNextCheck) {
  Touch("1.ts");
  Open();
  // Pending makes the next check reload fully although nothing changed. Reload clears Pending, so
  // the second check makes no call.
  FHolder->Pending = true;
  Check();
  Check();
  EXPECT_EQ(Calls(), (std::vector<TReloadCall>{{true, {}}}));
}

TEST_P(TransactionFilesWatchTest, AFolderThatCannotBeListedSkipsTheRefresh) {
  const std::string folder = FFolder / "data";
  std::filesystem::create_directory(folder);
  FFolder.WriteFile("data/1.ts", "x");
  Open(folder);
  Check();
  // While the folder is gone, Check neither throws nor reloads. Once the folder is back with 2.ts,
  // only 2.ts is applied.
  std::filesystem::rename(folder, FFolder / "away");
  EXPECT_NO_THROW(Check());
  EXPECT_TRUE(Calls().empty());
  std::filesystem::rename(FFolder / "away", folder);
  FFolder.WriteFile("data/2.ts", "x");
  Check();
  EXPECT_EQ(Calls(), (std::vector<TReloadCall>{{false, {"2.ts"}}}));
}

TEST_P(TransactionFilesWatchTest, AFolderRemovedAndMadeAgainReloadsEverythingAndIsStillFollowed) {
  const std::string folder = FFolder / "data";
  std::filesystem::create_directory(folder);
  FFolder.WriteFile("data/1.ts", "x");
  Open(folder);
  Check();
  // The folder is recreated without 1.ts, so a full reload follows. 3.ts, written after that,
  // still arrives incrementally, which shows the new folder is being followed.
  std::filesystem::remove_all(folder);
  FFolder.WriteFile("data/2.ts", "x");
  Check();
  FFolder.WriteFile("data/3.ts", "x");
  Check();
  EXPECT_EQ(Calls(), (std::vector<TReloadCall>{{true, {}}, {false, {"3.ts"}}}));
}

INSTANTIATE_TEST_SUITE_P(, TransactionFilesWatchTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& AInfo) {
                           // Gives each instance the suffix FolderEvents or Listing.
                           return AInfo.param ? "FolderEvents" : "Listing";
                         });

}  // namespace
}  // namespace nuvra
