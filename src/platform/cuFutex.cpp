#include "cuFutex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <climits>

namespace nuvra {

// The word lies in memory shared between processes, so the futex is not a private one.
void FutexWait(const std::uint32_t* AWord, std::uint32_t AExpected, std::chrono::microseconds ATimeout) {
  if (ATimeout.count() <= 0) return;
  timespec timeout{};
  timeout.tv_sec = static_cast<time_t>(ATimeout.count() / 1000000);
  timeout.tv_nsec = static_cast<long>(ATimeout.count() % 1000000) * 1000;
  ::syscall(SYS_futex, AWord, FUTEX_WAIT, AExpected, &timeout, nullptr, 0);
}

void FutexWakeAll(const std::uint32_t* AWord) { ::syscall(SYS_futex, AWord, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0); }

}  // namespace nuvra
