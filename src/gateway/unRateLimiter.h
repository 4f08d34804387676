#pragma once
// TRateLimiter: a token bucket per client address, for the commands a client must not repeat quickly.

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace nuvra {

// Thread-safe. Each client may take ABurst queries at once and APerMinute a minute after that.
class TRateLimiter {
 public:
  using TClock = std::chrono::steady_clock;

  TRateLimiter(int APerMinute, int ABurst);

  // Takes one query for the client; false when its bucket is empty.
  bool Allow(const std::string& AClient, TClock::time_point ANow = TClock::now());
  // Seconds until the client may ask again (at least 1).
  int RetryAfterSeconds() const;

 private:
  struct TBucket {
    double Tokens;
    TClock::time_point Filled;
  };
  void ForgetFullBuckets(TClock::time_point ANow);

  const double FPerSecond;
  const double FBurst;
  std::mutex FMutex;
  std::map<std::string, TBucket> FBuckets;
};

}  // namespace nuvra
