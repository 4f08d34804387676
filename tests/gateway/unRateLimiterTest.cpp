#include "unRateLimiter.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

TEST(RateLimiterTest, BurstThenRefillPerClient) {
  TRateLimiter limiter(60, 2);  // one a second after a burst of two
  const auto t0 = TRateLimiter::TClock::now();
  EXPECT_TRUE(limiter.Allow("a", t0));
  EXPECT_TRUE(limiter.Allow("a", t0));
  EXPECT_FALSE(limiter.Allow("a", t0));
  EXPECT_TRUE(limiter.Allow("b", t0));  // another client has its own bucket
  EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::milliseconds(500)));
  EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::milliseconds(1600)));
  EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::milliseconds(1700)));
  // A long pause refills only up to the burst.
  const auto later = t0 + std::chrono::hours(1);
  EXPECT_TRUE(limiter.Allow("a", later));
  EXPECT_TRUE(limiter.Allow("a", later));
  EXPECT_FALSE(limiter.Allow("a", later));
  EXPECT_EQ(limiter.RetryAfterSeconds(), 1);
  EXPECT_EQ(TRateLimiter(2, 1).RetryAfterSeconds(), 30);
}

}  // namespace
}  // namespace nuvra
