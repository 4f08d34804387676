#pragma once
// Primitive encodings of the column block codec: variable-length integers (plain and zig-zag), length-
// prefixed UTF-8 texts, text lists and bit maps, each as a write and a read operation on a codec stream.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "cuCodecStream.h"

namespace nuvra {

// The typed arrays exchanged with the block functions, one entry per record in record order.
using TBooleanArray = std::vector<std::uint8_t>;  // 0 or 1; also the null flags (1 = no value)
using TIntegerArray = std::vector<std::int32_t>;
using TFloatArray = std::vector<double>;
using TCurrencyArray = std::vector<std::int64_t>;  // amounts x 10000
using TDateArray = std::vector<double>;            // day numbers
using TTimeArray = std::vector<double>;            // fractions of a day
using TTextArray = std::vector<std::string>;
using TTextViews = std::vector<std::string_view>;

// Raises the codec's error for a value that does not fit its width: "Значение вне диапазона".
[[noreturn]] void RaiseValueOutOfRange();

// Unsigned variable-length integers: seven bits per byte, the top bit announcing a further byte, every
// continued byte carrying one unit less so that each value has exactly one form. A form beyond the width (a
// fifth byte above 14 or a sixth byte for 32 bits, a tenth byte other than 0 or an eleventh for 64 bits, a
// sum beyond the width) fails with "Значение вне диапазона"; data ending inside a form with the stream's read
// error. The readers decode the forms of one and two bytes, which hold most values, in place.
void WriteUIntVar(TCodecWriter& AStream, std::uint32_t AValue);
void WriteUInt64Var(TCodecWriter& AStream, std::uint64_t AValue);
inline std::uint32_t ReadUIntVar(TCodecReader& AStream);
inline std::uint64_t ReadUInt64Var(TCodecReader& AStream);

// Signed forms: zig-zag mapped so that small magnitudes of either sign stay short.
void WriteIntVar(TCodecWriter& AStream, std::int32_t AValue);
void WriteInt64Var(TCodecWriter& AStream, std::int64_t AValue);
inline std::int32_t ReadIntVar(TCodecReader& AStream);
inline std::int64_t ReadInt64Var(TCodecReader& AStream);

// A text as its UTF-8 byte count (WriteUIntVar) followed by the bytes.
void WriteUTF8String(TCodecWriter& AStream, std::string_view AText);
std::string ReadUTF8String(TCodecReader& AStream);

// A count followed by that many texts. Reading appends to AList, after emptying it when AClear is set.
void WriteStringList(TCodecWriter& AStream, const TTextArray& AList);
void ReadStringList(TCodecReader& AStream, TTextArray& AList, bool AClear);

// Flags packed eight per byte, least significant bit first; the unused high bits of the last byte are 0.
void WriteBitmap(TCodecWriter& AStream, const TBooleanArray& AFlags);
TBooleanArray ReadBitmap(TCodecReader& AStream, std::size_t ACount);
// The flag count (WriteUIntVar), then the bit map.
void WriteCountedBitmap(TCodecWriter& AStream, const TBooleanArray& AFlags);
TBooleanArray ReadCountedBitmap(TCodecReader& AStream);

// Bytes a bit map of ACount flags takes.
constexpr std::size_t BitmapSize(std::size_t ACount) { return (ACount + 7) / 8; }

// --- Inline parts of the variable-length readers ---------------------------------------------------------

// The full readers, for forms longer than two bytes (and for damaged ones).
std::uint32_t ReadLongUIntVar(TCodecReader& AStream);
std::uint64_t ReadLongUInt64Var(TCodecReader& AStream);

// Decodes a one- or two-byte form in place; false (nothing read) for any other.
inline bool TryReadShortVar(TCodecReader& AStream, std::uint32_t& AValue) {
  const std::uint8_t* pos = AStream.Position();
  const std::size_t left = static_cast<std::size_t>(AStream.End() - pos);
  if (left >= 1 && pos[0] < 0x80) {
    AValue = pos[0];
    AStream.SetPosition(pos + 1);
    return true;
  }
  if (left >= 2 && pos[1] < 0x80) {
    AValue = pos[0] + (std::uint32_t(pos[1]) << 7);
    AStream.SetPosition(pos + 2);
    return true;
  }
  return false;
}

template <typename TUnsigned>
constexpr auto UnZigZag(TUnsigned AValue) {
  return static_cast<std::make_signed_t<TUnsigned>>((AValue >> 1) ^ (TUnsigned(0) - (AValue & 1)));
}

inline std::uint32_t ReadUIntVar(TCodecReader& AStream) {
  std::uint32_t value;
  return TryReadShortVar(AStream, value) ? value : ReadLongUIntVar(AStream);
}

inline std::uint64_t ReadUInt64Var(TCodecReader& AStream) {
  std::uint32_t value;
  return TryReadShortVar(AStream, value) ? value : ReadLongUInt64Var(AStream);
}

inline std::int32_t ReadIntVar(TCodecReader& AStream) { return UnZigZag(ReadUIntVar(AStream)); }

inline std::int64_t ReadInt64Var(TCodecReader& AStream) { return UnZigZag(ReadUInt64Var(AStream)); }

}  // namespace nuvra
