#pragma once
// The string columns: plain, interned (duplicated texts stored once in a pool) and packed (each text kept
// compressed). All keep no storage while every text is empty.

#include <string>
#include <string_view>

#include "cuLazyColumn.h"
#include "cuStringItems.h"
#include "cuTextArena.h"

namespace nuvra {

// Common base of the string columns: text access and the text comparison of IndexOf.
class TCustomStringColumn : public TColumn {
 public:
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool AValue) { FCaseSensitive = AValue; }

  virtual std::string GetValues(int ARecordIndex) const = 0;
  virtual void SetValues(int ARecordIndex, std::string_view AValue) = 0;
  // The first index >= AFromIndex holding a text equal to AValue (exactly when CaseSensitive, otherwise
  // without case by the locale's rules), or -1.
  virtual int IndexOf(std::string_view AValue, int AFromIndex) const;

 protected:
  bool SameValue(std::string_view A, std::string_view B) const;

 private:
  bool FCaseSensitive = true;
};

// Texts, each stored as it is in 8 bytes a cell: a text of up to 7 bytes in the cell, a longer one in the
// column's arena (compacted once replaced and deleted texts outweigh the live ones).
class TStringColumn final : public TLazyColumn<TTextCell, TCustomStringColumn> {
 public:
  std::string GetValues(int ARecordIndex) const override;
  // The text of a cell without a copy, valid until the column changes.
  std::string_view ValueView(int ARecordIndex) const;
  // Raises ERangeError, changing nothing, for a text longer than the column can address.
  void SetValues(int ARecordIndex, std::string_view AValue) override;
  int IndexOf(std::string_view AValue, int AFromIndex) const override;
  // The bytes the cells and the arena spend.
  std::size_t StorageBytes() const { return TLazyColumn::StorageBytes() + FArena.CapacityBytes(); }
  // The bytes of replaced and deleted texts the arena still holds.
  std::size_t DeadBytes() const { return FArena.DeadBytes(); }

  void ClearValues() override;
  void DeleteValues(int AIndex, int ACount) override;
  void TrimStorage() override;

 private:
  void CompactWhenWasteful();

  TTextArena FArena;
};

// Texts interned in the column's own pool: each cell holds a reference to a pool entry (nullptr for the
// empty text), so equal texts share one entry.
class TDuplicatedStringColumn final : public TLazyColumn<PStringItem, TCustomStringColumn> {
 public:
  std::string GetValues(int ARecordIndex) const override;
  void SetValues(int ARecordIndex, std::string_view AValue) override;
  int IndexOf(std::string_view AValue, int AFromIndex) const override;
  // The entry of a cell (nullptr for the empty text).
  PStringItem Item(int ARecordIndex) const;
  const TStringItems& Items() const { return FItems; }

  void ClearValues() override;
  void DeleteValues(int AIndex, int ACount) override;

 private:
  TStringItems FItems;
};

// Texts kept as zlib streams (level 9) of their UTF-8 bytes; a cell of the empty text holds nothing.
class TPackedStringColumn final : public TLazyColumn<std::string, TCustomStringColumn> {
 public:
  std::string GetValues(int ARecordIndex) const override;
  void SetValues(int ARecordIndex, std::string_view AValue) override;
  int IndexOf(std::string_view AValue, int AFromIndex) const override;
  // The compressed bytes of a cell (empty for the empty text).
  std::string_view PackedValue(int ARecordIndex) const;
};

}  // namespace nuvra
