#include "ProcessMemory.h"

#include <fstream>
#include <string>
#include <string_view>

namespace nuvra::bench {

namespace {

// The value of the line AKey (e.g. "VmRSS:") of /proc/self/status, given there in kB; 0 when missing.
std::int64_t StatusKilobytes(std::string_view AKey) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with(AKey)) return std::stoll(line.substr(AKey.size()));
  return 0;
}

}  // namespace

std::int64_t ResidentBytes() { return StatusKilobytes("VmRSS:") * 1024; }

std::int64_t PeakResidentBytes() { return StatusKilobytes("VmHWM:") * 1024; }

}  // namespace nuvra::bench
