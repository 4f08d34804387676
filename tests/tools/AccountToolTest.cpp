// The account tool's units in-process: describe -> write -> dump gives back the described records for every
// stored field kind, encrypted and plain, in one file and split by date; appended transactions show in the
// dump; faults in descriptions and transactions name their place and leave no folder behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "AccountDescription.h"
#include "AccountDump.h"
#include "AccountListing.h"
#include "AccountTransaction.h"
#include "AccountWriter.h"
#include "TempFolder.h"
#include "cuException.h"
#include "unApplicationSession.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTable.h"
#include "unNuvraTableClass.h"
#include "unNuvraTransaction.h"
#include "unTableRegistry.h"

namespace nuvra::test {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Each variable is passed by address to FRegistry.Add when a fixture is built, so every test's
// fresh registry is handed the same two variables.
TNuvraTable* GKindsVar = nullptr;
TNuvraTable* GSettingsVar = nullptr;

// A table with one field of every stored kind; its date field "Day" decides the data file of a record.
class TKindsTable : public TNuvraTable {
 public:
  // Passes the options the registry gives straight through to TNuvraTable. It then adds twenty
  // stored fields, one per kind, each with the same text as its char name and its name.
  TKindsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
              TNuvraTableOptions AOptions)
      : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
    using enum TNuvraFieldOption;
    AddStringField(this, "Text", "Text");
    AddMemoField(this, "Memo", "Memo");
    AddPhoneField(this, "Phone", "Phone");
    AddCommaSeparatedStringField(this, "Words", "Words");
    AddTableNameField(this, "TableName", "TableName");
    AddPricesField(this, "Prices", "Prices");
    AddFormulaField(this, "Formula", "Formula");
    AddRefField(this, "Ref", "Ref");
    AddRefsField(this, "Refs", "Refs");
    AddBooleanField(this, "Flag", "Flag");
    // foTransactionDifference makes an edit of Count keep its difference in the transaction file.
    // AppendedTransactionShowsInTheDump reads back "Count.Difference" as "10", while Price, which
    // lacks the option, is stored as its new value "1235".
    AddIntegerField(this, "Count", "Count", {foTransactionDifference});
    AddPercentField(this, "Percent", "Percent");
    AddColorField(this, "Color", "Color");
    AddEnumField(this, "Kind", "Kind");
    AddFloatField(this, "Ratio", "Ratio");
    AddCurrencyField(this, "Price", "Price");
    // The value of this field picks the data file of a record. With fileStarts 2024-02-01 and
    // 2024-06-01, the January records stay in Kinds.dax, and rec3 and rec4 go to
    // Kinds20240201.dax.
    AddDateField(this, "Day", "Day")->SetMacro("CREATEDATE");
    AddTimeField(this, "At", "At");
    // Only this time field keeps seconds. "23:59:59" round-trips here, while the fault case
    // SecondsNotKept refuses "07:45:10" for At.
    AddTimeField(this, "AtSeconds", "AtSeconds", {foTimeFieldUseSeconds});
    AddImageField(this, "Picture", "Picture");
  }
  // Returns the same name the fixture registers the class under with DefineTableClass.
  std::string ClassName() const override { return "TKindsTable"; }
};

// A registry of two tables: "Kinds" (TKindsTable) and "Settings", a single-record table.
class TAccountToolTest : public ::testing::Test {
 protected:
  // Registers Kinds under the char name "K", which transaction file names carry as "{K}". Settings
  // is registered as a single-record table of a plain defined class, so a description with two
  // Settings records is refused (TwoSettingsRecords).
  TAccountToolTest() {
    FRegistry.Add(&GKindsVar, DefineTableClass<TKindsTable>(FRegistry, "TKindsTable"), "K", "Kinds");
    FRegistry.Add(&GSettingsVar, FRegistry.DefineClass("TSettingsTable"), "S", "Settings",
                  {TNuvraTableOption::ntoSingleRecordTable});
  }

  // The account is the "account" subfolder of the temporary folder. The fixture never creates it,
  // so tests can check that a failed write leaves nothing behind.
  std::string Account() const { return FFolder / "account"; }
  // Parses the description, then writes it. An Exception from either step reaches the test
  // unchanged.
  void Write(const json& ADescription) { WriteAccount(ParseAccountDescription(ADescription), Account(), &FRegistry); }
  // Serializes the dump and parses that text back, giving a json that compares with json literals
  // by operator==. Only the "records" member is returned.
  json Records(const std::string& ATable = "Kinds") {
    return json::parse(DumpTable(Account(), ATable, &FRegistry).dump())["records"];
  }
  // Sorted because directory_iterator yields entries in no set order. '.' sorts before the digits,
  // so "Kinds.dax" comes before every dated file name.
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Account()))
      if (entry.path().extension() == ".dax") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Everything in the parent folder of the account.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FFolder.Path())) names.push_back(entry.path().filename().string());
    return names;
  }

  // Declared first, so it is constructed before the temporary folder and the registry and
  // destroyed after them.
  TApplicationSession FSession;
  TTempFolder FFolder;
  TNuvraTableDescriptors FRegistry;
};

// Records with a value of every kind, on four days of 2024.
json KindsRecords() {
  // rec1 fills every field, and the others test edges: text outside ASCII, Ratio 1e20, Count at
  // the 32-bit maximum 2147483647, four-decimal currency, and rec5 with no Day at all. rec1 and
  // rec2 share the day 2024-01-05.
  return json::parse(R"([
    {"ID": "rec1", "Text": "Anna Maria", "Memo": "line 1\r\nline 2", "Phone": "+7 900 123-45-67",
     "Words": ["one", "two words", "with \"quote\""], "TableName": "Orders", "Prices": "1000;2000",
     "Formula": "[Count]*2", "Ref": "rec2", "Refs": ["rec2", "rec3"], "Flag": true, "Count": -7,
     "Percent": 15, "Color": 16711680, "Kind": 3, "Ratio": 0.125, "Price": "1234.5678", "Day": "2024-01-05",
     "At": "07:45", "AtSeconds": "23:59:59", "Picture": "00FF10AB"},
    {"ID": "rec2", "Text": "Ёлка и ель", "Count": 0, "Price": "-0.01", "Day": "2024-01-05", "Ratio": 1e20},
    {"ID": "rec3", "Refs": ["rec1"], "Day": "2024-02-10", "Count": 2147483647, "Price": "99999999.9999"},
    {"ID": "rec4", "Day": "2024-03-01", "Words": ["single"]},
    {"ID": "rec5", "Text": "no day"}
  ])");
}

// One way of splitting Kinds into data files, with the file names it must give, listed in the
// sorted order DataFiles returns.
struct TRoundTripCase {
  const char* Name;
  json Table;  // the table entry without records
  std::vector<std::string> Files;
  // Lets GoogleTest print only the case name for a parameter, not the bytes of the whole struct.
  friend void PrintTo(const TRoundTripCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

// Parameterized by the encrypt flag and a split case, so Combine yields ten tests: each split both
// encrypted and plain.
class TRoundTripTest : public TAccountToolTest,
                       public ::testing::WithParamInterface<std::tuple<bool, TRoundTripCase>> {};

TEST_P(TRoundTripTest, DumpGivesBackTheDescribedRecords) {
  // encrypt is the flag and split is the TRoundTripCase.
  const auto& [encrypt, split] = GetParam();
  json table = split.Table;
  table["name"] = "Kinds";
  table["records"] = KindsRecords();
  json description{{"encrypt", encrypt}, {"tables", json::array({table})}};
  // Only encrypted files carry an identifier; a plain description with one is refused
  // (PlainWithIdentifier).
  if (encrypt) description["dataBaseID"] = "RoundTripDataBase00001";
  Write(description);
  // The dump must equal the input exactly, so every kind round-trips without loss, including the
  // 1e20 float and the four decimals of Price.
  EXPECT_EQ(Records(), KindsRecords());
  EXPECT_EQ(DataFiles(), split.Files);
  std::string firstBytes;
  {
    // front() is "Kinds.dax" in every case, the file name without a date.
    std::ifstream in(Account() + "/" + split.Files.front(), std::ios::binary);
    firstBytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // After the version number: the key text, the database identifier for encrypted files, empty for plain ones.
  EXPECT_EQ(firstBytes.find("RoundTripDataBase00001") == 8 + 1, encrypt);
  // The identifier sits at offset 9 in encrypted files, where byte 8 is not zero. In plain files
  // byte 8 is zero, and the find above yields npos.
  EXPECT_EQ(firstBytes[8] == '\0', !encrypt);
}

// With maxRecordsPerFile 1, rec1 and rec2 share 2024-01-05 and stay in one file, so the five
// records give three files. fileStarts creates Kinds20240601.dax even though no record falls on or
// after that day.
const TRoundTripCase cRoundTripCases[] = {
    {"OneFile", json::object(), {"Kinds.dax"}},
    {"TwoRecordsPerFile", {{"maxRecordsPerFile", 2}}, {"Kinds.dax", "Kinds20240210.dax"}},
    {"OneRecordPerFileKeepsADayTogether",
     {{"maxRecordsPerFile", 1}},
     {"Kinds.dax", "Kinds20240210.dax", "Kinds20240301.dax"}},
    {"GivenFileStarts",
     {{"fileStarts", {"2024-02-01", "2024-06-01"}}},
     {"Kinds.dax", "Kinds20240201.dax", "Kinds20240601.dax"}},
    {"FileStartOnTheFirstAllowedDay", {{"fileStarts", {"1900-01-01"}}}, {"Kinds.dax", "Kinds19000101.dax"}},
};

// Names each instance by the flag and the case name, e.g. EncryptedGivenFileStarts. Both parts are
// letters only, as GoogleTest names need.
INSTANTIATE_TEST_SUITE_P(Splits, TRoundTripTest,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(cRoundTripCases)),
                         [](const auto& AInfo) {
                           return std::string(std::get<0>(AInfo.param) ? "Encrypted" : "Plain") +
                                  std::get<1>(AInfo.param).Name;
                         });

// A Kinds entry without "records" dumps as an empty array. Settings, given one empty record, dumps
// one record.
TEST_F(TAccountToolTest, SingleRecordTableAndEmptyTablesRoundTrip) {
  Write(json::parse(R"({"tables": [{"name": "Settings", "records": [{}]}, {"name": "Kinds"}]})"));
  EXPECT_EQ(Records("Kinds"), json::array());
  EXPECT_EQ(Records("Settings").size(), 1u);
}

TEST_F(TAccountToolTest, AppendedTransactionShowsInTheDump) {
  Write({{"tables", {{{"name", "Kinds"}, {"records", KindsRecords()}}}}});
  // Adds rec9, edits rec1 and deletes rec4 in one transaction; the returned name is that of the
  // file saved in the account folder.
  const std::string name = AppendTransaction(Account(), json::parse(R"({"actions": [
      {"action": "Add", "table": "Kinds", "record": {"ID": "rec9", "Text": "new", "Price": "10"}},
      {"action": "Edit", "table": "Kinds",
       "record": {"ID": "rec1", "Count.Difference": 10, "Price.Difference": "0.4322", "Flag": false, "Text": null}},
      {"action": "Delete", "table": "Kinds", "record": {"ID": "rec4"}}
  ]})"),
                                             &FRegistry);
  // "K" is the char name Kinds is registered under.
  EXPECT_TRUE(name.ends_with("{K}.ts")) << name;
  // The file holds what the worker writes: the difference form for the integer field that asks for it, the
  // new value for the other one.
  TNuvraTransaction saved;
  saved.LoadFromFile(Account() + "/" + name);
  const TKnot* edit = saved.Data().FindKnot("Kinds.Edit");
  ASSERT_NE(edit, nullptr);
  // Count.Difference stays "10" because Count has foTransactionDifference. Price's difference is
  // applied instead: 1234.5678 + 0.4322 = 1235.0000, written as "1235".
  EXPECT_EQ(edit->ReadStr("Count.Difference"), "10");
  EXPECT_EQ(edit->ReadStr("Price"), "1235");
  json expected = KindsRecords();
  // -7 + 10 = 3.
  expected[0]["Count"] = 3;
  expected[0]["Price"] = "1235";
  // Flag set to false and Text set to null both drop out of the dump.
  expected[0].erase("Flag");
  expected[0].erase("Text");
  // Index 3 is rec4, the deleted record.
  expected.erase(3);
  // The added record follows the existing ones in the dump.
  expected.push_back({{"ID", "rec9"}, {"Text", "new"}, {"Price", "10"}});
  EXPECT_EQ(Records(), expected);
}

// The Add in action 0 is valid, yet the failing Edit in action 1 fails the whole transaction. The
// message names actions[1], and the records stay unchanged.
TEST_F(TAccountToolTest, AFailingActionWritesNoTransactionFile) {
  Write({{"tables", {{{"name", "Kinds"}, {"records", KindsRecords()}}}}});
  const json transaction = json::parse(R"({"actions": [
      {"action": "Add", "table": "Kinds", "record": {"ID": "rec9"}},
      {"action": "Edit", "table": "Kinds", "record": {"ID": "rec1", "Price": "12,x"}}]})");
  try {
    AppendTransaction(Account(), transaction, &FRegistry);
    // FAIL() records a fatal failure and returns, so the test fails if AppendTransaction throws
    // nothing.
    FAIL() << "no error";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "actions[1].record.Price: not a currency value \"12,x\"");
  }
  EXPECT_EQ(Records(), KindsRecords());
}

// Json is the input, and Message is the exact what() text expected.
struct TFaultCase {
  const char* Name;
  const char* Json;
  const char* Message;
  friend void PrintTo(const TFaultCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }
};

class TTransactionFaultTest : public TAccountToolTest, public ::testing::WithParamInterface<TFaultCase> {};

// Runs over an account already holding KindsRecords, so AddOfExisting clashes with rec1 and
// EditOfMissing finds no "gone".
TEST_P(TTransactionFaultTest, NamesThePlace) {
  Write({{"tables", {{{"name", "Kinds"}, {"records", KindsRecords()}}}}});
  try {
    AppendTransaction(Account(), json::parse(GetParam().Json), &FRegistry);
    FAIL() << "no error";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), GetParam().Message);
  }
}

// A difference is accepted for the currency field Price in AppendedTransactionShowsInTheDump,
// while DifferenceOfText refuses one on the String field Text.
const TFaultCase cTransactionFaults[] = {
    {"NoActions", R"({})", "actions: not an array of actions"},
    {"UnknownKey", R"({"actions": [], "comment": "x"})", "comment: unknown key"},
    {"UnknownActionKey", R"({"actions": [{"action": "Add", "table": "Kinds", "fields": {}}]})",
     "actions[0].fields: unknown key"},
    {"UnknownAction", R"({"actions": [{"action": "Move", "table": "Kinds", "record": {"ID": "rec1"}}]})",
     "actions[0].action: not \"Add\", \"Edit\" or \"Delete\": \"Move\""},
    {"UnknownTable", R"({"actions": [{"action": "Add", "table": "Nope", "record": {}}]})",
     "actions[0].table: no table \"Nope\" is registered"},
    {"AddOfExisting", R"({"actions": [{"action": "Add", "table": "Kinds", "record": {"ID": "rec1"}}]})",
     "actions[0].record.ID: the table already holds the record \"rec1\""},
    {"EditOfMissing", R"({"actions": [{"action": "Edit", "table": "Kinds", "record": {"ID": "gone"}}]})",
     "actions[0].record.ID: the table holds no record \"gone\""},
    {"DifferenceOfText",
     R"({"actions": [{"action": "Edit", "table": "Kinds", "record": {"ID": "rec1", "Text.Difference": 1}}]})",
     "actions[0].record.Text.Difference: a difference needs an integer, float or currency field, not String"},
    {"UnknownField", R"({"actions": [{"action": "Edit", "table": "Kinds", "record": {"ID": "rec1", "Nope": 1}}]})",
     "actions[0].record.Nope: the table \"Kinds\" has no stored field \"Nope\""},
};

INSTANTIATE_TEST_SUITE_P(Faults, TTransactionFaultTest, ::testing::ValuesIn(cTransactionFaults),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

class TDescriptionFaultTest : public TAccountToolTest, public ::testing::WithParamInterface<TFaultCase> {};

// An empty FolderEntries shows that no "account" folder, not even a partial one, is left in the
// temporary folder.
TEST_P(TDescriptionFaultTest, NamesThePlaceAndLeavesNoFolder) {
  try {
    Write(json::parse(GetParam().Json));
    FAIL() << "no error";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), GetParam().Message);
  }
  EXPECT_EQ(FolderEntries(), std::vector<std::string>());
}

// IntegerOutOfRange uses 2147483648, one above the maximum rec3 stores. CurrencyAsNumber shows
// currency must be JSON text. LongValueIsCut quotes only the first 59 characters of the value,
// followed by "...". SplitBefore1900 fails on 1899-06-01, the start its second record would need,
// and names maxRecordsPerFile because the split chose that day. BothSplits refuses even an empty
// fileStarts next to maxRecordsPerFile.
const TFaultCase cDescriptionFaults[] = {
    {"NotAnObject", R"([])", "the description is not a JSON object"},
    {"UnknownKey", R"({"tabels": []})", "tabels: unknown key"},
    {"EncryptNotBoolean", R"({"encrypt": "no"})", "encrypt: not true or false \"no\""},
    {"PlainWithIdentifier", R"({"encrypt": false, "dataBaseID": "abc"})",
     "dataBaseID: plain table files carry no database identifier (it is their key)"},
    {"TableWithoutName", R"({"tables": [{"records": []}]})", "tables[0]: \"name\" is missing"},
    {"UnknownTable", R"({"tables": [{"name": "Nope"}]})", "tables[0].name: no table \"Nope\" is registered"},
    {"TableTwice", R"({"tables": [{"name": "Kinds"}, {"name": "Kinds"}]})",
     "tables[1]: the table \"Kinds\" is described twice"},
    {"RecordNotObject", R"({"tables": [{"name": "Kinds", "records": [{}, 5]}]})",
     "tables[0].records[1]: not an object of field values"},
    {"EmptyID", R"({"tables": [{"name": "Kinds", "records": [{"ID": ""}]}]})",
     "tables[0].records[0].ID: not a non-empty text \"\""},
    {"DuplicateID", R"({"tables": [{"name": "Kinds", "records": [{"ID": "a"}, {"ID": "a"}]}]})",
     "tables[0].records[1].ID: the identifier \"a\" is used twice"},
    {"UnknownField", R"({"tables": [{"name": "Kinds", "records": [{"Nope": 1}]}]})",
     "tables[0].records[0].Nope: the table \"Kinds\" has no stored field of that name"},
    {"BadCurrency", R"({"tables": [{"name": "Kinds", "records": [{}, {"Price": "12,x"}]}]})",
     "tables[0].records[1].Price: not a currency value \"12,x\""},
    {"CurrencyAsNumber", R"({"tables": [{"name": "Kinds", "records": [{"Price": 12}]}]})",
     "tables[0].records[0].Price: not a currency value 12"},
    {"BadDate", R"({"tables": [{"name": "Kinds", "records": [{"Day": "2024-02-30"}]}]})",
     "tables[0].records[0].Day: not a date (yyyy-mm-dd) \"2024-02-30\""},
    {"SecondsNotKept", R"({"tables": [{"name": "Kinds", "records": [{"At": "07:45:10"}]}]})",
     "tables[0].records[0].At: not a time (hh:nn) \"07:45:10\""},
    {"IntegerOutOfRange", R"({"tables": [{"name": "Kinds", "records": [{"Count": 2147483648}]}]})",
     "tables[0].records[0].Count: not a 32-bit whole number 2147483648"},
    {"FloatAsText", R"({"tables": [{"name": "Kinds", "records": [{"Ratio": "1.5"}]}]})",
     "tables[0].records[0].Ratio: not a number \"1.5\""},
    {"BooleanAsNumber", R"({"tables": [{"name": "Kinds", "records": [{"Flag": 1}]}]})",
     "tables[0].records[0].Flag: not true or false 1"},
    {"RefsAsText", R"({"tables": [{"name": "Kinds", "records": [{"Refs": "a,b"}]}]})",
     "tables[0].records[0].Refs: not an array of texts \"a,b\""},
    {"LongValueIsCut",
     R"({"tables": [{"name": "Kinds", "records": [)"
     R"({"Day": "2024-01-01 and then a very long text that goes on and on and on and on"}]}]})",
     "tables[0].records[0].Day: not a date (yyyy-mm-dd) "
     "\"2024-01-01 and then a very long text that goes on and on an..."},
    {"BadHex", R"({"tables": [{"name": "Kinds", "records": [{"Picture": "0G"}]}]})",
     "tables[0].records[0].Picture: not hex text \"0G\""},
    {"TwoSettingsRecords", R"({"tables": [{"name": "Settings", "records": [{}, {}]}]})",
     "tables[0].records: the table \"Settings\" holds one record"},
    {"BadFileStart", R"({"tables": [{"name": "Kinds", "fileStarts": ["2024-13-01"]}]})",
     "tables[0].fileStarts[0]: not a date (yyyy-mm-dd) \"2024-13-01\""},
    {"FileStartBefore1900", R"({"tables": [{"name": "Kinds", "fileStarts": ["2024-01-01", "1899-12-31"]}]})",
     "tables[0].fileStarts[1]: a data file cannot start on 1899-12-31 (data files start on 1900-01-01 or later)"},
    {"SplitBefore1900",
     R"({"tables": [{"name": "Settings"}, {"name": "Kinds", "maxRecordsPerFile": 1, "records": [)"
     R"({"Day": "1899-05-01"}, {"Day": "1899-06-01"}]}]})",
     "tables[1].maxRecordsPerFile: a data file cannot start on 1899-06-01 (data files start on 1900-01-01 or later)"},
    {"BothSplits", R"({"tables": [{"name": "Kinds", "fileStarts": [], "maxRecordsPerFile": 3}]})",
     "tables[0]: give either \"maxRecordsPerFile\" or \"fileStarts\", not both"},
    {"GeneralValueNotText", R"({"generalValues": {"1007": 5}})", "generalValues.1007: not a text 5"},
};

INSTANTIATE_TEST_SUITE_P(Faults, TDescriptionFaultTest, ::testing::ValuesIn(cDescriptionFaults),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// Every transaction file is read as the worker reads it: an unreadable one and one of another database are
// marked with the reading error and counted, the others are listed as they are.
TEST_F(TAccountToolTest, ListingMarksDamagedTransactionFiles) {
  // The account gets the identifier "ListingDataBase000001", which the foreign transaction below
  // does not share.
  Write({{"dataBaseID", "ListingDataBase000001"}, {"tables", {{{"name", "Kinds"}, {"records", KindsRecords()}}}}});
  const std::string good = AppendTransaction(Account(), json::parse(R"({"actions": [
      {"action": "Edit", "table": "Kinds", "record": {"ID": "rec1", "Count": 3}}]})"),
                                             &FRegistry);
  // A name in the pattern of tool-written files, holding text that is no transaction.
  const std::string unreadable = "20240101_000000001{K}TOOL.ts";
  FFolder.WriteFile("account/" + unreadable, "not a transaction");
  // Built with another database identifier and saved with the char name K, so it reads as a Kinds
  // transaction of a different account.
  const auto other = TNuvraTransaction::CreateNew("OtherDataBase0000001", "Test", "1.0");
  other->WriteActionEdit("Kinds", "rec1")->WriteStr("Count", "4");
  other->AddTableCharNameUsed("K");
  const std::string foreign = other->SaveToFolder(Account() + "/", "TEST");

  std::ostringstream out, errors;
  // ListAccount returns 2, the number of damaged transaction files; the good file isn't counted.
  EXPECT_EQ(ListAccount(Account(), out, errors), 2);
  const std::string listing = out.str();
  for (const std::string& name : {unreadable, foreign}) {
    // Each file's line is found by its name between two-space separators.
    const std::size_t line = listing.find("  " + name + "  ");
    ASSERT_NE(line, std::string::npos) << listing;
    // If the line has no '\n', find gives npos and substr takes the rest of the listing.
    const std::string text = listing.substr(line, listing.find('\n', line) - line);
    EXPECT_NE(text.find(" bytes  damaged: "), std::string::npos) << text;
    // Searching from 2 + name.size() skips the name at the start of the line, so a second copy has
    // to come from the error text.
    EXPECT_NE(text.find(name, 2 + name.size()), std::string::npos) << text;  // the reading error names the file
    EXPECT_NE(errors.str().find(Account() + "/" + name + ": "), std::string::npos) << errors.str();
  }
  // The foreign file's database identifier appears in the listing.
  EXPECT_NE(listing.find("OtherDataBase0000001"), std::string::npos) << listing;
  const std::size_t goodLine = listing.find("  " + good + "  ");
  ASSERT_NE(goodLine, std::string::npos) << listing;
  EXPECT_EQ(listing.substr(goodLine, listing.find('\n', goodLine) - goodLine).find("damaged"), std::string::npos)
      << listing;
}

// A folder holding keep.txt is refused, and the temporary folder still holds exactly the account
// folder.
TEST_F(TAccountToolTest, RefusesAFolderThatHoldsFiles) {
  fs::create_directories(Account());
  FFolder.WriteFile("account/keep.txt", "x");
  EXPECT_THROW(Write(json::object()), Exception);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"account"});
}

// An existing empty folder is accepted, unlike one that holds files.
TEST_F(TAccountToolTest, WritesIntoAnEmptyFolder) {
  fs::create_directories(Account());
  Write({{"tables", {{{"name", "Kinds"}, {"records", KindsRecords()}}}}});
  EXPECT_EQ(Records(), KindsRecords());
}

// Dumping a missing account throws with the folder's path and creates nothing.
TEST_F(TAccountToolTest, DumpOfAMissingFolderNamesIt) {
  try {
    DumpTable(Account(), "Kinds", &FRegistry);
    FAIL() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(E.what(), Account() + ": no such account folder");
  }
  EXPECT_EQ(FolderEntries(), std::vector<std::string>());
}

}  // namespace
}  // namespace nuvra::test
