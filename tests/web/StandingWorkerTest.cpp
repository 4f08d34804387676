// A standing worker as a front end uses it: a real worker process on a real shared block, driven directly
// through the block or through NuvraWorkerClient.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "ProcessRunner.h"
#include "StandingWorkerBlock.h"
#include "TempFolder.h"
#include "cuKnot.h"
#include "unTransportText.h"
#include "unWebMMF.h"

namespace nuvra {
namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

std::string BuildDir() {
  const char* build = std::getenv("NUVRA_BUILD_DIR");
  return build != nullptr ? build : "";
}

long MillisecondsSince(TClock::time_point AStart) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - AStart).count());
}

// Waits until AFile exists; false after ATimeoutMs.
bool WaitForFile(const fs::path& AFile, long ATimeoutMs) {
  const auto start = TClock::now();
  while (!fs::exists(AFile)) {
    if (MillisecondsSince(start) > ATimeoutMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The parameters an Echo answer reports, in order: the "V" values of its "P" sub-knots.
std::vector<std::string> EchoedParams(const std::string& AKnotLine) {
  TKnot knot;
  knot.SetAsText(AKnotLine);
  EXPECT_FALSE(knot.IsInvalidStructure()) << AKnotLine;
  std::vector<std::string> params;
  for (TKnot* p = knot.FirstKnot(); p != nullptr; p = p->NextSiblingKnot()) params.push_back(p->ReadStr("V", "?"));
  return params;
}

// A temporary installation: the echo worker with its settings file, and one account folder.
class StandingWorkerTest : public ::testing::Test {
 protected:
  // The worker is hard-linked into the temporary bin folder, and copied when the link cannot be
  // made, so it runs next to its own settings file; the default poll interval of 300 ms is the one
  // EndsWithinAPollIntervalWhenIdle measures against.
  void SetUp() override {
    ASSERT_FALSE(BuildDir().empty()) << "NUVRA_BUILD_DIR is not set (ctest sets it)";
    fs::create_directories(FTemp.Path() / "bin");
    fs::create_directories(FTemp.Path() / "accounts/acc-1");
    std::error_code error;
    fs::create_hard_link(BuildDir() + "/tests/EchoWorker", Worker(), error);
    if (error) fs::copy_file(BuildDir() + "/tests/EchoWorker", Worker());
    WriteSettings(300);
  }
  // Only the client tests create a block under FClientBlockName, through NuvraWorkerClient; the
  // unlink runs after every test, whether or not that block was ever made.
  void TearDown() override { TMemoryMappedFile::Unlink(FClientBlockName); }

  // This rewrites the whole settings file; the tests call it before StartWorker or RunClient, so
  // the worker started next sees the new interval.
  void WriteSettings(int APollInterval) {
    FTemp.WriteFile("bin/EchoWorker.ini",
                    "[Settings]\nDataBasePath=../accounts\nPollInterval=" + std::to_string(APollInterval) + "\n");
  }
  std::string Worker() const { return (FTemp.Path() / "bin/EchoWorker").string(); }

  // Starts a worker on a fresh block, as a front end does.
  void StartWorker(const std::string& AAccount = "acc-1") {
    // Assigning a new block replaces FWorker, so any worker started earlier in the same test is
    // released here.
    FWorker = std::make_unique<test::TStandingWorkerBlock>(Worker(), std::vector<std::string>{"db=" + AAccount});
  }
  TWebMemoryMappedFile& Block() { return FWorker->Block(); }
  std::string Ask(const std::vector<std::string>& AParams) { return FWorker->Ask(AParams); }
  // The length goes straight into bytes 4 to 7 of the block in native byte order, bypassing
  // SetText, so the worker meets a length that no text matches; the state change then hands the
  // block over and the wait returns once the worker answers.
  void AskWithRawLength(std::int32_t ALength) {
    std::memcpy(Block().Memory() + 4, &ALength, 4);
    Block().SetServerState(TWebMMFServerState::wssWaitForResult);
    ASSERT_TRUE(FWorker->WaitForTakeIt());
  }
  test::TProcessResult RunClient(const std::vector<std::string>& AArguments) {
    // With --frames the client prints each answer as a framed header plus bytes, which ParseFrames
    // reads back; the run is allowed 120 000 ms.
    std::vector<std::string> arguments = {"--worker", Worker(), "--block", FClientBlockName, "--frames"};
    arguments.insert(arguments.end(), AArguments.begin(), AArguments.end());
    return test::RunProcess(BuildDir() + "/tools/NuvraWorkerClient", arguments, {}, {}, 120000);
  }

  test::TTempFolder FTemp;
  std::unique_ptr<test::TStandingWorkerBlock> FWorker;
  // The process id in the name keeps test processes that run at the same time off one another's
  // client block.
  std::string FClientBlockName = "nuvra-standing-client-" + std::to_string(::getpid());
};

// Answers of the client's --frames output: "ANSWER <state> <bytes>" and the bytes, one after another.
struct TFramedAnswer {
  std::string State;
  std::string Text;
};

// Answer text may hold line breaks, so frames cannot be split by lines: each header gives the
// exact byte count to take. For example, the header "ANSWER wesReady 4" is 17 characters, so eol
// is 17, the text is the four bytes from 18, and the next header starts at 22. Parsing stops at
// the first header without a newline or with a malformed header.
std::vector<TFramedAnswer> ParseFrames(const std::string& AOutput) {
  std::vector<TFramedAnswer> answers;
  std::size_t pos = 0;
  while (pos < AOutput.size()) {
    const std::size_t eol = AOutput.find('\n', pos);
    if (eol == std::string::npos) break;
    char state[32] = {};
    std::size_t bytes = 0;
    // The %31s width keeps the state name within the 32-byte buffer, leaving room for its
    // terminating zero.
    if (std::sscanf(AOutput.substr(pos, eol - pos).c_str(), "ANSWER %31s %zu", state, &bytes) != 2) break;
    answers.push_back({state, AOutput.substr(eol + 1, bytes)});
    pos = eol + 1 + bytes;
  }
  return answers;
}

// Awkward parameters: Cyrillic, quotes, spaces, empty items, line breaks inside values.
std::vector<std::string> AwkwardQuery(int AIndex) {
  // The "i" parameter makes every query distinct, so an answer given to the wrong query would show
  // up; the index modulo 6 cycles through the six awkward shapes.
  std::vector<std::string> params = {"command=Echo", "i=" + std::to_string(AIndex)};
  switch (AIndex % 6) {
    case 0: params.push_back("name=Анна Мария Ёлкина"); break;
    case 1: params.push_back("q=\"quoted\" and \"\"doubled\"\""); break;
    // The empty item is dropped by the query itself, which is why the thousand-query test erases
    // empty strings from what it expects.
    case 2: params.insert(params.end(), {"", "after-empty"}); break;
    case 3: params.push_back("two  spaces  inside"); break;
    case 4: params.push_back("text=line one\r\nline two\nline three"); break;
    case 5: params.push_back("\"leading quote"); break;
  }
  return params;
}

// A front end that sets the state byte itself, without the futex wake-up, is served at the worker's next
// look at the block, as the protocol has always promised.
TEST_F(StandingWorkerTest, FrontEndThatOnlySetsTheStateByteIsServedByThePoll) {
  StartWorker();
  Block().SetText(JoinTransportText({"command=Echo", "raw=1"}));
  // The release store writes only byte 0 and makes the text written just before it visible to the
  // worker before the state changes.
  std::atomic_ref<unsigned char>(Block().Memory()[0])
      .store(static_cast<unsigned char>(TWebMMFServerState::wssWaitForResult), std::memory_order_release);
  ASSERT_TRUE(FWorker->WaitForTakeIt());
  const std::string text = Block().Text().value_or("");
  // An answer starts with its status line, so the echoed knot is everything after the first CRLF.
  EXPECT_EQ(EchoedParams(text.substr(text.find("\r\n") + 2)), (std::vector<std::string>{"command=Echo", "raw=1"}));
  // Setting the state back to wssWorking takes the answered block away from the worker again.
  Block().SetServerState(TWebMMFServerState::wssWorking);
}

// A worker whose poll interval is longer than the test's patience answers at once when woken, and ends at
// once when asked to.
TEST_F(StandingWorkerTest, WokenWorkerAnswersWithoutWaitingForItsPoll) {
  // With a ten-minute poll, the three answers that follow can only arrive in time if the state
  // change wakes the worker.
  WriteSettings(600000);
  StartWorker();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(FWorker->AskStatus({"command=Echo", "i=" + std::to_string(i)}), "OK");
  Block().SetServerState(TWebMMFServerState::wssNeedTerminate);
  EXPECT_TRUE(FWorker->Process().WaitForExit(20000));
}

TEST_F(StandingWorkerTest, ThousandQueriesThroughTheClientArriveIntact) {
  WriteSettings(1);
  std::vector<std::string> arguments = {"db=acc-1"};
  std::vector<std::vector<std::string>> sent;
  // All thousand queries go to a single client run, each as its own --query argument, so one
  // worker serves them in order.
  for (int i = 0; i < 1000; ++i) {
    sent.push_back(AwkwardQuery(i));
    arguments.insert(arguments.end(), {"--query", JoinTransportText(sent.back())});
  }
  const auto result = RunClient(arguments);
  ASSERT_EQ(result.ExitCode, 0) << result.Stderr;
  const auto answers = ParseFrames(result.Stdout);
  ASSERT_EQ(answers.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    // ASSERT rather than EXPECT stops at the first bad answer instead of reporting up to a
    // thousand failures.
    ASSERT_EQ(answers[i].State, "wesReady");
    ASSERT_TRUE(answers[i].Text.starts_with("OK\r\n")) << answers[i].Text;
    std::vector<std::string> expected = sent[i];
    std::erase(expected, "");  // a query drops its empty parameters
    ASSERT_EQ(EchoedParams(answers[i].Text.substr(4)), expected) << "query " << i;
  }
}

TEST_F(StandingWorkerTest, EndsWithinAPollIntervalWhenIdle) {
  StartWorker();
  EXPECT_TRUE(Ask({"command=Echo"}).starts_with("OK\r\n"));
  // The block goes back to wssWorking, and the 50 ms sleep lets the worker settle into its idle
  // wait before the terminate request is timed.
  Block().SetServerState(TWebMMFServerState::wssWorking);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto stop = TClock::now();
  Block().SetServerState(TWebMMFServerState::wssNeedTerminate);
  ASSERT_TRUE(FWorker->Process().WaitForExit(5000));
  EXPECT_LT(MillisecondsSince(stop), 1000) << "one poll interval is 300 ms";
  EXPECT_EQ(FWorker->Process().ExitText(), "exit 0");
}

TEST_F(StandingWorkerTest, TerminateDuringAQueryEndsAfterItsAnswer) {
  StartWorker();
  const fs::path started = FTemp.Path() / "started";
  // The echo worker creates the "started" file when it begins the query and then sleeps; the bound
  // of 600 + 1000 ms allows for that sleep plus the time to exit.
  Block().SetText(JoinTransportText({"command=Echo", "started=" + started.string(), "sleep=600"}));
  Block().SetServerState(TWebMMFServerState::wssWaitForResult);
  ASSERT_TRUE(WaitForFile(started, 20000)) << "the worker never began the query";
  const auto stop = TClock::now();
  Block().SetServerState(TWebMMFServerState::wssNeedTerminate);
  ASSERT_TRUE(FWorker->Process().WaitForExit(5000));
  EXPECT_LT(MillisecondsSince(stop), 600 + 1000);
  // The worker finishes the running query before it exits: the server state stays at the terminate
  // request, while the executor state and the text carry the finished answer.
  EXPECT_EQ(Block().ServerState(), TWebMMFServerState::wssNeedTerminate);
  EXPECT_EQ(Block().ExecutorState(), TWebMMFExecutorState::wesReady);
  EXPECT_TRUE(Block().Text().value_or("").starts_with("OK\r\n"));
}

TEST_F(StandingWorkerTest, FailedStartIsReportedOnceThroughTheBlock) {
  // "my_db" is refused as an account identifier; the worker still exits with 0 and reports the
  // failure only through the block's executor state, server state and text.
  StartWorker("my_db");
  ASSERT_TRUE(FWorker->Process().WaitForExit(10000));
  EXPECT_EQ(FWorker->Process().ExitText(), "exit 0");
  EXPECT_EQ(Block().ExecutorState(), TWebMMFExecutorState::wesFatalError);
  EXPECT_EQ(Block().ServerState(), TWebMMFServerState::wssTakeIt);
  EXPECT_EQ(Block().Text(), std::optional<std::string>("Invalid database identifier"));
}

TEST_F(StandingWorkerTest, ClientReportsAFailedStart) {
  const auto result = RunClient({"db=my_db", "--query", "command=Echo"});
  // Exit code 2 marks the failed start, yet the fatal frame still appears on standard output.
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_NE(result.Stderr.find("failed to start: Invalid database identifier"), std::string::npos) << result.Stderr;
  EXPECT_EQ(ParseFrames(result.Stdout).at(0).State, "wesFatalError");
}

TEST_F(StandingWorkerTest, BlockThatCannotBeOpenedIsAStartErrorOnStandardOutput) {
  // A block name of 300 characters makes shm_open fail; with no block to report through, the
  // worker writes the error to standard output and still exits with 0.
  const auto result = test::RunProcess(Worker(), {"db=acc-1", "memorymappedfile=" + std::string(300, 'b')});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_TRUE(result.Stdout.starts_with("shm_open /bbb")) << result.Stdout;
}

TEST_F(StandingWorkerTest, QueryLengthOutsideTheBlockIsRefusedAndServingGoesOn) {
  WriteSettings(1);
  StartWorker();
  // Both -1 and 6 000 000 lie outside the block; after each refusal the worker stays ready, and
  // the Echo query that follows shows that serving goes on.
  for (std::int32_t length : {-1, 6000000}) {
    AskWithRawLength(length);
    EXPECT_EQ(Block().Text(), std::optional<std::string>("Invalid query length\r\n")) << length;
    EXPECT_EQ(Block().ExecutorState(), TWebMMFExecutorState::wesReady);
  }
  EXPECT_EQ(EchoedParams(Ask({"command=Echo", "x=1"}).substr(4)), (std::vector<std::string>{"command=Echo", "x=1"}));
}

TEST_F(StandingWorkerTest, AnswerLargerThanTheBlockIsReplacedByAnErrorLine) {
  WriteSettings(1);
  StartWorker();
  // Repeating 5 300 000 times yields an answer longer than the block, so the worker writes the
  // "Answer too long" line in its place and serves the next query as usual.
  const std::string answer = Ask({"command=Echo", "repeat=5300000"});
  EXPECT_TRUE(answer.starts_with("Answer too long (")) << answer.substr(0, 80);
  EXPECT_TRUE(answer.ends_with(" bytes)\r\n"));
  EXPECT_TRUE(Ask({"command=Echo"}).starts_with("OK\r\n"));
}

TEST_F(StandingWorkerTest, WorkerThatAsksToBeReplacedIsReplacedByTheClient) {
  WriteSettings(1);
  // The second Echo asks the worker to be replaced, so its frame ends in wesNeedTerminate, and the
  // client starts a new worker to answer the third query.
  const auto result = RunClient({"db=acc-1", "--query", "command=Echo n=1", "--query", "command=Echo needterminate=1",
                                 "--query", "command=Echo n=3"});
  ASSERT_EQ(result.ExitCode, 0) << result.Stderr;
  const auto answers = ParseFrames(result.Stdout);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].State, "wesReady");
  EXPECT_EQ(answers[1].State, "wesNeedTerminate");
  EXPECT_EQ(answers[2].State, "wesReady");
  EXPECT_EQ(EchoedParams(answers[2].Text.substr(4)), (std::vector<std::string>{"command=Echo", "n=3"}));
  EXPECT_NE(result.Stderr.find("a new worker takes the next one"), std::string::npos);
}

}  // namespace
}  // namespace nuvra
