#include "cuCodecStream.h"

#include <bit>
#include <cstring>

namespace nuvra {

// The fixed-width numbers are little-endian on disk and copied as they are in memory.
static_assert(std::endian::native == std::endian::little);

void TCodecWriter::WriteUInt32LE(std::uint32_t AValue) { WriteBytes(&AValue, sizeof AValue); }

void TCodecWriter::WriteUInt64LE(std::uint64_t AValue) { WriteBytes(&AValue, sizeof AValue); }

std::uint32_t TCodecReader::ReadUInt32LE() {
  std::uint32_t value;
  std::memcpy(&value, ReadBytes(sizeof value), sizeof value);
  return value;
}

std::uint64_t TCodecReader::ReadUInt64LE() {
  std::uint64_t value;
  std::memcpy(&value, ReadBytes(sizeof value), sizeof value);
  return value;
}

double TCodecReader::ReadDouble() { return std::bit_cast<double>(ReadUInt64LE()); }

void TCodecReader::RaiseReadError() { throw EStreamError("Stream read error"); }

}  // namespace nuvra
