#pragma once
// Column blocks: one field's values for all saved records as a header, an entry count, optional bit maps
// and the values in a compact form chosen per column. Eight block kinds, each a writer from typed arrays and
// a reader back into them. The codec is pure: it knows bytes and arrays, nothing of tables.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "cuCodecStream.h"
#include "cuColumnCodec.h"

namespace nuvra {

inline constexpr std::int32_t ColumnBlockFormat = 256;

// The header flags; each member is the bit of its position (cbfHasNulls = 1 ... cbfWithSeconds = 128).
enum class TColumnBlockFlag : std::uint8_t {
  cbfHasNulls,
  cbfAllNull,
  cbfAllZero,
  cbfDictionary,
  cbfAllIntegral,
  cbfIntegralMask,
  cbfDelta,
  cbfWithSeconds,
};

// A set of header flags, stored as the 32-bit word the header carries.
class TColumnBlockFlags {
 public:
  constexpr TColumnBlockFlags() = default;
  static constexpr TColumnBlockFlags FromRaw(std::uint32_t ABits) { return TColumnBlockFlags(ABits); }

  constexpr bool Contains(TColumnBlockFlag AFlag) const { return (FBits & Bit(AFlag)) != 0; }
  constexpr TColumnBlockFlags& Include(TColumnBlockFlag AFlag) {
    FBits |= Bit(AFlag);
    return *this;
  }
  constexpr std::uint32_t Raw() const { return FBits; }
  friend constexpr bool operator==(TColumnBlockFlags A, TColumnBlockFlags B) = default;

 private:
  constexpr explicit TColumnBlockFlags(std::uint32_t ABits) : FBits(ABits) {}
  static constexpr std::uint32_t Bit(TColumnBlockFlag AFlag) { return 1u << static_cast<unsigned>(AFlag); }
  std::uint32_t FBits = 0;
};

// Values read from a block of a kind that may hold nulls: one value per entry (0 for a null entry) and the
// null flags, empty when the block had no null map.
template <typename TArray>
struct TNullableColumn {
  TArray Values;
  TBooleanArray Nulls;
};

// The texts already in a field's text table, each with its position in the table (case-sensitive).
class TTextIndex {
 public:
  // The position of AText, or -1 when it is not in the table.
  std::int64_t Find(std::string_view AText) const;
  // Appends AText to ATable and enters it with its new position; the text must not be in the index yet.
  std::uint32_t Append(std::string_view AText, TTextArray& ATable);

 private:
  struct THash {
    using is_transparent = void;
    std::size_t operator()(std::string_view AText) const { return std::hash<std::string_view>{}(AText); }
  };
  std::unordered_map<std::string, std::uint32_t, THash, std::equal_to<>> FPositions;
};

// Writers. A non-empty null-flag array must have one flag per value (1 = the record has no value).
void WriteBooleanBlock(TCodecWriter& AStream, const TBooleanArray& AValues);
void WriteIntegerBlock(TCodecWriter& AStream, const TIntegerArray& AValues, const TBooleanArray& ANulls);
// Integral values (finite, below 2^53 in magnitude, without fraction) are written as whole numbers.
void WriteFloatBlock(TCodecWriter& AStream, const TFloatArray& AValues, const TBooleanArray& ANulls);
void WriteCurrencyBlock(TCodecWriter& AStream, const TCurrencyArray& AValues, const TBooleanArray& ANulls);
// Day numbers must be finite and below 2^53 in magnitude; their fractions are dropped.
void WriteDateBlock(TCodecWriter& AStream, const TDateArray& AValues, const TBooleanArray& ANulls);
// Times keep hours and minutes, and seconds when AWithSeconds; milliseconds are dropped.
void WriteTimeBlock(TCodecWriter& AStream, const TTimeArray& AValues, const TBooleanArray& ANulls, bool AWithSeconds);
void WriteStringBlock(TCodecWriter& AStream, const TTextArray& AValues);
// Writes positions into the field's text table ATable, appending the texts it does not hold yet (through
// AIndex); the caller writes the table after the block.
void WriteDictionaryStringBlock(TCodecWriter& AStream, const TTextArray& AValues, TTextArray& ATable,
                                TTextIndex& AIndex);

// Readers. A block announcing more than AMaxCount entries fails with "Invalid data block size" before
// anything is allocated; pass the number of records the caller can take.
TBooleanArray ReadBooleanBlock(TCodecReader& AStream, std::size_t AMaxCount);
TNullableColumn<TIntegerArray> ReadIntegerBlock(TCodecReader& AStream, std::size_t AMaxCount);
TNullableColumn<TFloatArray> ReadFloatBlock(TCodecReader& AStream, std::size_t AMaxCount);
TNullableColumn<TCurrencyArray> ReadCurrencyBlock(TCodecReader& AStream, std::size_t AMaxCount);
TNullableColumn<TDateArray> ReadDateBlock(TCodecReader& AStream, std::size_t AMaxCount);
TNullableColumn<TTimeArray> ReadTimeBlock(TCodecReader& AStream, std::size_t AMaxCount);
TTextArray ReadStringBlock(TCodecReader& AStream, std::size_t AMaxCount);
// Maps each position to its text in ATable; a position outside the table fails with ERangeError.
TTextArray ReadDictionaryStringBlock(TCodecReader& AStream, std::size_t AMaxCount, const TTextArray& ATable);
// The same without copying the texts: views into ATable, which must outlive them.
TTextViews ReadDictionaryTextViews(TCodecReader& AStream, std::size_t AMaxCount, const TTextArray& ATable);

}  // namespace nuvra
