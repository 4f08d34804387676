#pragma once
// Lazy column storage: a column keeps no list at all while every value is the default, creates the list
// (sized to its count, filled with defaults) on the first non-default value, and frees it in ClearValues.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "cuColumn.h"

namespace nuvra {

// The value list of a column kind whose cells hold T (default T{}), and the record operations over it.
// TBase is TColumn or an intermediate abstract column (the string columns' common base).
template <typename T, typename TBase = TColumn>
class TLazyColumn : public TBase {
 public:
  bool HasStorage() const override { return !FValues.empty(); }
  // The bytes the value list spends (0 without storage).
  std::size_t StorageBytes() const { return FValues.capacity() * sizeof(T); }
  void TrimStorage() override { FValues.shrink_to_fit(); }

  void AddValues(int ACount) override {
    if (HasStorage()) FValues.resize(FValues.size() + static_cast<std::size_t>(ACount));
    TBase::AddValues(ACount);
  }
  void ClearValues() override {
    ClearStorage();
    TBase::ClearValues();
  }
  void DeleteValues(int AIndex, int ACount) override {
    if (HasStorage()) FValues.erase(FValues.begin() + AIndex, FValues.begin() + AIndex + ACount);
    TBase::DeleteValues(AIndex, ACount);
  }
  void ExchangeValues(int AIndex1, int AIndex2) override {
    if (HasStorage()) std::swap(FValues[AIndex1], FValues[AIndex2]);
  }
  void InsertValues(int AIndex, int ACount) override {
    if (HasStorage()) {
      FValues.resize(FValues.size() + static_cast<std::size_t>(ACount));
      std::rotate(FValues.begin() + AIndex, FValues.end() - ACount, FValues.end());
    }
    TBase::InsertValues(AIndex, ACount);
  }
  void MoveValue(int ACurIndex, int ANewIndex) override {
    if (!HasStorage() || ACurIndex == ANewIndex) return;
    const auto first = FValues.begin();
    if (ACurIndex < ANewIndex) {
      std::rotate(first + ACurIndex, first + ACurIndex + 1, first + ANewIndex + 1);
    } else {
      std::rotate(first + ANewIndex, first + ACurIndex, first + ACurIndex + 1);
    }
  }

 protected:
  // Frees the value list; every value reads as the default again.
  void ClearStorage() { std::vector<T>().swap(FValues); }
  // The cell of a record, creating the storage first when there is none.
  T& CellForWrite(int AIndex) {
    if (!HasStorage()) FValues.resize(static_cast<std::size_t>(this->FCount));
    return FValues[AIndex];
  }
  // The stored cell, or nullptr without storage.
  const T* StoredCell(int AIndex) const { return HasStorage() ? &FValues[AIndex] : nullptr; }
  // The first index >= AFromIndex whose cell satisfies AMatches, or -1; without storage every cell is the
  // default, so AFromIndex answers when ADefaultMatches.
  template <typename TMatches>
  int FindCell(int AFromIndex, bool ADefaultMatches, TMatches AMatches) const {
    const int from = std::max(AFromIndex, 0);
    if (!HasStorage()) return ADefaultMatches && from < this->FCount ? from : -1;
    for (int index = from; index < this->FCount; ++index) {
      if (AMatches(FValues[index])) return index;
    }
    return -1;
  }

  std::vector<T> FValues;
};

// A column of plain values compared with TSame: GetValues, SetValues and IndexOf over lazy storage.
template <typename T, typename TSame = std::equal_to<T>>
class TValueColumn : public TLazyColumn<T> {
 public:
  T GetValues(int ARecordIndex) const {
    const T* cell = this->StoredCell(ARecordIndex);
    return cell != nullptr ? *cell : T{};
  }
  void SetValues(int ARecordIndex, const T& AValue) {
    if (!this->HasStorage() && AValue == T{}) return;
    this->CellForWrite(ARecordIndex) = AValue;
  }
  // The first index >= AFromIndex holding a value equal to AValue, or -1.
  int IndexOf(const T& AValue, int AFromIndex) const {
    const TSame same;
    return this->FindCell(AFromIndex, same(AValue, T{}), [&](const T& ACell) { return same(ACell, AValue); });
  }
};

}  // namespace nuvra
