#include "unSessionStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace nuvra {
namespace {

using namespace std::chrono_literals;
using TClock = TSessionStore::TClock;

const TClock::time_point cStart = TClock::now();

// A session ends when unused for the idle lifetime or at the absolute one, whichever comes first.
TEST(SessionStoreTest, SessionsEndWhenIdleOrTooOld) {
  struct TCase {
    const char* Name;
    std::vector<std::chrono::minutes> Uses;  // after the login, each use from the previous one
    bool Found;                              // at the last use
  };
  const TCase cases[] = {
      {"at once", {1min}, true},
      {"within the idle time, again and again", {29min, 29min, 29min}, true},
      {"idle too long", {30min}, false},
      {"used all along, past the lifetime", {25min, 25min, 25min, 25min, 25min}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSessionStore store(30min, 2h, "");
    const std::string token = store.Begin("acc-1", "acc-1-CC1-anna", cStart);
    TClock::time_point now = cStart;
    std::optional<std::string> found;
    for (auto use : c.Uses) found = store.Find("acc-1", token, now += use);
    EXPECT_EQ(found.has_value(), c.Found);
  }
}

TEST(SessionStoreTest, OnlyIssuedTokensOfTheSameAccountAreSessions) {
  TSessionStore store(30min, 12h, "");
  const std::string token = store.Begin("acc-1", "acc-1-CC1-anna", cStart);
  EXPECT_EQ(token.size(), 64u);
  EXPECT_EQ(store.Find("acc-1", token, cStart), "acc-1-CC1-anna");
  EXPECT_FALSE(store.Find("acc-2", token, cStart));
  EXPECT_FALSE(store.Find("acc-1", "acc-1-CC1-anna", cStart));
  EXPECT_FALSE(store.Find("acc-1", "", cStart));
  EXPECT_NE(store.Begin("acc-1", "acc-1-CC1-anna", cStart), token);
  store.End(token);
  EXPECT_FALSE(store.Find("acc-1", token, cStart));
}

// The file keeps the sessions across a restart, readable by its owner only, with no token in it.
TEST(SessionStoreTest, SessionsOutliveARestartThroughTheirFile) {
  const std::string file =
      (std::filesystem::temp_directory_path() / ("session-store-test-" + std::to_string(::getpid()))).string();
  std::string kept, ended;
  {
    TSessionStore store(30min, 12h, file);
    kept = store.Begin("acc-1", "acc-1-CC1-anna maria");
    ended = store.Begin("acc-1", "acc-1-CC2-boris");
    store.End(ended);
  }
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  EXPECT_EQ(text.str().find(kept), std::string::npos);
  TSessionStore restarted(30min, 12h, file);
  EXPECT_EQ(restarted.Find("acc-1", kept), "acc-1-CC1-anna maria");
  EXPECT_FALSE(restarted.Find("acc-1", ended));
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace nuvra
