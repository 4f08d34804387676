#pragma once
// TGatewaySettings: the gateway's limits, read from the section [Gateway] of its settings file.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace nuvra {

// Plain values; a missing file or key keeps the default given here.
struct TGatewaySettings {
  std::size_t MaxWorkers = 8;                    // live standing workers at most
  std::chrono::seconds IdleTime{300};            // a worker idle this long is stopped
  std::chrono::seconds QueryTimeout{60};         // a query (a new worker's start-up included) ends here
  std::size_t MaxRequestBytes = 1024 * 1024;     // the body of a request at most
  std::size_t MaxParams = 1000;                  // parameters of one request at most
  int Threads = 32;                              // connections served at the same time
  std::chrono::seconds ReadTimeout{5};           // a client that sends nothing for this long is dropped
  std::chrono::seconds WriteTimeout{5};          // a client that takes nothing for this long is dropped
  int RateLimitPerMinute = 30;                   // rate-limited queries per client address and minute
  int RateLimitBurst = 10;                       // of which this many at once
  std::vector<std::string> RateLimitedCommands;  // compared without regard to case
  std::string BookingPageFolder;                 // the booking page's files; empty: DefaultBookingPageFolder

  // Reads AFileName; an empty name gives the defaults. A relative folder is taken from the file's folder.
  static TGatewaySettings Read(const std::string& AFileName);
};

// The login and booking commands that are rate-limited unless the settings name others.
const std::vector<std::string>& DefaultRateLimitedCommands();

}  // namespace nuvra
