#pragma once
// TWideTable: the benchmarks' table with a realistic mix of fields, and TRecordRandom, the seeded choices
// that fill its records the same way every time.

#include <array>
#include <cstdint>
#include <random>
#include <string_view>

#include "cuDateTime.h"
#include "cuVariant.h"
#include "unNuvraTableClass.h"

namespace nuvra::bench {

// Deterministic choices from a seed.
class TRecordRandom {
 public:
  explicit TRecordRandom(std::uint32_t ASeed) : FEngine(ASeed) {}
  // 0 ... ACount - 1.
  int Pick(int ACount) { return static_cast<int>(FEngine() % static_cast<std::uint32_t>(ACount)); }
  template <std::size_t N>
  std::string_view PickOf(const std::array<std::string_view, N>& AItems) {
    return AItems[static_cast<std::size_t>(Pick(static_cast<int>(N)))];
  }

 private:
  std::mt19937 FEngine;
};

// A bookings-like table: besides the standard fields its options give, 19 fields of the common kinds —
// names with repeated values, e-mails, phones, memo notes, a reference and references, dates (the create
// date decides the data file), a time, integers, an enumeration, a colour, Booleans, currency and a float.
class TWideTable : public TStandardNuvraTable {
 public:
  TWideTable(const TNuvraTableClass& AClass, TTableDataBaseLink* ADataBase, std::string_view ACharName,
             std::string_view ATableName, TNuvraTableOptions AOptions);

  // Fills the current record, created on ACreated.
  void FillCurrent(TRecordRandom& ARandom, TDateTime ACreated);

 private:
  void Set(std::string_view AFieldName, const TVariant& AValue);
};

}  // namespace nuvra::bench
