/*
 * Encodes typed columns into self-checking blocks and decodes them. The columns can be booleans,
 * integers, floats, currency, dates, times, texts and dictionary texts. Every block starts with
 * the format number, a flag word, the entry count as a variable-length integer and, for a mixed
 * null column, the null map; a value section follows unless the flags say every entry is null or
 * zero. Readers check the format, the flags each block kind allows and the count against AMaxCount
 * before they allocate. Dictionary blocks store positions in a text table that the caller keeps
 * across blocks and passes in the same order when reading.
 */
#include "cuColumnBlocks.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "cuDateTime.h"

namespace nuvra {

namespace {

using enum TColumnBlockFlag;

[[noreturn]] void RaiseUnknownFormat() { throw Exception("Неизвестная версия формата"); }
[[noreturn]] void RaiseDamagedBlock() { throw Exception("Неизвестная версия формата или поврежденные данные"); }
[[noreturn]] void RaiseBlockTooLarge() { throw Exception("Invalid data block size"); }

// Day numbers and whole numbers of floats stay below this magnitude, where every integer is exact.
constexpr double ExactIntegerLimit = 9007199254740992.0;  // 2^53

// Counts and table positions are stored as 32-bit values; anything larger raises the
// value-out-of-range error.
std::uint32_t CheckedCount(std::size_t ACount) {
  if (ACount > std::numeric_limits<std::uint32_t>::max()) RaiseValueOutOfRange();
  return static_cast<std::uint32_t>(ACount);
}

// Calls AProcess for the value of every record that has one, in record order.
template <typename TArray, typename TProcess>
void ForEachPresent(const TArray& AValues, const TBooleanArray& ANulls, TProcess AProcess) {
  // An empty null map means no entry is null. A non-empty map is indexed alongside the values, so
  // it must be at least as long.
  if (ANulls.empty()) {
    for (const auto& value : AValues) AProcess(value);
    return;
  }
  for (std::size_t index = 0; index < AValues.size(); ++index) {
    if (!ANulls[index]) AProcess(AValues[index]);
  }
}

template <typename TArray, typename TPredicate>
bool AllPresent(const TArray& AValues, const TBooleanArray& ANulls, TPredicate APredicate) {
  // With no present value the result is true. After the first false the predicate is no longer
  // called, but the loop still runs to the end.
  bool result = true;
  ForEachPresent(AValues, ANulls, [&](const auto& AValue) { result = result && APredicate(AValue); });
  return result;
}

// --- Writing ---------------------------------------------------------------------------------------------

// The null part of a block's flags: cbfHasNulls for a given null map, cbfAllNull when every flag is set.
TColumnBlockFlags NullFlags(std::size_t ACount, const TBooleanArray& ANulls) {
  // For example, {1,1} gives HasNulls with AllNull, {0,1} gives only HasNulls, and an empty map
  // gives no flags. A map whose length differs from the values is refused.
  TColumnBlockFlags flags;
  if (ANulls.empty()) return flags;
  if (ANulls.size() != ACount) throw EInvalidOperation("The null flags do not match the values of the column");
  flags.Include(cbfHasNulls);
  bool allNull = true;
  for (std::uint8_t isNull : ANulls) allNull = allNull && isNull;
  if (allNull) flags.Include(cbfAllNull);
  return flags;
}

// The readers use the same test through ValuesFollow, so a writer and its reader always agree on
// whether a value section follows.
bool HasValueSection(TColumnBlockFlags AFlags) { return !AFlags.Contains(cbfAllNull) && !AFlags.Contains(cbfAllZero); }

// Header, entry count and, unless every entry is null, the null map.
void WriteBlockStart(TCodecWriter& AStream, TColumnBlockFlags AFlags, std::size_t ACount, const TBooleanArray& ANulls) {
  AStream.WriteUInt32LE(static_cast<std::uint32_t>(ColumnBlockFormat));
  AStream.WriteUInt32LE(AFlags.Raw());
  WriteUIntVar(AStream, CheckedCount(ACount));
  // An all-null column writes no map, because the reader rebuilds it as all ones from the flag.
  if (AFlags.Contains(cbfHasNulls) && !AFlags.Contains(cbfAllNull)) WriteBitmap(AStream, ANulls);
}

// --- Reading ---------------------------------------------------------------------------------------------

// What precedes the values of a block.
struct TBlockStart {
  TColumnBlockFlags Flags;
  std::size_t Count = 0;
  TBooleanArray Nulls;      // empty without a null map
  std::size_t Present = 0;  // entries that have a value

  bool ValuesFollow() const { return HasValueSection(Flags); }
  bool IsPresent(std::size_t AIndex) const { return Nulls.empty() || !Nulls[AIndex]; }
};

// Reads header, count and null map. AForbidden flags make the block damaged, as does a missing ARequired.
TBlockStart ReadBlockStart(TCodecReader& AStream, std::size_t AMaxCount, TColumnBlockFlags AForbidden = {},
                           TColumnBlockFlags ARequired = {}) {
  // The format is compared as a signed 32-bit number.
  if (static_cast<std::int32_t>(AStream.ReadUInt32LE()) != ColumnBlockFormat) RaiseUnknownFormat();
  TBlockStart start;
  start.Flags = TColumnBlockFlags::FromRaw(AStream.ReadUInt32LE());
  // AllNull without HasNulls is a combination no writer produces.
  if (start.Flags.Contains(cbfAllNull) && !start.Flags.Contains(cbfHasNulls)) RaiseDamagedBlock();
  if ((start.Flags.Raw() & AForbidden.Raw()) != 0 || (start.Flags.Raw() & ARequired.Raw()) != ARequired.Raw()) {
    RaiseDamagedBlock();
  }
  start.Count = ReadUIntVar(AStream);
  // Checked before the null map is allocated, so a damaged count cannot request a huge buffer.
  if (start.Count > AMaxCount) RaiseBlockTooLarge();
  if (start.Flags.Contains(cbfAllNull)) {
    // Present stays 0 here, because no entry has a value.
    start.Nulls.assign(start.Count, 1);
  } else if (start.Flags.Contains(cbfHasNulls)) {
    start.Nulls = ReadBitmap(AStream, start.Count);
    std::size_t nullCount = 0;
    for (std::uint8_t isNull : start.Nulls) nullCount += isNull;
    start.Present = start.Count - nullCount;
  } else {
    start.Present = start.Count;
  }
  return start;
}

// Reads one value per present entry with AReadValue (each takes at least one byte); absent entries stay 0.
template <typename TArray, typename TReadValue>
TNullableColumn<TArray> ReadNullableValues(TCodecReader& AStream, TBlockStart& AStart, TReadValue AReadValue) {
  TNullableColumn<TArray> column;
  // Each present value takes at least one byte, so a count larger than the bytes left fails here,
  // before the loop runs.
  if (AStart.ValuesFollow()) AStream.Require(AStart.Present);
  column.Values.resize(AStart.Count);
  if (AStart.ValuesFollow()) {
    for (std::size_t index = 0; index < AStart.Count; ++index) {
      if (AStart.IsPresent(index)) column.Values[index] = AReadValue();
    }
  }
  // The null map is moved out of AStart, which is why AStart is taken by non-const reference and
  // must not be used afterwards.
  column.Nulls = std::move(AStart.Nulls);
  return column;
}

// --- Floats and currency: whole numbers as variable-length integers, others as 8 raw bytes ------------------

struct TFloatScale {
  using TValue = double;
  static bool IsZero(double AValue) { return AValue == 0; }
  // True for finite values under 2^53 in magnitude that have no fraction: 3.0 is integral, while
  // 3.5, infinities and NaN are not.
  static bool IsIntegral(double AValue) {
    return std::isfinite(AValue) && std::fabs(AValue) < ExactIntegerLimit && std::trunc(AValue) == AValue;
  }
  // Only called on integral values, so the conversion is exact.
  static std::int64_t ToWhole(double AValue) { return static_cast<std::int64_t>(AValue); }
  static double FromWhole(std::int64_t AWhole) { return static_cast<double>(AWhole); }
  static void WriteRaw(TCodecWriter& AStream, double AValue) { AStream.WriteBytes(&AValue, sizeof AValue); }
  static double ReadRaw(TCodecReader& AStream) { return AStream.ReadDouble(); }
};

struct TCurrencyScale {
  using TValue = std::int64_t;
  // Currency values hold units times 10000. 30000 is the whole number 3, and 25000, which is 2.5,
  // is written raw.
  static constexpr std::int64_t UnitScale = 10000;
  static bool IsZero(std::int64_t AValue) { return AValue == 0; }
  static bool IsIntegral(std::int64_t AValue) { return AValue % UnitScale == 0; }
  static std::int64_t ToWhole(std::int64_t AValue) { return AValue / UnitScale; }
  static std::int64_t FromWhole(std::int64_t AWhole) {
    std::int64_t scaled;
    // A stored whole number whose scaled value does not fit in 64 bits raises the
    // value-out-of-range error.
    if (__builtin_mul_overflow(AWhole, UnitScale, &scaled)) RaiseValueOutOfRange();
    return scaled;
  }
  static void WriteRaw(TCodecWriter& AStream, std::int64_t AValue) {
    AStream.WriteUInt64LE(static_cast<std::uint64_t>(AValue));
  }
  static std::int64_t ReadRaw(TCodecReader& AStream) { return static_cast<std::int64_t>(AStream.ReadUInt64LE()); }
};

template <typename TScale>
void WriteScaledBlock(TCodecWriter& AStream, const std::vector<typename TScale::TValue>& AValues,
                      const TBooleanArray& ANulls) {
  TColumnBlockFlags flags = NullFlags(AValues.size(), ANulls);
  // The integral bitmap has one entry per present value, in record order. The second pass walks
  // the values in the same order.
  TBooleanArray integral;
  bool allZero = true;
  ForEachPresent(AValues, ANulls, [&](auto AValue) {
    allZero = allZero && TScale::IsZero(AValue);
    integral.push_back(TScale::IsIntegral(AValue));
  });
  const std::size_t present = integral.size();
  std::size_t integralCount = 0;
  for (std::uint8_t isIntegral : integral) integralCount += isIntegral;
  // With at least one present value all zero, no values are written at all. If every present value
  // is whole, each becomes a variable-length integer. Otherwise a mask marking the whole values is
  // written only when its BitmapSize bytes plus 3 are fewer than 5 for each whole value: with a
  // 13-byte bitmap and 10 whole values, 16 < 50 chooses the mask. An all-null column reaches none
  // of these branches.
  if (present > 0 && allZero) {
    flags.Include(cbfAllZero);
  } else if (integralCount > 0 && integralCount == present) {
    flags.Include(cbfAllIntegral);
  } else if (BitmapSize(present) + 3 < 5 * integralCount) {
    flags.Include(cbfIntegralMask);
  }
  WriteBlockStart(AStream, flags, AValues.size(), ANulls);
  if (!HasValueSection(flags)) return;
  const bool masked = flags.Contains(cbfIntegralMask);
  if (masked) WriteCountedBitmap(AStream, integral);
  std::size_t position = 0;
  ForEachPresent(AValues, ANulls, [&](auto AValue) {
    // Without a mask or AllIntegral, even whole values are written as raw bytes, because the
    // reader cannot tell them apart.
    if (integral[position++] && (masked || flags.Contains(cbfAllIntegral))) {
      WriteInt64Var(AStream, TScale::ToWhole(AValue));
    } else {
      TScale::WriteRaw(AStream, AValue);
    }
  });
}

template <typename TScale>
TNullableColumn<std::vector<typename TScale::TValue>> ReadScaledBlock(TCodecReader& AStream, std::size_t AMaxCount) {
  TBlockStart start = ReadBlockStart(AStream, AMaxCount);
  const bool allIntegral = start.Flags.Contains(cbfAllIntegral);
  TBooleanArray mask;
  // The mask is read only in the case where the writer writes one. Its length must match the
  // present count, because it is indexed by position among present values.
  if (start.ValuesFollow() && !allIntegral && start.Flags.Contains(cbfIntegralMask)) {
    mask = ReadCountedBitmap(AStream);
    if (mask.size() != start.Present) RaiseDamagedBlock();
  }
  std::size_t position = 0;
  return ReadNullableValues<std::vector<typename TScale::TValue>>(AStream, start, [&]() {
    // position advances once per present value, because ReadNullableValues calls this only for
    // present entries.
    const bool whole = allIntegral || (!mask.empty() && mask[position]);
    ++position;
    return whole ? TScale::FromWhole(ReadInt64Var(AStream)) : TScale::ReadRaw(AStream);
  });
}

// --- Dates and times -----------------------------------------------------------------------------------------

std::int64_t WholeDay(double ADate) {
  // Non-finite values and values of 2^53 or more in magnitude are rejected. The cast truncates
  // toward zero, so 45000.75 gives day 45000 and the time of day is dropped.
  if (!std::isfinite(ADate) || std::fabs(ADate) >= ExactIntegerLimit) RaiseValueOutOfRange();
  return static_cast<std::int64_t>(ADate);
}

// The base of a block without deltas: the mean day, rounded to the nearest whole day, ties to even.
std::int64_t MeanDay(const TDateArray& AValues, const TBooleanArray& ANulls) {
  long double sum = 0;
  std::size_t count = 0;
  ForEachPresent(AValues, ANulls, [&](double AValue) {
    sum += AValue;
    ++count;
  });
  // The mean is taken over the raw values, and nearbyint rounds in the current rounding mode, by
  // default to nearest with ties to even. Days 10 and 13 give 11.5, which becomes 12; days 10 and
  // 11 give 10.5, which becomes 10. With no present value the base is 0.
  return count == 0 ? 0 : static_cast<std::int64_t>(std::nearbyint(sum / count));
}

// The stored form of a time of day: seconds (or minutes) since midnight less half a day.
std::int32_t TimeValue(double ATime, bool AWithSeconds) {
  if (!std::isfinite(ATime)) RaiseValueOutOfRange();
  // Only the fraction counts, taken as its absolute value and rounded to whole milliseconds. The
  // modulo folds a fraction that rounds up to a full day back to 0.
  const std::int64_t milliseconds = std::llround(std::fabs(ATime - std::trunc(ATime)) * double(MSecsPerDay));
  const std::int32_t seconds = static_cast<std::int32_t>(milliseconds / MSecsPerSec % SecsPerDay);
  // Subtracting half a day centres the values around zero for the signed encoding. With 86400
  // seconds a day, 0.75 (18:00) gives 64800 − 43200 = 21600 with seconds, or 1080 − 720 = 360 in
  // minutes. Without seconds, the seconds within the minute are dropped.
  return AWithSeconds ? seconds - SecsPerDay / 2 : seconds / SecsPerMin - MinsPerDay / 2;
}

double TimeFromValue(std::int32_t AValue, bool AWithSeconds) {
  // Adding the half day back gives the units since midnight, so the result is a fraction of a day
  // from 0 to below 1, with no date and no sign.
  const std::int64_t units = std::int64_t(AValue) + (AWithSeconds ? SecsPerDay : MinsPerDay) / 2;
  return double(units) / (AWithSeconds ? SecsPerDay : MinsPerDay);
}

// Reads one text per entry with AReadText (each takes at least one byte), or empty texts when none follow.
template <typename TTexts, typename TReadText>
TTexts ReadTexts(TCodecReader& AStream, const TBlockStart& AStart, TReadText AReadText) {
  TTexts texts;
  if (!AStart.ValuesFollow()) {
    texts.resize(AStart.Count);
    return texts;
  }
  // Each stored text takes at least one byte, so an oversized count fails before the reserve.
  AStream.Require(AStart.Count);
  texts.reserve(AStart.Count);
  for (std::size_t index = 0; index < AStart.Count; ++index) texts.push_back(AReadText());
  return texts;
}

}  // namespace

// --- Text index --------------------------------------------------------------------------------------------

std::int64_t TTextIndex::Find(std::string_view AText) const {
  const auto found = FPositions.find(AText);
  // -1 marks a text that is not yet in the table; positions themselves fit in 32 bits.
  if (found == FPositions.end()) return -1;
  return found->second;
}

std::uint32_t TTextIndex::Append(std::string_view AText, TTextArray& ATable) {
  // The new text's position is the table's size before it is appended. Index and table stay in
  // step only while the same table is passed with every call.
  const std::uint32_t position = CheckedCount(ATable.size());
  ATable.emplace_back(AText);
  FPositions.emplace(std::string(AText), position);
  return position;
}

// --- Block writers -----------------------------------------------------------------------------------------

void WriteBooleanBlock(TCodecWriter& AStream, const TBooleanArray& AValues) {
  TColumnBlockFlags flags;
  // Boolean blocks never carry a null map. An all-false column writes no bitmap, while an empty
  // one writes an empty bitmap.
  if (!AValues.empty() && AllPresent(AValues, {}, [](std::uint8_t AValue) { return AValue == 0; })) {
    flags.Include(cbfAllZero);
  }
  WriteBlockStart(AStream, flags, AValues.size(), {});
  if (HasValueSection(flags)) WriteBitmap(AStream, AValues);
}

void WriteIntegerBlock(TCodecWriter& AStream, const TIntegerArray& AValues, const TBooleanArray& ANulls) {
  TColumnBlockFlags flags = NullFlags(AValues.size(), ANulls);
  // An all-null column is marked only AllNull, never also AllZero.
  if (!AValues.empty() && !flags.Contains(cbfAllNull) &&
      AllPresent(AValues, ANulls, [](std::int32_t AValue) { return AValue == 0; })) {
    flags.Include(cbfAllZero);
  }
  WriteBlockStart(AStream, flags, AValues.size(), ANulls);
  if (!HasValueSection(flags)) return;
  // Two bytes per value is only a reservation hint; the variable-length integers may take more or
  // less.
  AStream.Reserve(AValues.size() * 2);
  ForEachPresent(AValues, ANulls, [&](std::int32_t AValue) { WriteIntVar(AStream, AValue); });
}

void WriteFloatBlock(TCodecWriter& AStream, const TFloatArray& AValues, const TBooleanArray& ANulls) {
  WriteScaledBlock<TFloatScale>(AStream, AValues, ANulls);
}

void WriteCurrencyBlock(TCodecWriter& AStream, const TCurrencyArray& AValues, const TBooleanArray& ANulls) {
  WriteScaledBlock<TCurrencyScale>(AStream, AValues, ANulls);
}

void WriteDateBlock(TCodecWriter& AStream, const TDateArray& AValues, const TBooleanArray& ANulls) {
  TColumnBlockFlags flags = NullFlags(AValues.size(), ANulls);
  bool ascending = true;
  bool first = true;
  double previous = 0;
  // Every present value passes through WholeDay here, so a value that is out of range raises
  // before anything is written.
  ForEachPresent(AValues, ANulls, [&](double AValue) {
    WholeDay(AValue);  // rejects what a day number cannot be
    ascending = ascending && (first || AValue >= previous);
    previous = AValue;
    first = false;
  });
  // If the present values never decrease, each day is written as its difference from the previous
  // one, so none is negative. Days 100, 101 and 105 write base 100, then 0, 1 and 4. Otherwise the
  // differences are taken from the mean: 10, 14 and 12 write base 12, then −2, 2 and 0.
  if (!first && ascending) flags.Include(cbfDelta);
  WriteBlockStart(AStream, flags, AValues.size(), ANulls);
  // Dates have no AllZero case, so every block that is not all null writes a base, even an empty
  // one.
  if (flags.Contains(cbfAllNull)) return;
  const bool delta = flags.Contains(cbfDelta);
  std::int64_t base = 0;
  if (delta) {
    ForEachPresent(AValues, ANulls, [&, taken = false](double AValue) mutable {
      // The base is the first present day, and the first difference written is therefore 0.
      if (!taken) base = WholeDay(AValue);
      taken = true;
    });
  } else {
    base = MeanDay(AValues, ANulls);
  }
  WriteInt64Var(AStream, base);
  ForEachPresent(AValues, ANulls, [&](double AValue) {
    const std::int64_t day = WholeDay(AValue);
    WriteInt64Var(AStream, day - base);
    if (delta) base = day;
  });
}

void WriteTimeBlock(TCodecWriter& AStream, const TTimeArray& AValues, const TBooleanArray& ANulls, bool AWithSeconds) {
  TColumnBlockFlags flags = NullFlags(AValues.size(), ANulls);
  // The flag records the unit, seconds or minutes, that the reader must use to rebuild the time.
  if (AWithSeconds) flags.Include(cbfWithSeconds);
  WriteBlockStart(AStream, flags, AValues.size(), ANulls);
  if (flags.Contains(cbfAllNull)) return;
  ForEachPresent(AValues, ANulls, [&](double AValue) { WriteIntVar(AStream, TimeValue(AValue, AWithSeconds)); });
}

void WriteStringBlock(TCodecWriter& AStream, const TTextArray& AValues) {
  TColumnBlockFlags flags;
  if (!AValues.empty() && AllPresent(AValues, {}, [](const std::string& AText) { return AText.empty(); })) {
    flags.Include(cbfAllZero);
  }
  WriteBlockStart(AStream, flags, AValues.size(), {});
  if (!HasValueSection(flags)) return;
  // Texts here have no null map, so every entry, empty texts included, is written in record order.
  for (const std::string& text : AValues) WriteUTF8String(AStream, text);
}

void WriteDictionaryStringBlock(TCodecWriter& AStream, const TTextArray& AValues, TTextArray& ATable,
                                TTextIndex& AIndex) {
  TColumnBlockFlags flags;
  flags.Include(cbfDictionary);
  bool anyEmpty = false;
  bool allEmpty = true;
  for (const std::string& text : AValues) {
    anyEmpty = anyEmpty || text.empty();
    allEmpty = allEmpty && text.empty();
  }
  if (!AValues.empty() && allEmpty) flags.Include(cbfAllZero);
  WriteBlockStart(AStream, flags, AValues.size(), {});
  if (!HasValueSection(flags)) return;
  // If any text is empty, an empty entry is added to the table before this block's other new
  // texts, unless the table already has one.
  if (anyEmpty && AIndex.Find({}) < 0) AIndex.Append({}, ATable);
  for (const std::string& text : AValues) {
    const std::int64_t known = AIndex.Find(text);
    // Texts already in the table reuse their position. New texts are appended and written with
    // their new position, so the table grows in first-seen order across blocks.
    WriteUIntVar(AStream, known >= 0 ? static_cast<std::uint32_t>(known) : AIndex.Append(text, ATable));
  }
}

// --- Block readers -----------------------------------------------------------------------------------------

TBooleanArray ReadBooleanBlock(TCodecReader& AStream, std::size_t AMaxCount) {
  // Boolean blocks must not carry a null map. An all-false block comes back as Count zeros.
  const TBlockStart start = ReadBlockStart(AStream, AMaxCount, TColumnBlockFlags().Include(cbfHasNulls));
  if (!start.ValuesFollow()) return TBooleanArray(start.Count, 0);
  return ReadBitmap(AStream, start.Count);
}

TNullableColumn<TIntegerArray> ReadIntegerBlock(TCodecReader& AStream, std::size_t AMaxCount) {
  TBlockStart start = ReadBlockStart(AStream, AMaxCount);
  return ReadNullableValues<TIntegerArray>(AStream, start, [&]() { return ReadIntVar(AStream); });
}

TNullableColumn<TFloatArray> ReadFloatBlock(TCodecReader& AStream, std::size_t AMaxCount) {
  return ReadScaledBlock<TFloatScale>(AStream, AMaxCount);
}

TNullableColumn<TCurrencyArray> ReadCurrencyBlock(TCodecReader& AStream, std::size_t AMaxCount) {
  return ReadScaledBlock<TCurrencyScale>(AStream, AMaxCount);
}

TNullableColumn<TDateArray> ReadDateBlock(TCodecReader& AStream, std::size_t AMaxCount) {
  TBlockStart start = ReadBlockStart(AStream, AMaxCount);
  std::int64_t base = 0;
  // The base is present only when a value section follows, mirroring the writer.
  if (start.ValuesFollow()) base = ReadInt64Var(AStream);
  const bool delta = start.Flags.Contains(cbfDelta);
  return ReadNullableValues<TDateArray>(AStream, start, [&]() {
    std::int64_t day;
    // Each stored difference is added to the base, and a sum that overflows 64 bits raises. In
    // delta mode the base then moves on to this day.
    if (__builtin_add_overflow(base, ReadInt64Var(AStream), &day)) RaiseValueOutOfRange();
    if (delta) base = day;
    return static_cast<double>(day);
  });
}

TNullableColumn<TTimeArray> ReadTimeBlock(TCodecReader& AStream, std::size_t AMaxCount) {
  TBlockStart start = ReadBlockStart(AStream, AMaxCount);
  const bool withSeconds = start.Flags.Contains(cbfWithSeconds);
  return ReadNullableValues<TTimeArray>(AStream, start,
                                        [&]() { return TimeFromValue(ReadIntVar(AStream), withSeconds); });
}

TTextArray ReadStringBlock(TCodecReader& AStream, std::size_t AMaxCount) {
  // Plain text blocks must carry neither a null map nor the dictionary flag, so a dictionary block
  // is never read as literal texts.
  const TBlockStart start =
      ReadBlockStart(AStream, AMaxCount, TColumnBlockFlags().Include(cbfHasNulls).Include(cbfDictionary));
  return ReadTexts<TTextArray>(AStream, start, [&]() { return ReadUTF8String(AStream); });
}

TTextViews ReadDictionaryTextViews(TCodecReader& AStream, std::size_t AMaxCount, const TTextArray& ATable) {
  // The dictionary flag is required, so a plain text block is never taken as positions.
  const TBlockStart start = ReadBlockStart(AStream, AMaxCount, TColumnBlockFlags().Include(cbfHasNulls),
                                           TColumnBlockFlags().Include(cbfDictionary));
  // The views point into ATable. They stay valid only while ATable is alive and its texts are not
  // changed or moved.
  return ReadTexts<TTextViews>(AStream, start, [&]() -> std::string_view {
    const std::uint32_t position = ReadUIntVar(AStream);
    // A position outside the table means the block does not belong to the table that was passed.
    if (position >= ATable.size()) throw ERangeError(fmt::format("List index out of bounds ({})", position));
    return ATable[position];
  });
}

TTextArray ReadDictionaryStringBlock(TCodecReader& AStream, std::size_t AMaxCount, const TTextArray& ATable) {
  const TTextViews views = ReadDictionaryTextViews(AStream, AMaxCount, ATable);
  // Copies each viewed text, so the result no longer depends on ATable.
  return TTextArray(views.begin(), views.end());
}

}  // namespace nuvra
