#pragma once
// TSessionStore: the sessions of browser users, held by the gateway. A browser login's session string stays
// here; the browser gets only a random token (its cookie), and the store keeps no token, only its SHA-256.

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace nuvra {

// Thread-safe. A session ends when unused for the idle lifetime, at the absolute lifetime after it began, or
// when ended. With a file name the sessions are written to that file (readable by its owner only) whenever
// one begins or ends, and by SaveWhenUsed once they were used, and read from it at construction, so they
// outlive a restart of the gateway.
class TSessionStore {
 public:
  using TClock = std::chrono::system_clock;

  TSessionStore(std::chrono::seconds AIdleLifetime, std::chrono::seconds AAbsoluteLifetime, std::string AFileName);

  // Begins a session of ASession on AAccount; answers its token (256 random bits as 64 hex digits).
  std::string Begin(std::string_view AAccount, std::string_view ASession, TClock::time_point ANow = TClock::now());
  // The session string of AToken on AAccount, marked as used; none for a token not issued for AAccount, or
  // whose session has ended.
  std::optional<std::string> Find(std::string_view AAccount, std::string_view AToken,
                                  TClock::time_point ANow = TClock::now());
  // Ends the session of AToken (nothing when there is none).
  void End(std::string_view AToken);
  // Writes the file when sessions were used since the last write.
  void SaveWhenUsed();

 private:
  struct TSession {
    std::string Account;
    std::string Session;
    TClock::time_point Began;
    TClock::time_point Used;
  };
  bool HasEnded(const TSession& ASession, TClock::time_point ANow) const;
  void Load();
  void Save();  // under FMutex

  const std::chrono::seconds FIdleLifetime;
  const std::chrono::seconds FAbsoluteLifetime;
  const std::string FFileName;
  std::mutex FMutex;
  std::map<std::string, TSession, std::less<>> FSessions;  // by the token's digest
  bool FUsed = false;
};

}  // namespace nuvra
