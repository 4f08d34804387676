#include "cuScopeGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace nuvra {
namespace {

// What a scope guard ran, and what left the scope.
struct TScopeOutcome {
  std::string Ran;
  std::string Escaped;
};

template <class TGuard>
TScopeOutcome LeaveScope(bool AFail, bool AActionFails) {
  TScopeOutcome outcome;
  try {
    const TGuard guard([&] {
      outcome.Ran = "action";
      if (AActionFails) throw std::runtime_error("action failed");
    });
    if (AFail) throw std::runtime_error("work failed");
  } catch (const std::exception& E) {
    outcome.Escaped = E.what();
  }
  return outcome;
}

using TExit = TScopeExit<std::function<void()>>;
using TFailure = TScopeFailure<std::function<void()>>;

TEST(ScopeGuardTest, AnExitActionRunsOnEveryPathAndFailsOnlyANormalEnd) {
  EXPECT_EQ(LeaveScope<TExit>(false, false).Ran, "action");
  EXPECT_EQ(LeaveScope<TExit>(true, false).Escaped, "work failed");
  EXPECT_EQ(LeaveScope<TExit>(true, false).Ran, "action");
  EXPECT_EQ(LeaveScope<TExit>(false, true).Escaped, "action failed");
  // While the work's failure leaves the scope, the action's own failure is only logged.
  EXPECT_EQ(LeaveScope<TExit>(true, true).Escaped, "work failed");
}

TEST(ScopeGuardTest, AFailureActionRunsOnlyWhenTheScopeFails) {
  EXPECT_EQ(LeaveScope<TFailure>(false, false).Ran, "");
  EXPECT_EQ(LeaveScope<TFailure>(false, true).Escaped, "");
  EXPECT_EQ(LeaveScope<TFailure>(true, false).Ran, "action");
  EXPECT_EQ(LeaveScope<TFailure>(true, true).Escaped, "work failed");
}

// A guard made while another exception is being handled still tells its own scope's failure apart.
TEST(ScopeGuardTest, AGuardInsideACatchBlockSeesOnlyItsOwnScope) {
  try {
    throw std::runtime_error("outer");
  } catch (...) {
    EXPECT_EQ(LeaveScope<TFailure>(false, false).Ran, "");
    EXPECT_EQ(LeaveScope<TFailure>(true, false).Ran, "action");
  }
}

}  // namespace
}  // namespace nuvra
