#include "unConnectionCount.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

TEST(ConnectionCountTest, EachAddressHasItsOwnCapAndProxiesHaveNone) {
  TConnectionCount count(2, {"10.0.0.9"});
  struct TStep {
    const char* Action;  // "enter" or "leave"
    const char* Address;
    bool Admitted;  // for "enter"
  };
  const TStep steps[] = {
      {"enter", "10.0.0.1", true}, {"enter", "10.0.0.1", true},  {"enter", "10.0.0.1", false},
      {"enter", "10.0.0.2", true},  // another address is not held up by the first
      {"leave", "10.0.0.1", true}, {"enter", "10.0.0.1", true},  {"enter", "10.0.0.1", false},
      {"enter", "10.0.0.9", true}, {"enter", "10.0.0.9", true},  {"enter", "10.0.0.9", true},
      {"leave", "10.0.0.1", true}, {"leave", "10.0.0.1", true},  {"enter", "10.0.0.1", true},
      {"enter", "10.0.0.1", true}, {"enter", "10.0.0.1", false},
  };
  int index = 0;
  for (const TStep& step : steps) {
    // The trace names the failing step by index, action and address.
    SCOPED_TRACE(testing::Message() << "step " << index++ << " " << step.Action << " " << step.Address);
    if (std::string(step.Action) == "enter")
      EXPECT_EQ(count.Enter(step.Address), step.Admitted);
    else
      count.Leave(step.Address);
  }
}

}  // namespace
}  // namespace nuvra
