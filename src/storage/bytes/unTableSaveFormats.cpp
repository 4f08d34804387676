/*
 * Converts format version numbers to and from their eight-byte little-endian signature. Builds the
 * process-wide list of formats, which finds a format by the version that a stream or file starts
 * with; GetFromFile reads only the first eight bytes of the file.
 */
#include "unTableSaveFormats.h"

#include "cuFileBytes.h"

namespace nuvra {

TFormatSignature FormatSignature(std::int64_t AVersion) {
  TFormatSignature signature;
  // The unsigned copy keeps the bit pattern of a negative version and shifts without sign
  // extension. The low byte goes first, so 0x0102 becomes 02 01 00 00 00 00 00 00.
  auto value = static_cast<std::uint64_t>(AVersion);
  for (std::uint8_t& byte : signature) {
    byte = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  }
  return signature;
}

void WriteFormatVersion(TCodecWriter& AStream, std::int64_t AVersion) {
  const TFormatSignature signature = FormatSignature(AVersion);
  AStream.WriteBytes(signature.data(), signature.size());
}

// Casting back to signed makes this the inverse of FormatSignature for every version.
std::int64_t ReadFormatVersion(TCodecReader& AStream) { return static_cast<std::int64_t>(AStream.ReadUInt64LE()); }

const TNuvraTableSaveFormatClass* TNuvraTableSaveFormats::FindByVersion(std::int64_t AVersion) const {
  for (const TNuvraTableSaveFormatClass* format : FItems) {
    // A linear scan over the few formats; if two entries share a version, the earlier one wins.
    if (format->Version == AVersion) return format;
  }
  return nullptr;
}

const TNuvraTableSaveFormatClass* TNuvraTableSaveFormats::GetFromStream(TCodecReader& AStream) const {
  return FindByVersion(ReadFormatVersion(AStream));
}

const TNuvraTableSaveFormatClass* TNuvraTableSaveFormats::GetFromFile(const std::string& AFileName) const {
  const std::string start = ReadFileBytes(AFileName, cFormatVersionSize);
  TCodecReader reader(start);
  return GetFromStream(reader);
}

const TNuvraTableSaveFormats& TableSaveFormats() {
  // A function-local static is built once on the first call, and that initialization is
  // thread-safe. The list only points at the inline constants, which live for the whole program.
  static const TNuvraTableSaveFormats formats = [] {
    TNuvraTableSaveFormats list;
    for (const TNuvraTableSaveFormatClass* format :
         {&cByRowsFormat, &cByColumnsFormat, &cByColumnsV2Format, &cByColumnsV3Format}) {
      list.Add(*format);
    }
    return list;
  }();
  return formats;
}

}  // namespace nuvra
