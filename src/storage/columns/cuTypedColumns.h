#pragma once
// The typed columns of plain values: Boolean (with its True count), integer, float, currency and date-time.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cuCurrency.h"
#include "cuDateTime.h"
#include "cuLazyColumn.h"

namespace nuvra {

// 32-bit integers, default 0.
class TIntegerColumn final : public TValueColumn<std::int32_t> {};

// Doubles, default 0.0; IndexOf needs exact equality.
class TFloatColumn final : public TValueColumn<double> {};

// Currency amounts, default 0.
class TCurrencyColumn final : public TValueColumn<TCurrency> {};

// Equal date-times: the same day and the same time of day rounded to whole milliseconds.
struct TSameDateTime {
  bool operator()(TDateTime A, TDateTime B) const { return SameDateTime(A, B); }
};

// Date-times, default 0.0.
class TDateTimeColumn final : public TValueColumn<TDateTime, TSameDateTime> {};

// Booleans, default False, that keep the number of True values so that counts need no scan. A column whose
// few True values were set since it was last filled with False clears just those when it is filled with False
// again and keeps its storage, so that marks set and cleared after every change of a large table cost no new
// storage each time.
class TBooleanColumn final : public TLazyColumn<std::uint8_t> {
 public:
  bool GetValues(int ARecordIndex) const {
    const std::uint8_t* cell = StoredCell(ARecordIndex);
    return cell != nullptr && *cell != 0;
  }
  void SetValues(int ARecordIndex, bool AValue);
  int IndexOf(bool AValue, int AFromIndex) const;

  int TrueCount() const { return FTrueCount; }
  int FalseCount() const { return FCount - FTrueCount; }
  int CountOf(bool AValue) const { return AValue ? TrueCount() : FalseCount(); }
  bool IsAll(bool AValue) const { return CountOf(AValue) == FCount; }
  // Sets every value; False clears the few True values set since the last fill, or else frees the storage.
  void FillByValue(bool AValue);

  void ClearValues() override;
  void DeleteValues(int AIndex, int ACount) override;
  void InsertValues(int AIndex, int ACount) override;
  void ExchangeValues(int AIndex1, int AIndex2) override;
  void MoveValue(int ACurIndex, int ANewIndex) override;

 private:
  // The records set True since the storage was made or last filled with False, while there are at most
  // cFewTrue of them and no record has moved; FTrueSetLost once they are not known.
  static constexpr std::size_t cFewTrue = 64;
  void LoseTrueSet() {
    FTrueSetLost = true;
    FTrueSet.clear();
  }

  int FTrueCount = 0;
  std::vector<std::int32_t> FTrueSet;
  bool FTrueSetLost = false;
};

}  // namespace nuvra
