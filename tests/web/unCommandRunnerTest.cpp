/*
 * RunCommands builds an executor through the given factory for each command and writes the
 * combined answer to the result lines. With command=, a single executor gets every parameter. With
 * commands=, each listed name gets its own executor, which receives only the parameters prefixed
 * by that name, with the prefix removed. Each such answer is nested under an element named after
 * its command inside one Result. TTestQuery answers in the shapes real commands use, and
 * TRecordingClass records the parameters each executor was built with.
 */
#include "unCommandRunner.h"

#include <gtest/gtest.h>

#include "cuException.h"
#include "cuKnot.h"
#include "cuLocalization.h"

namespace nuvra {
namespace {

using TLines = std::vector<std::string>;

// Small commands that answer the ways real ones do: a knot with sub-knots, parameters only (a self-closed
// element), nothing (only "OK"), own lines, or a failure.
class TTestQuery : public TCustomWebQuery {
 public:
  using TCustomWebQuery::TCustomWebQuery;

 protected:
  void ExecuteCommand(const std::string& ACommand, TKnot& AKnot, TLines& AResult) override {
    if (ACommand == "GetOrders") {
      AKnot.AddKnot("Order")->WriteStr("State", ParamByName("state"));
    } else if (ACommand == "GetTasks") {
      AKnot.AddKnot("Task")->WriteStr("Count", ParamByName("count"));
    } else if (ACommand == "GetTotal") {
      AKnot.WriteStr("Total", "5");
    } else if (ACommand == "Ping") {
    } else if (ACommand == "Lines") {
      AResult = {"  <Result><A/></Result>  ", "second"};
    } else if (ACommand == "Fail") {
      throw Exception("Order not found");
    } else {
      // Other names go to the base class, whose error for an unknown command the tests expect.
      TCustomWebQuery::ExecuteCommand(ACommand, AKnot, AResult);
    }
  }
};

// The executor class, recording the parameters of every executor it makes.
struct TRecordingClass {
  std::vector<TLines> Made;
  TCustomWebQueryClass Class() {
    // The lambda captures the recorder, so the recorder must outlive the RunCommands call.
    return [this](const TLines& AParams) {
      Made.push_back(AParams);
      return std::make_unique<TTestQuery>(AParams);
    };
  }
};

TLines RunQuery(const TLines& AParams) {
  TRecordingClass recorder;
  TLines result;
  RunCommands(recorder.Class(), AParams, result);
  return result;
}

class CommandRunnerTest : public ::testing::Test {
 protected:
  // The expected error texts are in the language set here, so it is set before every test.
  void SetUp() override { Localization().SetActiveLanguage(1049); }
};

TEST_F(CommandRunnerTest, ASingleCommandGetsEveryParameter) {
  TRecordingClass recorder;
  TLines result;
  const TLines params = {"db=abc", "command=GetOrders", "state=2"};
  RunCommands(recorder.Class(), params, result);
  ASSERT_EQ(recorder.Made.size(), 1u);
  EXPECT_EQ(recorder.Made[0], params);
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0], "OK");
  // A single command keeps the CRLF after the Result knot, while the combined answers below have
  // none.
  EXPECT_EQ(result[1], "<Result><Order State=\"2\"/></Result>\r\n");
}

TEST_F(CommandRunnerTest, EachCommandGetsItsOwnPrefixedParameters) {
  TRecordingClass recorder;
  TLines result;
  RunCommands(recorder.Class(),
              {"db=abc", "commands=GetOrders,GetTasks", "GetOrders.state=1", "GetTasks.count=10", "state=9",
               "getorders.state=7", "GetOrders.x=a=b"},
              result);
  ASSERT_EQ(recorder.Made.size(), 2u);
  // Each executor gets command=<name> first and then its own parameters. The prefix must match in
  // case, so getorders.state=7 is dropped. The unprefixed state=9 and db=abc are not passed on,
  // and x=a=b keeps its value whole.
  EXPECT_EQ(recorder.Made[0], (TLines{"command=GetOrders", "state=1", "x=a=b"}));
  EXPECT_EQ(recorder.Made[1], (TLines{"command=GetTasks", "count=10"}));
  EXPECT_EQ(result,
            (TLines{"OK",
                    "<Result><GetOrders><Order State=\"1\"/></GetOrders><GetTasks><Task Count=\"10\"/></GetTasks>"
                    "</Result>"}));
}

struct TCombinedCase {
  const char* Title;
  TLines Params;
  TLines Expected;
};

TEST_F(CommandRunnerTest, CombinesTheAnswersOfSeveralCommands) {
  // In each case the first line is the status; a failure leaves only its message as the whole
  // answer.
  const TCombinedCase cases[] = {
      {"a command answering only OK gives an empty element",
       {"commands=Ping,GetTotal"},
       {"OK", "<Result><Ping/><GetTotal Total=\"5\"/></Result>"}},
      {"a self-closed result keeps only its renamed start tag",
       {"commands=GetTotal"},
       {"OK", "<Result><GetTotal Total=\"5\"/></Result>"}},
      {"own lines: the second line is taken trimmed, later ones dropped",
       {"commands=Lines"},
       {"OK", "<Result><Lines><A/></Lines></Result>"}},
      {"the second command failing discards the first one's answer",
       {"commands=GetTotal,Fail,Ping"},
       {"Order not found"}},
      {"an unknown command ends the answer with the framework's error",
       {"commands=Ping,Nope"},
       {"Команда в запросе не задана или задана некорректно"}},
      {"the first \"commands=\" counts, a later \"command=\" is ignored",
       {"command=Fail", "commands=Ping", "commands=Fail"},
       {"OK", "<Result><Ping/></Result>"}},
  };
  for (const auto& c : cases) EXPECT_EQ(RunQuery(c.Params), c.Expected) << c.Title;
}

TEST_F(CommandRunnerTest, QuotedCommandNamesAreSplitByTheDelimitingRule) {
  TRecordingClass recorder;
  TLines result;
  // The quotes around Ping are removed, so the executor sees the bare name.
  RunCommands(recorder.Class(), {"commands=\"Ping\",GetTotal"}, result);
  ASSERT_EQ(recorder.Made.size(), 2u);
  EXPECT_EQ(recorder.Made[0][0], "command=Ping");
  EXPECT_EQ(recorder.Made[1][0], "command=GetTotal");
}

TEST_F(CommandRunnerTest, AnExecutorThatCannotBeCreatedAnswersWithItsError) {
  // A missing parameters file makes building the executor fail, and the answer is then one line
  // that names the file.
  const TLines result = RunQuery({"command=Ping", "CommandLineParamsFile=/nonexistent/params.txt"});
  ASSERT_EQ(result.size(), 1u);
  EXPECT_NE(result[0].find("/nonexistent/params.txt"), std::string::npos);
}

}  // namespace
}  // namespace nuvra
