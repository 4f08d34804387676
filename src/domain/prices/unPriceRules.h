#pragma once
// The rule document of one dated price record (the "PeriodValues" of "Prices"): a base value, or one per
// week day, followed by the ordered adjustment items; and its packed text form, a knot named "Prices".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cuCurrency.h"

namespace nuvra {

class TKnot;

enum class TPricesTableValueItemKind : std::uint8_t { pikMoreThanPieces, pikThPiece, pikAllWeekDaysUsed, pikCustom };
enum class TPricesTableValueItemApplyMode : std::uint8_t { pamAppy, pamLowOnly, pamHighOnly };
enum class TPricesTableValueItemNextItemsMode : std::uint8_t { pnimBreak, pnimContinue };

// A set of week days, 1 = Monday ... 7 = Sunday.
class TWeekDaySet {
 public:
  static constexpr int cFirstDay = 1;
  static constexpr int cLastDay = 7;

  bool Contains(int AWeekDay) const { return (FBits & Bit(AWeekDay)) != 0; }
  void Include(int AWeekDay) { FBits |= Bit(AWeekDay); }
  bool IsEmpty() const { return FBits == 0; }
  bool IsFull() const { return FBits == 0x7F; }
  // Every day of ASubset is in this set.
  bool ContainsAll(TWeekDaySet ASubset) const { return (ASubset.FBits & ~FBits) == 0; }
  friend bool operator==(TWeekDaySet, TWeekDaySet) = default;

 private:
  static constexpr std::uint8_t Bit(int AWeekDay) {
    return AWeekDay >= cFirstDay && AWeekDay <= cLastDay ? std::uint8_t(1U << (AWeekDay - cFirstDay)) : 0;
  }
  std::uint8_t FBits = 0;
};

// One adjustment item of a rule document: when it applies (its kind and skip tests) and what it makes of the
// price then.
struct TPricesTableValueItem {
  static constexpr int cDefaultPieces = 10;

  TPricesTableValueItemKind Kind = TPricesTableValueItemKind::pikMoreThanPieces;
  TWeekDaySet WeekDaysIgnored;
  std::int32_t PieceIndexFrom = 0;  // 0: no bound
  std::int32_t PieceIndexTo = 0;    // 0: no bound
  std::int32_t FromHour = 0;        // 0: no bound
  std::int32_t ToHour = 0;          // 0: no bound
  std::int32_t Pieces = cDefaultPieces;
  TWeekDaySet WeekDaysUsed;
  bool NextPiecesOnly = false;
  std::string Formula;
  TNullableCurrency Value;
  bool ValueIsPercent = false;
  TPricesTableValueItemApplyMode ApplyMode = TPricesTableValueItemApplyMode::pamAppy;
  TPricesTableValueItemNextItemsMode NextItemsMode = TPricesTableValueItemNextItemsMode::pnimBreak;

  // Reads the parameters of an "Item" knot: a missing "Kind", "ApplyMode" or "NextItemsMode" keeps the
  // current value, other missing parameters read as their defaults ("Days" 10); an unreadable value is Null.
  void LoadFromKnot(const TKnot& AKnot);
  void SaveToKnot(TKnot& AKnot) const;

  friend bool operator==(const TPricesTableValueItem&, const TPricesTableValueItem&) = default;
};

// One rule document. A plain value: copies are independent.
struct TPricesTableDateItem {
  bool Week = false;
  TNullableCurrency Value;                      // the base value when not Week
  std::array<TNullableCurrency, 7> WeekValues;  // the base values of Monday ... Sunday when Week
  std::vector<TPricesTableValueItem> Items;

  // Appends a new item with the defaults (kind 0, 10 pieces, replace, break) and returns it.
  TPricesTableValueItem& AddValueItem();
  // The knot text, trailing control characters and blanks removed.
  std::string GetAsPackedString() const;
  // Replaces the whole document by the one AValue packs; an unreadable text leaves an empty document.
  void SetAsPackedString(std::string_view AValue);
  // True, with the base value, when there are no items and the base value does not depend on the week day.
  bool IsSimpleFixedValue(TNullableCurrency& AValue) const;
  // The base value on week day AWeekDay (1 ... 7).
  TNullableCurrency BaseValue(int AWeekDay) const;

  friend bool operator==(const TPricesTableDateItem&, const TPricesTableDateItem&) = default;
};

}  // namespace nuvra
