/*
 * Checks TCustomWebQuery::Execute, which answers with a status line, either OK or an error
 * message, followed by the result. The result is the Result knot as one line or the lines a
 * command added itself. Each test installs a query environment provider that returns the fixture's
 * fields, so changing a field changes what the next call sees; TearDown removes the providers. The
 * tests cover failures, parameters holding NUL, the caller version, the API key, user types,
 * inactive tables, dynamic values, the result cache and the log.
 */
#include "unCustomWebQuery.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "cuException.h"
#include "cuKnot.h"
#include "cuLocalization.h"
#include "cuLog.h"
#include "unQueryEnvironment.h"

namespace nuvra {
namespace {

using TLines = std::vector<std::string>;

// Commands that show how Execute builds the answer; "Cached" asks for a result-cache entry.
class TTestQuery : public TCustomWebQuery {
 public:
  using TCustomWebQuery::TCustomWebQuery;
  // Counts real runs of Cached across query objects, so a cached answer shows up as an unchanged
  // count. The cache test resets it before use.
  inline static int FCachedRuns = 0;

 protected:
  void ExecuteCommand(const std::string& ACommand, TKnot& AKnot, TLines& AResult) override {
    if (ACommand == "Client") {
      TKnot* client = AKnot.AddKnot("Client");
      client->WriteStr("ID", "7");
      client->WriteStr("Name", "A & B");
    } else if (ACommand == "Version") {
      AKnot.WriteInt("Version", CallerVersion());
    } else if (ACommand == "Lines") {
      AResult = {"one", "two"};
    } else if (ACommand == "Partial") {
      AResult.push_back("partial");
      // This message becomes the status line. Each line break, CRLF or lone LF, becomes one space
      // and trailing blanks are cut, giving "Broken in two lines  and more" with two spaces where
      // a break met a leading blank. The line pushed before the throw stays after the status line.
      throw Exception("Broken\r\nin two lines\n and more  \r\n");
    } else if (ACommand == "Cached") {
      AKnot.WriteInt("Run", ++FCachedRuns);
    } else if (ACommand == "Odd") {
      throw 42;  // not an exception class at all
    } else if (ACommand == "Ping") {
    } else {
      TCustomWebQuery::ExecuteCommand(ACommand, AKnot, AResult);
    }
  }
  void GetCommandCache(const std::string& ACommand, TCommandCache& ACache) override {
    // Only Cached gets a key. The cache file is named from the account, the command and this key,
    // giving acc-1_Cached_key1.nuvracache in the temp folder.
    if (ACommand == "Cached") ACache.FileName = "key1";
  }
};

TLines ExecuteQuery(const TLines& AParams) {
  TTestQuery query(AParams);
  TLines result;
  query.Execute(result);
  return result;
}

// Installs the worker's facts for one test and removes them afterwards.
class CustomWebQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localization().SetActiveLanguage(1049);
    FEnvironment.Account = "acc-1";
    // TempPath ends with a separator, and the cache file lands directly in this folder.
    FEnvironment.TempPath = FFolder.Path().string() + "/";
    FEnvironment.MachineID = "WEB";
    // The lambda returns a copy of FEnvironment on each call, so fields changed later in a test
    // apply to the next query.
    SetQueryEnvironmentProvider([this] { return FEnvironment; });
  }
  void TearDown() override {
    // Both providers are cleared so that an environment or key set in one test does not reach the
    // others.
    SetQueryEnvironmentProvider({});
    SetWebApiKeyProvider({});
  }

  test::TTempFolder FFolder;
  TQueryEnvironment FEnvironment;
};

TEST_F(CustomWebQueryTest, AnswersWithTheStatusLineAndTheResultKnotAsOneLine) {
  EXPECT_EQ(ExecuteQuery({"command=Client"}),
            (TLines{"OK", "<Result><Client ID=\"7\" Name=\"A &amp; B\"/></Result>\r\n"}));
  EXPECT_EQ(ExecuteQuery({"command=Ping"}), TLines{"OK"});
  EXPECT_EQ(ExecuteQuery({"command=Lines"}), (TLines{"OK", "one", "two"}));
}

TEST_F(CustomWebQueryTest, AFailureBecomesOneStatusLineAndKeepsTheLinesAlreadyAdded) {
  EXPECT_EQ(ExecuteQuery({"command=Partial"}), (TLines{"Broken in two lines  and more", "partial"}));
}

TEST_F(CustomWebQueryTest, AParameterHoldingANulCharacterIsRefusedWhole) {
  using namespace std::string_literals;
  for (const std::string& param : {"email=ab\0cd"s, "command=Cli\0ent"s, "\0"s}) {
    // The whole query is refused with a single status line, whether the NUL is in a value, in the
    // command or alone.
    EXPECT_EQ(ExecuteQuery({"command=Client", param}), TLines{"Параметр запроса содержит символ с кодом 0"});
  }
  Localization().SetActiveLanguage(1033);
  EXPECT_EQ(ExecuteQuery({"command=Client", "x=\0"s}), TLines{"A parameter of the query holds a NUL character"});
}

TEST_F(CustomWebQueryTest, AnythingThrownStillGivesAStatusLine) {
  EXPECT_EQ(ExecuteQuery({"command=Odd"}), TLines{"Unknown exception"});
}

TEST_F(CustomWebQueryTest, AnUnknownOrMissingCommandIsRejectedInTheProcessLanguage) {
  EXPECT_EQ(ExecuteQuery({"command=Nope"}), TLines{"Команда в запросе не задана или задана некорректно"});
  EXPECT_EQ(ExecuteQuery({}), TLines{"Команда в запросе не задана или задана некорректно"});
  Localization().SetActiveLanguage(1033);
  // Parameter names match case, so Command=Ping is not taken as the command.
  EXPECT_EQ(ExecuteQuery({"Command=Ping"}),
            TLines{"The command in the request is not specified or is not set correctly"});
}

TEST_F(CustomWebQueryTest, ReadsTheCallerVersion) {
  // A version that is out of the 32-bit range, empty, missing or not numeric reads as 0, while a
  // negative version is kept.
  const std::pair<const char*, const char*> cases[] = {
      {"version=12", "<Result Version=\"12\"/>\r\n"},
      {"version=abc", "<Result Version=\"0\"/>\r\n"},
      {"version=", "<Result Version=\"0\"/>\r\n"},
      {"other=1", "<Result Version=\"0\"/>\r\n"},
      {"version=99999999999", "<Result Version=\"0\"/>\r\n"},
      {"version=-3", "<Result Version=\"-3\"/>\r\n"},
  };
  for (const auto& [param, expected] : cases)
    EXPECT_EQ(ExecuteQuery({"command=Version", param}), (TLines{"OK", expected})) << param;
}

struct TApiKeyCase {
  const char* WebApiKey;  // nullptr: no provider
  const char* Given;
  bool Passes;
  bool Carried;  // the query carried the account's key
};

// Installs the account's key (none for nullptr) and the key the query gives.
void SetKeys(TQueryEnvironment& AEnvironment, const TApiKeyCase& ACase) {
  if (ACase.WebApiKey == nullptr) {
    SetWebApiKeyProvider({});
  } else {
    SetWebApiKeyProvider([key = std::string(ACase.WebApiKey)] { return key; });
  }
  AEnvironment.ApiKey = ACase.Given;
}

// Without a provider, or with an empty account key, every query passes but none carries the key.
// With a key, only an exact match passes, so a different case, a missing last character or a
// trailing blank fails.
const TApiKeyCase cApiKeyCases[] = {
    {nullptr, "", true, false},         {nullptr, "any", true, false},     {"", "any", true, false},
    {"s3cret", "s3cret", true, true},   {"s3cret", "s3cre", false, false}, {"s3cret", "s3cret ", false, false},
    {"s3cret", "S3CRET", false, false}, {"s3cret", "", false, false},
};

TEST_F(CustomWebQueryTest, ChecksTheApiKeyWhenTheSettingsHoldOne) {
  for (const auto& c : cApiKeyCases) {
    SetKeys(FEnvironment, c);
    EXPECT_EQ(ExecuteQuery({"command=Ping"}), c.Passes ? TLines{"OK"} : TLines{"Invalid API-key"})
        << (c.WebApiKey ? c.WebApiKey : "(none)") << " / " << c.Given;
  }
}

// Without a key of the account no query counts as carrying it, whatever it gives.
TEST_F(CustomWebQueryTest, TellsWhetherTheQueryCarriedTheAccountsKey) {
  for (const auto& c : cApiKeyCases) {
    SetKeys(FEnvironment, c);
    EXPECT_EQ(TTestQuery({"command=Ping"}).CarriesAccountApiKey(), c.Carried)
        << (c.WebApiKey ? c.WebApiKey : "(none)") << " / " << c.Given;
  }
}

struct TLoggedInCase {
  const char* UserType;
  bool AllowEmployee, AllowPartner, AllowClient;
  bool Passes;
};

TEST_F(CustomWebQueryTest, CheckLoggedInAdmitsOnlyTheAllowedUserTypes) {
  // Only the uppercase letters E, P and C name user types, and each is admitted only when its flag
  // is set. An empty, unknown or lowercase type fails with INVALIDSESSION.
  const TLoggedInCase cases[] = {
      {"E", true, false, false, true}, {"E", false, true, true, false}, {"P", false, true, false, true},
      {"P", true, false, true, false}, {"C", false, false, true, true}, {"C", true, true, false, false},
      {"", true, true, true, false},   {"X", true, true, true, false},  {"e", true, true, true, false},
  };
  const TTestQuery query({"command=Ping"});
  for (const auto& c : cases) {
    // Takes effect through the provider on the next check.
    FEnvironment.BrowserUserType = c.UserType;
    if (c.Passes) {
      EXPECT_NO_THROW(query.CheckLoggedIn(c.AllowEmployee, c.AllowPartner, c.AllowClient)) << c.UserType;
    } else {
      try {
        query.CheckLoggedIn(c.AllowEmployee, c.AllowPartner, c.AllowClient);
        ADD_FAILURE() << "passed: " << c.UserType;
      } catch (const Exception& E) {
        EXPECT_STREQ(E.what(), "INVALIDSESSION");
      }
    }
  }
}

// A table as CheckTableActive sees it.
class TFakeTable : public IActivatableTable {
 public:
  TFakeTable(std::string AName, bool AActive) : FName(std::move(AName)), FActive(AActive) {}
  std::string TableName() const override { return FName; }
  bool Active() const override { return FActive; }

 private:
  std::string FName;
  bool FActive;
};

TEST_F(CustomWebQueryTest, CheckTableActiveNamesAnInactiveTable) {
  EXPECT_NO_THROW(TCustomWebQuery::CheckTableActive(TFakeTable("Orders", true)));
  try {
    TCustomWebQuery::CheckTableActive(TFakeTable("CashBox", false));
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_STREQ(E.what(), "Таблица \"CashBox\" не является активной. Вероятно отключены требуемые для таблицы модули");
  }
}

TEST_F(CustomWebQueryTest, ExtractsDynamicValuesAsIntegers) {
  // Only parameters starting with service_ are taken, and the rest of the name is the ID. A value
  // that is not a number gives 0, while -4 is kept.
  const TTestQuery query({"service_A1=2", "service_B7=x", "service_C3=-4", "room_Z=1"});
  TIDs items;
  std::vector<std::int64_t> values;
  query.ExtractCommandLineDynValues("service_", items, values);
  EXPECT_EQ(items, (TIDs{"A1", "B7", "C3"}));
  EXPECT_EQ(values, (std::vector<std::int64_t>{2, 0, -4}));
}

TEST_F(CustomWebQueryTest, ReusesAFreshCachedResultUnlessNocacheIsSet) {
  TTestQuery::FCachedRuns = 0;
  const TLines first = ExecuteQuery({"command=Cached"});
  EXPECT_EQ(first, (TLines{"OK", "<Result Run=\"1\"/>\r\n"}));
  EXPECT_TRUE(std::filesystem::exists(FFolder / "acc-1_Cached_key1.nuvracache"));
  // The second run is served from the cache file, giving the same answer while the run count stays
  // 1. The nocache=yes call below runs the command again.
  EXPECT_EQ(ExecuteQuery({"command=Cached"}), first);
  EXPECT_EQ(TTestQuery::FCachedRuns, 1);
  EXPECT_EQ(ExecuteQuery({"command=Cached", "nocache=yes"}), (TLines{"OK", "<Result Run=\"2\"/>\r\n"}));
}

// The process-wide log, opened in a test folder for one test.
class LoggedQueryTest : public CustomWebQueryTest {
 protected:
  void SetUp() override {
    CustomWebQueryTest::SetUp();
    TLog::CreateMajor(FFolder / "log.txt", 0, 0);
  }
  void TearDown() override {
    TLog::FreeMajor();
    CustomWebQueryTest::TearDown();
  }
  std::string LogText() const { return test::ReadWholeFile(FFolder / "log.txt"); }
};

TEST_F(LoggedQueryTest, LogsTheParametersWithSecretsMasked) {
  // Constructing the query writes its parameters to the log. The values of password, NewPassword,
  // UserPsw and apikey are replaced by ***, and each line is marked ;I; and ends in CRLF.
  const TTestQuery query(
      {"command=Ping", "password=hunter2", "NewPassword=swordfish", "UserPsw=abc123", "apikey=K-42", "name=Ivan"});
  const std::string log = LogText();
  for (const char* secret : {"hunter2", "swordfish", "abc123", "K-42"}) EXPECT_EQ(log.find(secret), std::string::npos);
  for (const char* line : {";I;Params:\r\n", ";I;command=Ping\r\n", ";I;password=***\r\n", ";I;NewPassword=***\r\n",
                           ";I;UserPsw=***\r\n", ";I;apikey=***\r\n", ";I;name=Ivan\r\n", ";I;------------\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_EQ(query.ParamByName("password"), "hunter2") << "the query itself is unchanged";
}

TEST_F(LoggedQueryTest, LogsTheCourseOfExecute) {
  ExecuteQuery({"command=Lines"});
  const std::string log = LogText();
  std::size_t position = 0;
  for (const char* line : {"Query.Execute.Begin", "command Lines", "ExecuteCommand.Begin", "ExecuteCommand.End",
                           "Result OK", "Info[0] one", "Info[1] two", "Query.Execute.End"}) {
    // Each search starts where the last match was found, so the lines must appear in this order.
    position = log.find(line, position);
    ASSERT_NE(position, std::string::npos) << line;
  }
}

TEST_F(LoggedQueryTest, LogsAFailureAsAnError) {
  ExecuteQuery({"command=Nope"});
  // The failure is logged with the ;E; marker together with its message.
  EXPECT_NE(LogText().find(";E;Exception: Команда в запросе не задана или задана некорректно"), std::string::npos);
}

}  // namespace
}  // namespace nuvra
