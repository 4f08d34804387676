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
  std::string ApiKeysFile;                       // lines "ACCOUNT KEY"; empty: no account has a key
  std::chrono::minutes SessionIdle{30};          // a browser session unused this long ends
  std::chrono::hours SessionLifetime{12};        // a browser session ends this long after its login
  std::string SessionStoreFile;                  // where browser sessions outlive a restart; empty: nowhere
  std::vector<std::string> AllowedOrigins;       // other origins whose pages may change data and read answers
  std::string FrameAncestors = "'self'";         // the pages' Content-Security-Policy "frame-ancestors"
  std::chrono::seconds HeaderTimeout{10};        // a request line and headers arrive within this, or the
                                                 // connection is closed
  std::size_t MaxConnectionsPerAddress = 16;     // open connections of one client address at most
  std::string CertificateFile;                   // with CertificateKeyFile: served over TLS (PEM chain)
  std::string CertificateKeyFile;                // the certificate's private key (PEM)
  std::vector<std::string> TrustedProxies;       // addresses whose "X-Forwarded-For" names the client

  // Reads AFileName; an empty name gives the defaults. A relative file or folder is taken from the file's folder.
  static TGatewaySettings Read(const std::string& AFileName);
};

// The login, code, order-key and booking commands that are rate-limited unless the settings name others.
const std::vector<std::string>& DefaultRateLimitedCommands();

}  // namespace nuvra
