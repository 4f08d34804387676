/*
 * Draws bytes from the kernel through getrandom. The other functions are built on RandomBytes:
 * RandomBelow keeps drawing 32-bit words until one falls in an unbiased range, and NewGUID fills
 * all 16 bytes and then sets the version and variant bits.
 */
#include "cuRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <system_error>

namespace nuvra {

void RandomBytes(void* ABuffer, std::size_t ACount) {
  auto* next = static_cast<unsigned char*>(ABuffer);
  while (ACount > 0) {
    // getrandom may return fewer bytes than asked, so the loop goes on from where the last call
    // stopped. A call interrupted by a signal is simply tried again.
    const ssize_t got = ::getrandom(next, ACount, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    next += got;
    ACount -= static_cast<std::size_t>(got);
  }
}

std::uint32_t RandomBelow(std::uint32_t ALimit) {
  if (ALimit == 0) return 0;
  // Values at or above the largest multiple of ALimit are drawn again, so every result is equally likely.
  const std::uint64_t range = std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1;
  // For ALimit 3: range 4294967296 leaves remainder 1, so accepted is 4294967295 and only that one
  // value is drawn again. For a power of two, accepted equals range and no value is ever drawn
  // again.
  const std::uint64_t accepted = range - range % ALimit;
  for (;;) {
    std::uint32_t value;
    RandomBytes(&value, sizeof value);
    if (value < accepted) return value % ALimit;
  }
}

TGUID NewGUID() {
  TGUID result;
  RandomBytes(&result, sizeof result);
  // The top four bits of D3 become 0100, the version. The top two bits of D4[0] become 10, the
  // variant.
  result.D3 = static_cast<std::uint16_t>((result.D3 & 0x0FFF) | 0x4000);
  result.D4[0] = static_cast<std::uint8_t>((result.D4[0] & 0x3F) | 0x80);
  return result;
}

std::string GUIDToString(const TGUID& AGUID) {
  // 38 characters of text plus the terminating zero.
  char text[39];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", AGUID.D1, AGUID.D2, AGUID.D3,
                AGUID.D4[0], AGUID.D4[1], AGUID.D4[2], AGUID.D4[3], AGUID.D4[4], AGUID.D4[5], AGUID.D4[6], AGUID.D4[7]);
  return text;
}

}  // namespace nuvra
