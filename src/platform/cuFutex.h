#pragma once
// Futex waits and wake-ups on a 32-bit word of memory shared between processes: the wake-up two sides of a
// shared block use so that neither has to poll.

#include <chrono>
#include <cstdint>

namespace nuvra {

// Sleeps while the word at AWord still holds AExpected, at most ATimeout; returns at once when it differs.
// A wake-up, a signal or the time-out ends the wait; the caller looks at the word again.
void FutexWait(const std::uint32_t* AWord, std::uint32_t AExpected, std::chrono::microseconds ATimeout);

// Wakes every process and thread waiting on the word at AWord.
void FutexWakeAll(const std::uint32_t* AWord);

}  // namespace nuvra
