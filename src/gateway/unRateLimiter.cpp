/*
 * Gives each client a token bucket holding at most the burst, refilled lazily in Allow from the
 * time since its last call. With 30 a minute and a burst of 10, a client gets 10 queries at once
 * and then one every 2 seconds, which is what RetryAfterSeconds reports.
 */
#include "unRateLimiter.h"

#include <algorithm>
#include <cmath>

namespace nuvra {

namespace {

// Buckets that have filled up again carry no information; they are dropped once this many clients are known.
constexpr std::size_t cForgetAbove = 10000;

}  // namespace

TRateLimiter::TRateLimiter(int APerMinute, int ABurst)
    : FPerSecond(std::max(1, APerMinute) / 60.0), FBurst(std::max(1, ABurst)) {}

bool TRateLimiter::Allow(const std::string& AClient, TClock::time_point ANow) {
  const std::lock_guard lock(FMutex);
  if (FBuckets.size() > cForgetAbove) ForgetFullBuckets(ANow);
  auto [it, added] = FBuckets.try_emplace(AClient, TBucket{FBurst, ANow});
  TBucket& bucket = it->second;
  const double seconds = std::chrono::duration<double>(ANow - bucket.Filled).count();
  // A clock step backwards adds nothing instead of taking tokens away.
  bucket.Tokens = std::min(FBurst, bucket.Tokens + std::max(0.0, seconds) * FPerSecond);
  bucket.Filled = ANow;
  if (bucket.Tokens < 1.0) return false;
  bucket.Tokens -= 1.0;
  return true;
}

int TRateLimiter::RetryAfterSeconds() const { return std::max(1, static_cast<int>(std::ceil(1.0 / FPerSecond))); }

void TRateLimiter::ForgetFullBuckets(TClock::time_point ANow) {
  // A bucket that would be full now behaves like a new one, so dropping it changes no later
  // answer.
  std::erase_if(FBuckets, [&](const auto& AEntry) {
    const double seconds = std::chrono::duration<double>(ANow - AEntry.second.Filled).count();
    return AEntry.second.Tokens + seconds * FPerSecond >= FBurst;
  });
}

}  // namespace nuvra
