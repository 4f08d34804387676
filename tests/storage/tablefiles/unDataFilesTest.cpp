// Data files of a table: their names, the listing of the data folder, their periods, the reading of a file
// name, which files a load period wants, and the load options' change notification.

#include <gtest/gtest.h>

#include "TableFilesFixture.h"
#include "unDataFiles.h"
#include "unTableLoadOptions.h"

namespace nuvra {
namespace {

// Gives the TDateTime of a calendar day. The tests pass 0 where a file has no first day.
TDateTime Day(int AYear, int AMonth, int ADay) { return EncodeDate(AYear, AMonth, ADay); }

// A first day of 0 gives the bare table name. Any other day is appended as eight digits, year,
// month and day, before ".dax".
TEST(DataFiles, FileNamesAreTheTableNameAndTheFirstDay) {
  TNuvraDataFiles files("/data/", "Clients");
  EXPECT_EQ(files.GenerateFileName(0), "/data/Clients.dax");
  EXPECT_EQ(files.GenerateFileName(Day(2024, 3, 1)), "/data/Clients20240301.dax");
}

// Only three of the eight names are listed. The others name another table ("ClientsOld",
// "Clients2023010", "Other"), carry an impossible month 13, or use another extension.
TEST(DataFiles, ListingKeepsTheBaseFileAndValidDatesSortedByFirstDay) {
  test::TTempFolder folder;
  for (const char* name : {"Clients20230101.dax", "Clients.dax", "ClientsOld.dax", "Clients20231301.dax",
                           "Clients2023010.dax", "Other.dax", "Clients20220615.dax", "Clients.txt"})
    folder.WriteFile(name, "x");
  TNuvraDataFiles files(folder.Path().string() + "/", "Clients");
  EXPECT_FALSE(files.IsAnyLoaded());
  ASSERT_EQ(files.Count(), 3);
  // Sorting by first day puts the base file, whose first day is 0, at index 0.
  EXPECT_EQ(files.Files(0).ServerFileName(), "Clients.dax");
  // Each file runs from its first day to the day before the next file's first day. The base file
  // ends 2022-06-14 because the next file starts 2022-06-15.
  EXPECT_EQ(files.Files(0).Period(), (TDatePeriod{0, Day(2022, 6, 14)}));
  EXPECT_EQ(files.Files(1).Period(), (TDatePeriod{Day(2022, 6, 15), Day(2022, 12, 31)}));
  // The last file has no successor, so its period ends with 0 (open-ended).
  EXPECT_EQ(files.Files(2).Period(), (TDatePeriod{Day(2023, 1, 1), 0}));
  EXPECT_EQ(files.Files(2).NameForINI(), "Clients20230101.dax");
  EXPECT_EQ(files.FindByServerFileName("Clients20220615.dax"), &files.Files(1));
  // The lookup compares exact names: "clients.dax" differs only in case and is not found.
  EXPECT_EQ(files.FindByServerFileName("clients.dax"), nullptr);
  // Marking any one file loaded is enough for IsAnyLoaded.
  files.Files(1).SetLoaded(true);
  EXPECT_TRUE(files.IsAnyLoaded());
}

TEST(DataFiles, WithoutAFolderThereAreNoFiles) {
  // An empty folder path lists no files at all.
  TNuvraDataFiles files("", "Clients");
  EXPECT_EQ(files.Count(), 0);
}

TEST(DataFiles, AddingInsideAnUpdateSortsAtTheLastEnd) {
  TNuvraDataFiles files("", "Clients");
  files.BeginUpdate();
  // Inside an update, Add only appends, so the 2024-05-01 file still sits at index 0 after the
  // base file is added.
  files.Add(Day(2024, 5, 1));
  files.Add(0);
  EXPECT_EQ(files.Files(0).From(), Day(2024, 5, 1));
  // The outermost EndUpdate sorts. The base file moves first, and its period ends 2024-04-30, one
  // day before the dated file.
  files.EndUpdate();
  EXPECT_EQ(files.Files(0).From(), 0);
  EXPECT_EQ(files.Files(0).Period(), (TDatePeriod{0, Day(2024, 4, 30)}));
}

TEST(DataFiles, InfoByServerFileName) {
  struct TCase {
    const char* Name;
    bool Result;
    const char* TableName;
    TDateTime From;
  };
  const TCase cases[] = {
      {"Clients.dax", true, "Clients", 0},
      {"Clients20240301.dax", true, "Clients", Day(2024, 3, 1)},
      {"Clients20241301.dax", false, "", 0},
      {"Log.dax", true, "Log", 0},
      {"20240301.dax", true, "20240301", 0},  // shorter than nine characters
      {"X20240301.dax", true, "X", Day(2024, 3, 1)},
      {"ClientsOld.dax", true, "ClientsOld", 0},
      {"Clients2024030A.dax", true, "Clients2024030A", 0},
  };
  for (const TCase& c : cases) {
    std::string tableName;
    // The -1 start lets a case see that a name without a date really sets the first day to 0
    // instead of leaving it untouched.
    TDateTime from = -1;
    EXPECT_EQ(GetInfoByServerFileName(c.Name, tableName, from), c.Result) << c.Name;
    // For a refused name only the result is checked; the outputs are not compared.
    if (!c.Result) continue;
    EXPECT_EQ(tableName, c.TableName) << c.Name;
    EXPECT_EQ(from, c.From) << c.Name;
  }
}

// The base file runs to 2024-01-09, Things20240110 covers only 2024-01-10, and Things20240111 is
// open-ended. Each flag string below holds one digit per file, in listed order.
TEST(DataFiles, LoadPeriodWantsEveryFileItTouchesIncludingOneDayFiles) {
  test::TTempFolder folder;
  test::TFolderDataBase dataBase(folder.Path().string(), "DB");
  for (const char* name : {"Things.dax", "Things20240110.dax", "Things20240111.dax"}) folder.WriteFile(name, "x");
  test::TAllKindsTable table(&dataBase);
  TNuvraDataFiles& files = table.Loader().DataFiles();
  ASSERT_EQ(files.Count(), 3);
  const auto wanted = [&] {
    std::string flags;
    for (int i = 0; i < files.Count(); ++i) flags += table.Loader().IsWanted(files.Files(i)) ? '1' : '0';
    return flags;
  };
  // With no period set, every listed file is wanted.
  EXPECT_EQ(wanted(), "111");
  table.Loader().LoadOptions().SetPeriod({Day(2024, 1, 10), Day(2024, 1, 10)});  // the one-day file only
  EXPECT_EQ(wanted(), "010");
  // 2024-01-09 to 2024-01-10 touches the last day of the base file and the whole one-day file, but
  // not the file starting 2024-01-11.
  table.Loader().LoadOptions().SetPeriod({Day(2024, 1, 9), Day(2024, 1, 10)});
  EXPECT_EQ(wanted(), "110");
  // An open end from 2024-02-01 overlaps only the last file, which starts 2024-01-11 and has no
  // end.
  table.Loader().LoadOptions().SetPeriod({Day(2024, 2, 1), 0});
  EXPECT_EQ(wanted(), "001");
  // Skipping the load overrides the period: no file is wanted.
  table.Loader().LoadOptions().SetSkipLoad(true);
  EXPECT_EQ(wanted(), "000");
}

// Setting a value equal to the current one notifies nothing. Update calls nest, and changes made
// inside them are reported once, only when the outermost EndUpdate runs.
TEST(TableLoadOptions, ChangesNotifyOutsideUpdatesAndOnceAtTheLastEnd) {
  TNuvraTableLoadOptions options;
  int changes = 0;
  options.SetOnChanged([&] { ++changes; });
  options.SetArchives(false);  // the same value: no change
  EXPECT_EQ(changes, 0);
  options.SetArchives(true);
  EXPECT_EQ(changes, 1);
  // Two levels deep: the two changes below are held back.
  options.BeginUpdate();
  options.BeginUpdate();
  options.SetSkipLoad(true);
  options.SetPeriod({1, 2});
  // Closing the inner level does not notify, since one level is still open.
  options.EndUpdate();
  EXPECT_EQ(changes, 1);
  options.EndUpdate();
  EXPECT_EQ(changes, 2);
  // An update that changes nothing reports nothing at its end.
  options.BeginUpdate();
  options.EndUpdate();
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace nuvra
