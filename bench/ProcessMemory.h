#pragma once
// The resident memory of this process, as the kernel reports it in /proc/self/status.

#include <cstdint>

namespace nuvra::bench {

// The resident set now ("VmRSS") and its peak since the process started ("VmHWM"), in bytes.
std::int64_t ResidentBytes();
std::int64_t PeakResidentBytes();

}  // namespace nuvra::bench
