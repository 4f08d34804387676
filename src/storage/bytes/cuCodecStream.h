#pragma once
// Byte streams of the column block codec: a writer that appends to a byte buffer and a reader over a byte
// range that checks every read against the bytes left.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "cuException.h"

namespace nuvra {

// Appends bytes to a buffer it owns; Bytes() hands the result out.
class TCodecWriter {
 public:
  void WriteByte(std::uint8_t AValue) { FBytes.push_back(static_cast<char>(AValue)); }
  void WriteBytes(const void* AData, std::size_t ASize) { FBytes.append(static_cast<const char*>(AData), ASize); }
  void WriteUInt32LE(std::uint32_t AValue);
  void WriteUInt64LE(std::uint64_t AValue);
  void Reserve(std::size_t ASize) { FBytes.reserve(FBytes.size() + ASize); }

  const std::string& Bytes() const { return FBytes; }
  std::string TakeBytes() { return std::move(FBytes); }
  std::size_t Size() const { return FBytes.size(); }

 private:
  std::string FBytes;
};

// Reads from a byte range it does not own; reading past its end raises EStreamError "Stream read error".
class TCodecReader {
 public:
  explicit TCodecReader(std::string_view ABytes)
      : FPos(reinterpret_cast<const std::uint8_t*>(ABytes.data())), FEnd(FPos + ABytes.size()) {}

  std::size_t Remaining() const { return static_cast<std::size_t>(FEnd - FPos); }
  bool AtEnd() const { return FPos == FEnd; }

  std::uint8_t ReadByte() {
    if (FPos == FEnd) RaiseReadError();
    return *FPos++;
  }
  // The next ASize bytes, which stay owned by the underlying buffer.
  const std::uint8_t* ReadBytes(std::size_t ASize) {
    if (ASize > Remaining()) RaiseReadError();
    const std::uint8_t* start = FPos;
    FPos += ASize;
    return start;
  }
  std::uint32_t ReadUInt32LE();
  std::uint64_t ReadUInt64LE();
  double ReadDouble();

  // Fails with the read error unless at least ASize bytes are left; used before allocating for a count.
  void Require(std::size_t ASize) const {
    if (ASize > Remaining()) RaiseReadError();
  }
  // Direct access for the hot decoding loops, which check Remaining() themselves.
  const std::uint8_t* Position() const { return FPos; }
  const std::uint8_t* End() const { return FEnd; }
  void SetPosition(const std::uint8_t* APos) { FPos = APos; }

  [[noreturn]] static void RaiseReadError();

 private:
  const std::uint8_t* FPos;
  const std::uint8_t* FEnd;
};

}  // namespace nuvra
