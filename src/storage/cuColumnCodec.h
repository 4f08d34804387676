#pragma once
// Primitive encodings of the column block codec: variable-length integers (plain and zig-zag), length-
// prefixed UTF-8 texts, text lists and bit maps, each as a write and a read operation on a codec stream.

#include <cstdint>
#include <string>
#include <string_view>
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

// Raises the codec's error for a value that does not fit its width: "Значение вне диапазона".
[[noreturn]] void RaiseValueOutOfRange();

// Unsigned variable-length integers: seven bits per byte, the top bit announcing a further byte, every
// continued byte carrying one unit less so that each value has exactly one form.
void WriteUIntVar(TCodecWriter& AStream, std::uint32_t AValue);
void WriteUInt64Var(TCodecWriter& AStream, std::uint64_t AValue);
std::uint32_t ReadUIntVar(TCodecReader& AStream);
std::uint64_t ReadUInt64Var(TCodecReader& AStream);

// Signed forms: zig-zag mapped so that small magnitudes of either sign stay short.
void WriteIntVar(TCodecWriter& AStream, std::int32_t AValue);
void WriteInt64Var(TCodecWriter& AStream, std::int64_t AValue);
std::int32_t ReadIntVar(TCodecReader& AStream);
std::int64_t ReadInt64Var(TCodecReader& AStream);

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

}  // namespace nuvra
