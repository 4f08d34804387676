// NuvraAccountTool as a real process over the registered tables: write, list, dump and append, and the
// messages and exit statuses of a malformed description, a missing folder and damaged table and transaction
// files.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ProcessRunner.h"
#include "TempFolder.h"

namespace nuvra::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

const char* const cDescription = R"({
  "dataBaseID": "ProcessTestDataBase001",
  "gen": {"WebApiKey": "secret-key", "UseCustomCurrencyString": true, "CustomCurrencyString": "EUR"},
  "generalValues": {"1007": "Recommended", "81": "Base prices"},
  "tables": [
    {"name": "Days", "records": [{"ID": "day1", "Date": "2024-05-01", "OverrideWeekDay": 7},
                                 {"ID": "day2", "Date": "2024-05-09"}]},
    {"name": "Clients", "records": [{"ID": "client1", "ACH": 0, "MR": ["mark1", "mark2"]}]}
  ]
})";

class TAccountToolProcessTest : public ::testing::Test {
 protected:
  // ASSERT in SetUp stops the test before its body runs when the build folder is unknown.
  void SetUp() override {
    const char* build = std::getenv("NUVRA_BUILD_DIR");
    ASSERT_NE(build, nullptr) << "NUVRA_BUILD_DIR is not set (ctest sets it)";
    FTool = std::string(build) + "/tools/NuvraAccountTool";
  }

  TProcessResult Tool(const std::vector<std::string>& AArguments) { return RunProcess(FTool, AArguments); }
  std::string Account() const { return FFolder / "account"; }
  // WriteFile returns the path of the written description, which the write command takes before
  // the account folder.
  TProcessResult WriteDescription(const std::string& AText) {
    return Tool({"write", FFolder.WriteFile("description.json", AText), Account()});
  }
  // The exit status is checked without stopping. A failed dump still reaches json::parse, which
  // throws on text that isn't JSON and so fails the test.
  json Dump(const std::string& ATable) {
    const TProcessResult result = Tool({"dump", Account(), ATable});
    EXPECT_EQ(result.ExitCode, 0) << result.Stderr;
    return json::parse(result.Stdout);
  }

  std::string FTool;
  TTempFolder FFolder;
};

TEST_F(TAccountToolProcessTest, WritesListsDumpsAndAppends) {
  const TProcessResult written = WriteDescription(cDescription);
  ASSERT_EQ(written.ExitCode, 0) << written.Stderr;
  const json description = json::parse(cDescription);
  // The whole Days dump is just its name and its records, with no further members.
  EXPECT_EQ(Dump("Days"), (json{{"name", "Days"}, {"records", description["tables"][0]["records"]}}));
  EXPECT_EQ(Dump("Clients")["records"], description["tables"][1]["records"]);
  EXPECT_EQ(Dump("Gen")["records"][0]["WebApiKey"], "secret-key");
  // General values come back as records of ID and Value, in the order 1007 then 81.
  EXPECT_EQ(Dump("GeneralValues")["records"],
            json::parse(R"([{"ID": "1007", "Value": "Recommended"}, {"ID": "81", "Value": "Base prices"}])"));

  const std::string transaction = FFolder.WriteFile("transaction.json", R"({"actions": [
      {"action": "Edit", "table": "Days", "record": {"ID": "day2", "OverrideWeekDay": 6}},
      {"action": "Delete", "table": "Days", "record": {"ID": "day1"}}]})");
  // append takes the account folder first and then the transaction file.
  const TProcessResult appended = Tool({"append", Account(), transaction});
  ASSERT_EQ(appended.ExitCode, 0) << appended.Stderr;
  ASSERT_TRUE(appended.Stdout.starts_with("Saved ")) << appended.Stdout;
  EXPECT_NE(appended.Stdout.find("{D}TOOL.ts"), std::string::npos) << appended.Stdout;
  // day1 is gone, and day2 carries the new OverrideWeekDay.
  EXPECT_EQ(Dump("Days")["records"], json::parse(R"([{"ID": "day2", "Date": "2024-05-09", "OverrideWeekDay": 6}])"));

  const TProcessResult listed = Tool({"list", Account()});
  ASSERT_EQ(listed.ExitCode, 0) << listed.Stderr;
  // After the append, Days.dax is still listed with 2 records although the dump shows one, because
  // the change lives in the transaction file.
  EXPECT_NE(listed.Stdout.find("  Days.dax  By columns v3  encrypted  2 records  begin..open  content "),
            std::string::npos)
      << listed.Stdout;
  EXPECT_NE(listed.Stdout.find("  Gen.dax  By columns v3  plain  1 record"), std::string::npos) << listed.Stdout;
  // substr(6, size - 7) drops "Saved " (6 characters) and the final newline, leaving the file
  // name. That name must be the first line under "Transaction files:".
  EXPECT_NE(listed.Stdout.find("Transaction files:\n  " + appended.Stdout.substr(6, appended.Stdout.size() - 7)),
            std::string::npos)
      << listed.Stdout;
}

TEST_F(TAccountToolProcessTest, MalformedDescriptionNamesThePlaceAndLeavesNoFolder) {
  const TProcessResult result = WriteDescription(R"({"tables": [{"name": "Days", "records": [
      {"Date": "2024-05-01"}, {"Date": "01.05.2024"}]}]})");
  // Exit status 1 marks refused input; a wrong command line gives 2 instead.
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Stderr, "NuvraAccountTool: tables[0].records[1].Date: not a date (yyyy-mm-dd) \"01.05.2024\"\n");
  EXPECT_FALSE(fs::exists(Account()));
  EXPECT_EQ(std::distance(fs::directory_iterator(FFolder.Path()), fs::directory_iterator()), 1);  // the description
}

TEST_F(TAccountToolProcessTest, InvalidJsonNamesTheFile) {
  const TProcessResult result = WriteDescription("{\"tables\": [");
  EXPECT_EQ(result.ExitCode, 1);
  // A parse error names the description file by its path.
  EXPECT_TRUE(result.Stderr.starts_with("NuvraAccountTool: " + (FFolder / "description.json") + ": not valid JSON: "))
      << result.Stderr;
  EXPECT_FALSE(fs::exists(Account()));
}

TEST_F(TAccountToolProcessTest, MissingFolderIsNamedByEveryCommand) {
  const std::string transaction = FFolder.WriteFile("transaction.json", R"({"actions": []})");
  // list, dump and append each refuse a missing folder with the same message, and none of them
  // creates it.
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"list", Account()}, {"dump", Account(), "Days"}, {"append", Account(), transaction}}) {
    const TProcessResult result = Tool(arguments);
    EXPECT_EQ(result.ExitCode, 1) << arguments[0];
    EXPECT_EQ(result.Stderr, "NuvraAccountTool: " + Account() + ": no such account folder\n") << arguments[0];
    EXPECT_FALSE(fs::exists(Account())) << arguments[0];
  }
}

TEST_F(TAccountToolProcessTest, DamagedTableFileIsNamed) {
  ASSERT_EQ(WriteDescription(cDescription).ExitCode, 0);
  const std::string days = Account() + "/Days.dax";
  // Cutting the last 5 bytes damages Days.dax. The dump then fails with nothing on stdout, list
  // fails but still shows the file as damaged, and Clients still dumps.
  fs::resize_file(days, fs::file_size(days) - 5);
  const TProcessResult dumped = Tool({"dump", Account(), "Days"});
  EXPECT_EQ(dumped.ExitCode, 1);
  EXPECT_TRUE(dumped.Stderr.starts_with("NuvraAccountTool: " + Account() + "/Days.dax: loading the table \"Days\": "))
      << dumped.Stderr;
  EXPECT_TRUE(dumped.Stdout.empty());
  const TProcessResult listed = Tool({"list", Account()});
  EXPECT_EQ(listed.ExitCode, 1);
  EXPECT_TRUE(listed.Stderr.starts_with(Account() + "/Days.dax: ")) << listed.Stderr;
  EXPECT_NE(listed.Stdout.find("  Days.dax  damaged: "), std::string::npos) << listed.Stdout;
  EXPECT_EQ(Dump("Clients")["records"].size(), 1u);
}

TEST_F(TAccountToolProcessTest, DamagedTransactionFileIsMarkedAndFailsTheListing) {
  ASSERT_EQ(WriteDescription(cDescription).ExitCode, 0);
  const std::string name = "20240101_000000001{D}TOOL.ts";
  FFolder.WriteFile("account/" + name, "not a transaction");
  const TProcessResult listed = Tool({"list", Account()});
  EXPECT_EQ(listed.ExitCode, 1);
  // 17 is the length of "not a transaction". The same reading error goes to stderr and into the
  // file's listing line.
  EXPECT_TRUE(listed.Stderr.starts_with(Account() + "/" + name + ": Error read " + name + " (17 bytes): "))
      << listed.Stderr;
  EXPECT_NE(listed.Stdout.find("  " + name + "  17 bytes  damaged: Error read " + name), std::string::npos)
      << listed.Stdout;
  // The table files are still listed despite the damaged transaction.
  EXPECT_NE(listed.Stdout.find("  Days.dax  By columns v3  encrypted  2 records"), std::string::npos) << listed.Stdout;
}

TEST_F(TAccountToolProcessTest, AFileStartBefore1900IsRefusedBeforeAnythingIsWritten) {
  const TProcessResult result =
      WriteDescription(R"({"tables": [{"name": "Days", "fileStarts": ["1899-12-31"], "records": []}]})");
  EXPECT_EQ(result.ExitCode, 1);
  // The date is refused while the description is checked, before the folder exists.
  EXPECT_EQ(result.Stderr,
            "NuvraAccountTool: tables[0].fileStarts[0]: a data file cannot start on 1899-12-31 "
            "(data files start on 1900-01-01 or later)\n");
  EXPECT_FALSE(fs::exists(Account()));
}

TEST_F(TAccountToolProcessTest, DamagedSettingsFileFailsTheOpeningInEnglish) {
  ASSERT_EQ(WriteDescription(cDescription).ExitCode, 0);
  FFolder.WriteFile("account/Gen.dax", "not a table file");
  // Even a dump of Days fails, because opening the account reads Gen among its three settings
  // tables; the reason is given in English.
  const TProcessResult dumped = Tool({"dump", Account(), "Days"});
  EXPECT_EQ(dumped.ExitCode, 1);
  EXPECT_EQ(dumped.Stderr, "NuvraAccountTool: " + Account() +
                               ": opening the account, which reads the tables \"Gen\", \"WebBooking\" and "
                               "\"GeneralValues\": Invalid file header\n");
}

TEST_F(TAccountToolProcessTest, WrongCommandLineShowsTheUsage) {
  // dump without a table name is a usage error, so the exit status is 2.
  const TProcessResult result = Tool({"dump", Account()});
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_NE(result.Stderr.find("usage:"), std::string::npos);
}

}  // namespace
}  // namespace nuvra::test
