/*
 * Implements the primitive encodings declared in the header on a codec stream. Unsigned integers
 * are written in a bijective base-128 form, where each continued byte carries one unit less, and
 * read back by summing every byte times 128 to the power of its position. Signed integers pass
 * through zig-zag first. Texts, text lists and counted bit maps are built from these integers plus
 * raw bytes, and each reader either moves past a whole form or raises.
 */
#include "cuColumnCodec.h"

#include <limits>

namespace nuvra {

namespace {

constexpr std::uint8_t ContinueBit = 0x80;

template <typename TUnsigned>
void WriteVarUnsigned(TCodecWriter& AStream, TUnsigned AValue) {
  std::uint8_t buffer[10];
  std::size_t length = 0;
  // Example: 300 gives 0xAC (44 with the continue bit), then (300 >> 7) - 1 = 1, so the form is AC
  // 01; the reader sums 172 + 1 × 128 = 300. Ten buffer bytes cover any 64-bit value.
  while (AValue > 127) {
    buffer[length++] = static_cast<std::uint8_t>((AValue & 127) | ContinueBit);
    AValue = (AValue >> 7) - 1;
  }
  buffer[length++] = static_cast<std::uint8_t>(AValue);
  AStream.WriteBytes(buffer, length);
}

// Sums every byte (top bit included) times 128^i. The byte at AMaxBytes - 1 must not exceed ALastByteLimit,
// and the sum must not exceed AMaxValue.
std::uint64_t ReadVarUnsigned(TCodecReader& AStream, int AMaxBytes, std::uint8_t ALastByteLimit,
                              std::uint64_t AMaxValue) {
  const std::uint8_t* pos = AStream.Position();
  const std::uint8_t* end = AStream.End();
  std::uint64_t value = 0;
  for (int index = 0;; ++index) {
    // When the data ends inside a form, the stream is left at its end before the read error is
    // raised; on a range error it stays at the start of the form.
    if (pos == end) {
      AStream.SetPosition(pos);
      TCodecReader::RaiseReadError();
    }
    const std::uint8_t byte = *pos++;
    // The limit is below 128, so the byte at the last allowed index can never carry a continue
    // bit, and the shift below never goes past 7 × (AMaxBytes - 1).
    if (index == AMaxBytes - 1 && byte > ALastByteLimit) RaiseValueOutOfRange();
    if (__builtin_add_overflow(value, std::uint64_t(byte) << (7 * index), &value)) RaiseValueOutOfRange();
    if ((byte & ContinueBit) == 0) break;
  }
  if (value > AMaxValue) RaiseValueOutOfRange();
  AStream.SetPosition(pos);
  return value;
}

// Maps 0, -1, 1, -2, 2 to 0, 1, 2, 3, 4: the arithmetic shift spreads the sign bit over every bit,
// which flips the doubled value for negatives.
template <typename TSigned, typename TUnsigned = std::make_unsigned_t<TSigned>>
TUnsigned ZigZag(TSigned AValue) {
  return (static_cast<TUnsigned>(AValue) << 1) ^ static_cast<TUnsigned>(AValue >> (sizeof(TSigned) * 8 - 1));
}

}  // namespace

void RaiseValueOutOfRange() { throw Exception("Значение вне диапазона"); }

void WriteUIntVar(TCodecWriter& AStream, std::uint32_t AValue) { WriteVarUnsigned(AStream, AValue); }

void WriteUInt64Var(TCodecWriter& AStream, std::uint64_t AValue) { WriteVarUnsigned(AStream, AValue); }

std::uint32_t ReadLongUIntVar(TCodecReader& AStream) {
  // A fifth byte of at most 14 still allows some sums just above 2^32 - 1, and the maximum check
  // rejects those.
  return static_cast<std::uint32_t>(ReadVarUnsigned(AStream, 5, 14, std::numeric_limits<std::uint32_t>::max()));
}

std::uint64_t ReadLongUInt64Var(TCodecReader& AStream) {
  // With the tenth byte held to 0 and the maximum at full width, oversized forms here are caught
  // only by the overflow check on the sum.
  return ReadVarUnsigned(AStream, 10, 0, std::numeric_limits<std::uint64_t>::max());
}

void WriteIntVar(TCodecWriter& AStream, std::int32_t AValue) { WriteUIntVar(AStream, ZigZag(AValue)); }

void WriteInt64Var(TCodecWriter& AStream, std::int64_t AValue) { WriteUInt64Var(AStream, ZigZag(AValue)); }

void WriteUTF8String(TCodecWriter& AStream, std::string_view AText) {
  if (AText.size() > std::numeric_limits<std::uint32_t>::max()) RaiseValueOutOfRange();
  WriteUIntVar(AStream, static_cast<std::uint32_t>(AText.size()));
  AStream.WriteBytes(AText.data(), AText.size());
}

std::string ReadUTF8String(TCodecReader& AStream) {
  const std::uint32_t size = ReadUIntVar(AStream);
  // An empty text asks the stream for no bytes.
  if (size == 0) return {};
  const std::uint8_t* bytes = AStream.ReadBytes(size);
  return std::string(reinterpret_cast<const char*>(bytes), size);
}

void WriteStringList(TCodecWriter& AStream, const TTextArray& AList) {
  if (AList.size() > std::numeric_limits<std::uint32_t>::max()) RaiseValueOutOfRange();
  WriteUIntVar(AStream, static_cast<std::uint32_t>(AList.size()));
  for (const std::string& text : AList) WriteUTF8String(AStream, text);
}

void ReadStringList(TCodecReader& AStream, TTextArray& AList, bool AClear) {
  const std::uint32_t count = ReadUIntVar(AStream);
  AStream.Require(count);  // every text takes at least its one-byte length
  if (AClear) AList.clear();
  AList.reserve(AList.size() + count);
  for (std::uint32_t index = 0; index < count; ++index) AList.push_back(ReadUTF8String(AStream));
}

void WriteBitmap(TCodecWriter& AStream, const TBooleanArray& AFlags) {
  const std::size_t count = AFlags.size();
  // The buffer starts zeroed, so only set flags add bits; index 10, for example, sets bit 2 of
  // byte 1.
  std::string bytes(BitmapSize(count), '\0');
  for (std::size_t index = 0; index < count; ++index) {
    if (AFlags[index]) bytes[index >> 3] = static_cast<char>(bytes[index >> 3] | (1 << (index & 7)));
  }
  AStream.WriteBytes(bytes.data(), bytes.size());
}

TBooleanArray ReadBitmap(TCodecReader& AStream, std::size_t ACount) {
  const std::uint8_t* bytes = AStream.ReadBytes(BitmapSize(ACount));
  TBooleanArray flags(ACount);
  // Bits past ACount in the last byte are read but not checked.
  for (std::size_t index = 0; index < ACount; ++index) flags[index] = (bytes[index >> 3] >> (index & 7)) & 1;
  return flags;
}

void WriteCountedBitmap(TCodecWriter& AStream, const TBooleanArray& AFlags) {
  if (AFlags.size() > std::numeric_limits<std::uint32_t>::max()) RaiseValueOutOfRange();
  WriteUIntVar(AStream, static_cast<std::uint32_t>(AFlags.size()));
  WriteBitmap(AStream, AFlags);
}

// The bit map then takes (count + 7) / 8 bytes, for example 3 bytes for 17 flags.
TBooleanArray ReadCountedBitmap(TCodecReader& AStream) { return ReadBitmap(AStream, ReadUIntVar(AStream)); }

}  // namespace nuvra
