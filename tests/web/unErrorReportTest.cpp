/*
 * These tests check the error report that a web query sends when its command fails, using a
 * loopback HTTP server as the inform address. TFailingQuery throws the exception named by its
 * "kind" parameter, and ExecuteFailing runs one such query and returns its answer lines, which
 * hold the exception's message. SetUp fills FEnvironment, and the hook installs a provider
 * returning that member. A test can therefore change FEnvironment before a query, for example by
 * clearing InformURL, and that query sees the change. Only some kinds produce a request: a GET to
 * inform.php carrying the form-encoded kind and message as its last parameter, "text".
 */
#include "unErrorReport.h"

#include <new>

#include <gtest/gtest.h>

#include "LoopbackHttpServer.h"
#include "cuException.h"
#include "cuHookInstallation.h"
#include "cuKnot.h"
#include "unCustomWebQuery.h"
#include "unQueryEnvironment.h"

namespace nuvra {
namespace {

using TLines = std::vector<std::string>;

// Raises the exception its "kind" parameter names.
class TFailingQuery : public TCustomWebQuery {
 public:
  using TCustomWebQuery::TCustomWebQuery;

 protected:
  // ACommand and AKnot are not read. Each known kind throws its own type, and any other kind,
  // including "Exception", falls through to the plain Exception at the end.
  void ExecuteCommand(const std::string& ACommand, TKnot& AKnot, TLines& AResult) override {
    const std::string kind = ParamByName("kind");
    if (kind == "EStreamError") throw EStreamError("Stream read error");
    if (kind == "EReadProtectedFile") throw EReadProtectedFile("Файл повреждён");
    if (kind == "EOutOfMemory") throw EOutOfMemory("Out of memory");
    // std::bad_alloc has no message argument; the severity cases expect it reported under the
    // EOutOfMemory kind with the text "std::bad_alloc".
    if (kind == "bad_alloc") throw std::bad_alloc();
    if (kind == "EInvalidOperation") throw EInvalidOperation("Invalid operation");
    // The code 5 does not reach the answer: the failing-report test expects the single line
    // "Input/output error".
    if (kind == "EOSError") throw EOSError(5, "Input/output error");
    if (kind == "EConvertError") throw EConvertError("'x' is not a valid integer");
    throw Exception("Клиент не найден");
  }
};

TLines ExecuteFailing(const std::string& AKind) {
  // TFailingQuery does not look at the command name; the "kind=" value alone picks what is thrown.
  TFailingQuery query({"command=Fail", "kind=" + AKind});
  TLines result;
  // Execute does not let the exception out; the tests compare the returned lines with the
  // exception's message, such as {"Stream read error"}.
  query.Execute(result);
  return result;
}

class ErrorReportTest : public ::testing::Test {
 protected:
  // Members are built before SetUp runs, so FServer already has its address, and each test starts
  // reporting to its own server.
  void SetUp() override {
    FEnvironment.Account = "acc-1";
    FEnvironment.MachineID = "WEB";
    FEnvironment.InformURL = FServer.BaseURL();
  }

  // Every request the server receives is kept, so a test can count the reports made over several
  // queries.
  test::TLoopbackHttpServer FServer;
  TQueryEnvironment FEnvironment;
  // Declared last, so it is destroyed before FEnvironment, which its lambda reads through this.
  THookInstallation<TQueryEnvironmentProvider> FEnvironmentHook{SetQueryEnvironmentProvider,
                                                                [this] { return FEnvironment; }};
};

// The query answers with the bare message, and exactly one report reaches the server. Its text is
// "EStreamError: Stream read error", with ':' encoded as %3A and spaces as '+'.
TEST_F(ErrorReportTest, ASevereFailureIsReportedToTheInformEndpoint) {
  EXPECT_EQ(ExecuteFailing("EStreamError"), TLines{"Stream read error"});
  const auto requests = FServer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].RequestLine,
            "GET /inform.php?source=NuvraApartments.8.35.WebError.WEB.acc-1&text=EStreamError%3A+Stream+read+error "
            "HTTP/1.1");
}

// One exception kind and the encoded text its report must end with.
struct TSeverityCase {
  const char* Kind;
  const char* ReportedText;  // nullptr: not reported
};

TEST_F(ErrorReportTest, OnlyTheSevereKindsAreReported) {
  const TSeverityCase cases[] = {
      {"EReadProtectedFile",
       "EReadProtectedFile%3A+%D0%A4%D0%B0%D0%B9%D0%BB+%D0%BF%D0%BE%D0%B2%D1%80%D0%B5%D0%B6%D0%B4"
       "%D1%91%D0%BD"},
      {"EOutOfMemory", "EOutOfMemory%3A+Out+of+memory"},
      {"bad_alloc", "EOutOfMemory%3A+std%3A%3Abad_alloc"},
      {"EInvalidOperation", "EInvalidOperation%3A+Invalid+operation"},
      {"EOSError", "EOSError%3A+Input%2Foutput+error"},
      {"EConvertError", nullptr},
      {"Exception", nullptr},
  };
  // The server keeps requests from earlier cases, so this counts the reports expected so far. The
  // five reported kinds take it from 1 to 5. EConvertError and Exception must leave it at 5.
  std::size_t expectedCount = 0;
  for (const auto& c : cases) {
    ExecuteFailing(c.Kind);
    const auto requests = FServer.Requests();
    if (c.ReportedText == nullptr) {
      EXPECT_EQ(requests.size(), expectedCount) << c.Kind;
      continue;
    }
    // ASSERT ends the test on a wrong count, so back() is never read from a list that is too
    // short.
    ASSERT_EQ(requests.size(), ++expectedCount) << c.Kind;
    // Only the tail is matched, since the first test checks the whole line; "text" must be the
    // last parameter, directly before " HTTP/1.1", and non-ASCII message bytes appear
    // percent-encoded one by one.
    EXPECT_NE(requests.back().RequestLine.find(std::string("&text=") + c.ReportedText + " HTTP/1.1"), std::string::npos)
        << requests.back().RequestLine;
  }
}

TEST_F(ErrorReportTest, NothingIsSentWithoutAnInformAddress) {
  // With an empty inform address the query still answers with its message, but no request is made.
  FEnvironment.InformURL.clear();
  EXPECT_EQ(ExecuteFailing("EStreamError"), TLines{"Stream read error"});
  EXPECT_TRUE(FServer.Requests().empty());
}

TEST_F(ErrorReportTest, AFailingReportIsSwallowed) {
  {
    // The server lives only inside this block, so the address kept after it belongs to no live
    // server object; the query against it must still answer normally.
    test::TLoopbackHttpServer closed;
    FEnvironment.InformURL = closed.BaseURL();
  }
  EXPECT_EQ(ExecuteFailing("EStreamError"), TLines{"Stream read error"});
  // This server is built with 500 and "no"; whatever it answers, the query's own answer stays the
  // message alone.
  test::TLoopbackHttpServer refusing(500, "no");
  // The trailing '/' checks the join: the request path must start "/inform.php", with one slash
  // between base and path, not two.
  FEnvironment.InformURL = refusing.BaseURL() + "/";
  EXPECT_EQ(ExecuteFailing("EOSError"), TLines{"Input/output error"});
  ASSERT_EQ(refusing.Requests().size(), 1u);
  EXPECT_TRUE(refusing.Requests()[0].RequestLine.starts_with("GET /inform.php?source=")) << "one slash between";
}

TEST(ErrorReportURL, EncodesSourceAndText) {
  EXPECT_EQ(ErrorReportURL("https://inform.example/", "WEB", "my db", "A&B = c"),
            "https://inform.example/inform.php?source=NuvraApartments.8.35.WebError.WEB.my+db&text=A%26B+%3D+c");
}

}  // namespace
}  // namespace nuvra
