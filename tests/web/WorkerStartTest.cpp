// The worker program run as a real process, as the front end runs it: a copy of the built program in a
// temporary folder with its own settings file and account folders next to it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "AccountSettingsFiles.h"
#include "CaseText.h"
#include "ProcessRunner.h"
#include "TempFolder.h"
#include "cuException.h"

namespace nuvra {
namespace {

namespace fs = std::filesystem;
using test::RunProcess;
using test::SplitLines;
using test::TProcessResult;

// Expected answer whenever the "db" value is absent or unusable. The cases show that a "DB=" key
// does not count, that "lang=en" does not yet switch this text to English, and that a later
// "db=undefined" is not ignored in favour of an earlier good value.
const std::string cNoDataBaseIDRu =
    "Не задан идентификатор базы данных. Возможно, время сессии истекло либо в вашем браузере отключено "
    "использование файлов cookie. В последнем случае включите использование cookie и попробуйте еще раз.";
// Folder-not-found answer for a well-formed identifier. The Russian text is the default: "lang=en"
// or "lang=EN" gives the English one below, and an unknown language such as "de" falls back to
// Russian.
const std::string cNoFolderRu = "Не найден каталог для указанного идентификатора базы данных";
const std::string cNoFolderEn = "The directory for the specified database ID could not be found";
// Also given when no "command" argument is passed at all, once the account folder has been found.
const std::string cUnknownCommandRu = "Команда в запросе не задана или задана некорректно";
const std::string cUnknownCommandEn = "The command in the request is not specified or is not set correctly";

// One log entry: a 10-character date, ';', a 12-character time with milliseconds, ';', then the
// level letter I, W or E. The prefix before the level letter is 24 characters long, which is why
// the texts are cut there.
const std::regex cEntryLine(R"(\d{4}\.\d{2}\.\d{2};\d{2}:\d{2}:\d{2}\.\d{3};[IWE];.*)");

class WorkerStartTest : public ::testing::Test {
 protected:
  // Puts the program in its own "web" folder so that its settings file and relative paths are
  // looked up there. "cwd" becomes the working folder and "tmp" its temporary folder, so neither
  // of these is mistaken for the program's own.
  void SetUp() override {
    const char* build = std::getenv("NUVRA_BUILD_DIR");
    // NUVRA_BUILD_DIR must point at the build tree that holds app/NuvraApartmentsPublic. A failed
    // assertion here stops the test before any run.
    ASSERT_NE(build, nullptr) << "NUVRA_BUILD_DIR is not set (ctest sets it)";
    FProgram = FTemp / "web/NuvraApartmentsPublic";
    fs::create_directories(FTemp / "web");
    fs::create_directories(FTemp / "cwd");
    fs::create_directories(FTemp / "tmp");
    std::error_code linkError;
    // A hard link is tried first. When linking fails, for instance across file systems, the
    // program is copied instead, so either way FProgram is a real file in the temporary folder.
    fs::create_hard_link(std::string(build) + "/app/NuvraApartmentsPublic", FProgram, linkError);
    if (linkError) fs::copy_file(std::string(build) + "/app/NuvraApartmentsPublic", FProgram);
  }

  // The settings file takes the program's name with ".ini" beside it and uses CRLF line ends.
  // Tests call this again between runs to change the settings.
  void WriteSettings(const std::string& ALines) {
    FTemp.WriteFile("web/NuvraApartmentsPublic.ini", "[Settings]\r\n" + ALines);
  }
  // An account is only a folder: an empty one is enough to pass the folder check and reach command
  // handling.
  void CreateAccount(const std::string& AFolder) { fs::create_directories(FTemp / AFolder); }

  // An account whose settings tables hold the API key and general value "1007".
  void CreateAccountWithSettings(const std::string& AFolder, const std::string& AWebApiKey,
                                 const std::string& AModules) {
    CreateAccount(AFolder);
    // Key first, then the general value logged as EnabledModules. The custom currency text is
    // switched off and left empty.
    test::WriteAccountSettingsFiles(FTemp / AFolder, {AWebApiKey, AModules, false, ""});
  }

  // Runs the worker from another folder than its own, so that relative settings must follow the program.
  TProcessResult Run(const std::vector<std::string>& AArguments) {
    // TMPDIR sets the TempPath that the log reports. The working folder is "cwd", not the
    // program's folder.
    TProcessResult result = RunProcess(FProgram, AArguments, {"TMPDIR=" + (FTemp / "tmp")}, FTemp / "cwd");
    EXPECT_FALSE(result.TimedOut);
    // Start errors and unknown commands still end with exit code 0, so every run here expects it.
    EXPECT_EQ(result.ExitCode, 0);
    return result;
  }
  std::vector<std::string> Answer(const std::vector<std::string>& AArguments) {
    return SplitLines(Run(AArguments).Stdout);
  }

  // Every file below AFolder (relative to the temporary folder), as paths relative to AFolder.
  std::vector<std::string> FilesBelow(const std::string& AFolder) {
    // An absent folder gives an empty list rather than an iterator error, which the log tests rely
    // on when logging is off.
    std::vector<std::string> files;
    if (!fs::exists(FTemp / AFolder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(FTemp / AFolder))
      if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), FTemp / AFolder).string());
    return files;
  }

  // The single log file below AFolder: its relative name and its lines after the byte-order mark.
  std::vector<std::string> ReadOnlyLog(const std::string& AFolder, std::string* AName = nullptr) {
    // The single-file check fails the test but still returns an empty list, so callers get no
    // lines instead of reading a wrong file.
    const auto files = FilesBelow(AFolder);
    EXPECT_EQ(files.size(), 1u);
    if (files.size() != 1) return {};
    if (AName != nullptr) *AName = files[0];
    const std::string text = test::ReadWholeFile(FTemp / (AFolder + "/" + files[0]));
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF"));
    // Drops the three BOM bytes before splitting into lines.
    return SplitLines(text.substr(3));
  }

  test::TTempFolder FTemp;
  std::string FProgram;
};

// Texts of an entry line (after "date;time;L;"), keeping the level letter in front: "I;text".
std::vector<std::string> LevelsAndTexts(const std::vector<std::string>& ALines) {
  std::vector<std::string> texts;
  for (const auto& line : ALines)
    if (std::regex_match(line, cEntryLine)) texts.push_back(line.substr(24));
  return texts;
}

bool Contains(const std::vector<std::string>& AItems, const std::string& AItem) {
  return std::find(AItems.begin(), AItems.end(), AItem) != AItems.end();
}

// PrintTo lets GoogleTest show a failing case by its quoted arguments.
struct TStartErrorCase {
  std::vector<std::string> Arguments;
  std::string Answer;
  friend void PrintTo(const TStartErrorCase& ACase, std::ostream* AOut) {
    test::PrintQuotedList(ACase.Arguments, *AOut);
  }
};

class WorkerStartErrorTest : public WorkerStartTest, public ::testing::WithParamInterface<TStartErrorCase> {};

// Start errors are the whole answer: one line, the process ending normally.
TEST_P(WorkerStartErrorTest, AnswersWithTheStartError) {
  // Logging is off and folder "abc" exists, so any error must come from the arguments alone. The
  // answer must be exactly one line.
  WriteSettings("Log=0\r\n");
  CreateAccount("web/abc");
  EXPECT_EQ(Answer(GetParam().Arguments), std::vector<std::string>{GetParam().Answer});
}

// The identifier rules the cases show: letters, digits and hyphens in any case pass ("My-Db-01"
// reaches the folder check). An underscore, a space, "{BR}", Cyrillic letters or "../" are
// rejected before any folder is looked for.
INSTANTIATE_TEST_SUITE_P(Cases, WorkerStartErrorTest,
                         ::testing::Values(TStartErrorCase{{}, cNoDataBaseIDRu},
                                           // "lang=" takes effect only after the account is checked.
                                           TStartErrorCase{{"lang=en", "command=GetOrders"}, cNoDataBaseIDRu},
                                           // Keys are case-sensitive.
                                           TStartErrorCase{{"DB=abc", "command=GetOrders"}, cNoDataBaseIDRu},
                                           TStartErrorCase{{"db=null"}, cNoDataBaseIDRu},
                                           TStartErrorCase{{"db=abc", "db=undefined"}, cNoDataBaseIDRu},
                                           TStartErrorCase{{"db=my_db"}, "Invalid database identifier"},
                                           TStartErrorCase{{"db=a b"}, "Invalid database identifier"},
                                           TStartErrorCase{{"db=ab{BR}c"}, "Invalid database identifier"},
                                           TStartErrorCase{{"db=абв"}, "Invalid database identifier"},
                                           TStartErrorCase{{"db=../abc"}, "Invalid database identifier"},
                                           TStartErrorCase{{"db=My-Db-01"}, cNoFolderRu},
                                           TStartErrorCase{{"db=missing", "lang=en"}, cNoFolderEn},
                                           TStartErrorCase{{"db=missing", "lang=EN"}, cNoFolderEn},
                                           TStartErrorCase{{"db=missing", "lang=de"}, cNoFolderRu}));

struct TUnknownCommandCase {
  std::vector<std::string> Arguments;
  std::string Status;
  friend void PrintTo(const TUnknownCommandCase& ACase, std::ostream* AOut) {
    test::PrintQuotedList(ACase.Arguments, *AOut);
  }
};

class WorkerUnknownCommandTest : public WorkerStartTest, public ::testing::WithParamInterface<TUnknownCommandCase> {};

// Only the first line, the status, is checked; what follows it is not fixed here.
TEST_P(WorkerUnknownCommandTest, EmptyAccountFolderAnswersTheQuery) {
  WriteSettings("Log=0\r\n");
  CreateAccount("web/abc");
  const auto lines = Answer(GetParam().Arguments);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], GetParam().Status);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkerUnknownCommandTest,
                         ::testing::Values(TUnknownCommandCase{{"db=abc", "command=Nope"}, cUnknownCommandRu},
                                           TUnknownCommandCase{{"db=abc", "command=Nope", "lang=en"},
                                                               cUnknownCommandEn},
                                           TUnknownCommandCase{{"db=abc"}, cUnknownCommandRu}));

TEST_F(WorkerStartTest, DataBasePathIsRelativeToTheProgramOrAbsolute) {
  CreateAccount("data/accounts/abc");
  // Backslashes are accepted, and the path is resolved from the program's folder:
  // web/..\data\accounts reaches data/accounts even though the process runs in "cwd".
  WriteSettings("DataBasePath=..\\data\\accounts\r\n");
  EXPECT_EQ(Answer({"db=abc", "command=Nope"}).at(0), cUnknownCommandRu);
  WriteSettings("DataBasePath=" + (FTemp / "data/accounts") + "\r\n");
  EXPECT_EQ(Answer({"db=abc", "command=Nope"}).at(0), cUnknownCommandRu);
  // "accounts" resolves to web/accounts, which does not exist, so the whole answer is the
  // folder-not-found line.
  WriteSettings("DataBasePath=accounts\r\n");
  EXPECT_EQ(Answer({"db=abc", "command=Nope"}), std::vector<std::string>{cNoFolderRu});
}

TEST_F(WorkerStartTest, LogFileFollowsTheFolderRulesAndTheLineFormat) {
  // "logs\sub\..\web" collapses to logs/web below the program's folder. That is why the name read
  // from web/logs starts with "web/".
  WriteSettings("Log=1\r\nLogPath=logs\\sub\\..\\web\r\n");
  CreateAccount("web/abc");
  Answer({"db=abc", "command=Nope"});

  std::string name;
  const auto lines = ReadOnlyLog("web/logs", &name);
  // The log path is: an 8-digit date folder, the program name, the account, then a time-stamped
  // file named after the command.
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(web/\d{8}/NuvraApartmentsPublic/abc/\d{6}_\d{6}_Nope\.txt)")))
      << name;
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) EXPECT_TRUE(std::regex_match(line, cEntryLine)) << line;
  const auto texts = LevelsAndTexts(lines);
  EXPECT_EQ(texts.front(), "I;NuvraApartments 8.35");
  // TempPath and Path end with '/'. Path is the account folder, and EnabledModules is empty
  // because the account has no settings tables.
  const std::vector<std::string> expected{"I;ParamStr[1] db=abc",
                                          "I;ParamStr[2] command=Nope",
                                          "I;TempPath " + (FTemp / "tmp") + "/",
                                          "I;Path " + (FTemp / "web/abc") + "/",
                                          "I;EnabledModules ",
                                          "I;WorkMode SingleQuery",
                                          "I;Web.Execute.Begin",
                                          "I;Web.ExecuteQueryFromCommandLine.Begin",
                                          "I;Query.Execute.Begin",
                                          "I;Query.Execute.End",
                                          "I;Web.ExecuteQueryFromCommandLine.End",
                                          "I;Web.Execute.End"};
  for (const auto& entry : expected) EXPECT_TRUE(Contains(texts, entry)) << entry;
}

TEST_F(WorkerStartTest, LogNameCarriesTheSafeAccountAndCommandList) {
  WriteSettings("Log=1\r\nLogPath=logs\r\n");
  // The identifier is invalid, yet the log is still written. Its folder keeps only the safe
  // characters "my_db", and the command list loses '/', '"' and ':' to become "GetA,GetB".
  Answer({"db= my_db?", "commands=Get/A,\"Get:B\""});
  std::string name;
  const auto lines = ReadOnlyLog("web/logs", &name);
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{8}/NuvraApartmentsPublic/my_db/\d{6}_\d{6}_GetA,GetB\.txt)")))
      << name;
  EXPECT_TRUE(Contains(LevelsAndTexts(lines), "I;StartError Invalid database identifier"));
}

// Linux allows 255 bytes per name: a long account or command list is cut so that the log still opens.
TEST_F(WorkerStartTest, LongAccountAndCommandListStillGiveALog) {
  WriteSettings("Log=1\r\nLogPath=logs\r\n");
  const std::string account(300, 'a');
  const std::string commands = "commands=" + std::string(200, 'X') + "," + std::string(200, 'Y');
  // A 300-letter identifier is valid but has no folder. The answer stays the normal folder error
  // while every name part of the log path is kept within 255 bytes.
  EXPECT_EQ(Answer({"db=" + account, commands}), std::vector<std::string>{cNoFolderRu});
  std::string name;
  const auto texts = LevelsAndTexts(ReadOnlyLog("web/logs", &name));
  for (const auto& part : fs::path(name)) EXPECT_LE(part.string().size(), 255u) << part;
  // Only the file name is shortened; the logged argument keeps the full identifier.
  EXPECT_TRUE(Contains(texts, "I;ParamStr[1] db=" + account));
}

TEST_F(WorkerStartTest, StartErrorBeforeTheAccountIsKnownLogsBesideTheAccounts) {
  WriteSettings("Log=1\r\nLogPath=logs\r\n");
  Answer({});
  std::string name;
  const auto texts = LevelsAndTexts(ReadOnlyLog("web/logs", &name));
  // Without an account the log lands directly under the program's date folder, and the command
  // part of the name is empty.
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{8}/NuvraApartmentsPublic/\d{6}_\d{6}_\.txt)"))) << name;
  EXPECT_TRUE(Contains(texts, "I;StartError " + cNoDataBaseIDRu));
}

TEST_F(WorkerStartTest, DisabledLogCreatesNothing) {
  // Both an explicit "Log=0" and a missing Log key count as off. Runs with and without an account
  // must leave only the settings file and the program.
  for (const char* settings : {"Log=0\r\nLogPath=logs\r\n", "LogPath=logs\r\n"}) {
    WriteSettings(settings);
    CreateAccount("web/abc");
    Answer({"db=abc", "command=Nope"});
    Answer({});
    EXPECT_EQ(FilesBelow("web"), (std::vector<std::string>{"NuvraApartmentsPublic.ini", "NuvraApartmentsPublic"}))
        << settings;
  }
}

TEST_F(WorkerStartTest, SecretsNeverAppearInClearInTheLog) {
  WriteSettings("Log=1\r\nLogPath=logs\r\n");
  CreateAccount("web/abc");
  // Covers three masked forms: the "apikey" key, the "password" key and a command-prefixed
  // "userpsw" key.
  Answer({"db=abc", "command=Nope", "apikey=Key-7781", "password=Secret-4412", "GetOrders.userpsw=Psw-0093"});
  const auto lines = ReadOnlyLog("web/logs");
  std::string all;
  for (const auto& line : lines) all += line + "\n";
  for (const char* secret : {"Key-7781", "Secret-4412", "Psw-0093"})
    EXPECT_EQ(all.find(secret), std::string::npos) << secret;
  const auto texts = LevelsAndTexts(lines);
  // Masked arguments keep their key and position, and only the value becomes "***".
  EXPECT_TRUE(Contains(texts, "I;ParamStr[3] apikey=***"));
  EXPECT_TRUE(Contains(texts, "I;ParamStr[4] password=***"));
  EXPECT_TRUE(Contains(texts, "I;ParamStr[5] GetOrders.userpsw=***"));
}

struct TApiKeyCase {
  std::vector<std::string> Arguments;
  std::string Status;
  friend void PrintTo(const TApiKeyCase& ACase, std::ostream* AOut) { test::PrintQuotedList(ACase.Arguments, *AOut); }
};

class WorkerApiKeyTest : public WorkerStartTest, public ::testing::WithParamInterface<TApiKeyCase> {};

// The key of the account's "Gen" record guards every query; the key passed must match it exactly.
TEST_P(WorkerApiKeyTest, TheGenRecordsKeyIsChecked) {
  WriteSettings("Log=0\r\n");
  CreateAccountWithSettings("web/abc", "k1", "");
  std::vector<std::string> arguments{"db=abc", "command=Nope"};
  arguments.insert(arguments.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
  const auto lines = Answer(arguments);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], GetParam().Status);
}

// The key comparison is exact: a missing key, a different case or a trailing space all fail. Only
// the matching key lets the query reach command handling, where "lang" then applies.
INSTANTIATE_TEST_SUITE_P(Cases, WorkerApiKeyTest,
                         ::testing::Values(TApiKeyCase{{"apikey=wrong"}, "Invalid API-key"},
                                           TApiKeyCase{{}, "Invalid API-key"},
                                           TApiKeyCase{{"apikey=K1"}, "Invalid API-key"},
                                           TApiKeyCase{{"apikey=k1 "}, "Invalid API-key"},
                                           TApiKeyCase{{"apikey=k1"}, cUnknownCommandRu},
                                           TApiKeyCase{{"apikey=k1", "lang=en"}, cUnknownCommandEn}));

TEST_F(WorkerStartTest, GeneralValue1007IsLoggedAsTheEnabledModules) {
  WriteSettings("Log=1\r\nLogPath=logs\r\n");
  CreateAccountWithSettings("web/abc", "", "Recommended");
  EXPECT_EQ(Answer({"db=abc", "command=Nope"}).at(0), cUnknownCommandRu);
  const auto texts = LevelsAndTexts(ReadOnlyLog("web/logs"));
  EXPECT_TRUE(Contains(texts, "I;EnabledModules Recommended"));
}

// A "Gen" file that cannot be read stops start-up with the reader's own error text.
TEST_F(WorkerStartTest, ADamagedGenFileIsTheStartError) {
  WriteSettings("Log=0\r\n");
  CreateAccountWithSettings("web/abc", "k1", "");
  int damaged = 0;
  // Damages exactly one settings file, named either "Gen" with any extension or starting with
  // "Gen_", by truncating it to a few bytes.
  for (const auto& entry : fs::directory_iterator(FTemp / "web/abc"))
    if (entry.path().stem() == "Gen" || entry.path().filename().string().starts_with("Gen_")) {
      std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << "damaged";
      ++damaged;
    }
  ASSERT_EQ(damaged, 1);
  std::string error;
  try {
    // Opens the damaged account in-process with an application session present, to capture the
    // reader's error text that the worker must answer with verbatim.
    TApplicationSession session;
    TNuvraDataBase dataBase(FTemp / "web/abc");
  } catch (const Exception& E) {
    error = E.what();
  }
  ASSERT_FALSE(error.empty());
  EXPECT_EQ(Answer({"db=abc", "command=Nope", "apikey=k1"}), std::vector<std::string>{error});
}

struct TSessionCase {
  std::string Session;
  std::vector<std::string> Logged;  // the entries from "session " on, in order
  friend void PrintTo(const TSessionCase& ACase, std::ostream* AOut) { test::PrintQuoted(ACase.Session, *AOut); }
};

class WorkerSessionTest : public WorkerStartTest, public ::testing::WithParamInterface<TSessionCase> {};

TEST_P(WorkerSessionTest, SessionStringGivesTypeIdentifierAndLogin) {
  WriteSettings("Log=1\r\nLogPath=logs\r\n");
  CreateAccount("web/abc");
  Answer({"db=abc", "command=Nope", "session=" + GetParam().Session});
  const auto texts = LevelsAndTexts(ReadOnlyLog("web/logs"));
  // Finds the entry that echoes the session string, then compares the entries right after it with
  // the expected ones, in order.
  const auto first = std::find(texts.begin(), texts.end(), "I;session " + GetParam().Session);
  ASSERT_NE(first, texts.end());
  EXPECT_EQ(std::vector<std::string>(first + 1, first + 1 + GetParam().Logged.size()), GetParam().Logged);
}

// The session is account, type letter with identifier, then login, split at the first two hyphens
// after the account. The login may hold further hyphens, and Cyrillic is allowed. A mismatched or
// differently cased account logs "Invalid session" with empty fields. Too few parts leaves the
// fields empty without a warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkerSessionTest,
    ::testing::Values(
        TSessionCase{"abc-E5-x", {"I;BrowserUserType E", "I;BrowserUserID 5", "I;BrowserUserLogin x"}},
        TSessionCase{"abc-E3J8kQ-ivan.p",
                     {"I;BrowserUserType E", "I;BrowserUserID 3J8kQ", "I;BrowserUserLogin ivan.p"}},
        TSessionCase{"abc-Pid-log-in", {"I;BrowserUserType P", "I;BrowserUserID id", "I;BrowserUserLogin log-in"}},
        TSessionCase{"abc-Cк1-логин", {"I;BrowserUserType C", "I;BrowserUserID к1", "I;BrowserUserLogin логин"}},
        TSessionCase{"abd-E5-x",
                     {"W;Invalid session", "I;BrowserUserType ", "I;BrowserUserID ", "I;BrowserUserLogin "}},
        TSessionCase{"ABC-E5-x",
                     {"W;Invalid session", "I;BrowserUserType ", "I;BrowserUserID ", "I;BrowserUserLogin "}},
        TSessionCase{"abc-E5", {"I;BrowserUserType ", "I;BrowserUserID ", "I;BrowserUserLogin "}},
        TSessionCase{"abc-", {"I;BrowserUserType ", "I;BrowserUserID ", "I;BrowserUserLogin "}}));

}  // namespace
}  // namespace nuvra
