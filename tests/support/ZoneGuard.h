#pragma once
// TZoneGuard: a test's time zone, the process's one restored when the guard goes.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace nuvra::test {

// Sets the process's time zone (TZ) to AZone for the guard's scope.
class TZoneGuard {
 public:
  explicit TZoneGuard(const char* AZone) {
    if (const char* zone = std::getenv("TZ")) FSaved = zone;
    setenv("TZ", AZone, 1);
    tzset();
  }
  ~TZoneGuard() {
    if (FSaved) {
      setenv("TZ", FSaved->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  TZoneGuard(const TZoneGuard&) = delete;
  TZoneGuard& operator=(const TZoneGuard&) = delete;

 private:
  std::optional<std::string> FSaved;
};

}  // namespace nuvra::test
