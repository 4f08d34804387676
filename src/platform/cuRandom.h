#pragma once
// The kernel's cryptographic random source: random bytes, uniform random numbers and random GUIDs with
// their braced text form.

#include <cstddef>
#include <cstdint>
#include <string>

namespace nuvra {

// A 128-bit globally unique identifier in the usual field layout.
struct TGUID {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0;
  std::uint16_t D3 = 0;
  std::uint8_t D4[8] = {};

  friend bool operator==(const TGUID&, const TGUID&) = default;
};

// Fills ABuffer with ACount cryptographically random bytes; raises std::system_error when the source fails.
void RandomBytes(void* ABuffer, std::size_t ACount);

// A uniformly distributed number from 0 to ALimit - 1 (0 when ALimit is 0).
std::uint32_t RandomBelow(std::uint32_t ALimit);

// A new random GUID (version 4, variant 1); raises std::system_error when the random source fails.
TGUID NewGUID();

// The braced text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with upper-case hexadecimal digits.
std::string GUIDToString(const TGUID& AGUID);

}  // namespace nuvra
