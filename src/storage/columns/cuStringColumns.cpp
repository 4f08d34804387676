/*
 * Implements the three string columns over lazy storage. TStringColumn keeps its cells in a
 * TTextArena and compacts the arena when the arena asks for it. TDuplicatedStringColumn keeps
 * reference-counted entries in its own TStringItems pool. TPackedStringColumn keeps each text
 * zlib-compressed. Case-sensitive lookups compare the stored forms directly. Case-insensitive
 * lookups fall back to TCustomStringColumn::IndexOf, which reads every value back as a copy.
 */
#include "cuStringColumns.h"

#include "cuException.h"
#include "cuText.h"
#include "cuZlib.h"

namespace nuvra {

namespace {

// Packed texts are kept at the strongest compression: they are written once and read rarely.
constexpr int PackLevel = 9;

}  // namespace

// --- TCustomStringColumn --------------------------------------------------------------------------------

bool TCustomStringColumn::SameValue(std::string_view A, std::string_view B) const {
  return FCaseSensitive ? A == B : SameText(A, B);
}

int TCustomStringColumn::IndexOf(std::string_view AValue, int AFromIndex) const {
  // Each step copies the value through GetValues, so on a packed column each step also
  // decompresses a text.
  for (int index = std::max(AFromIndex, 0); index < FCount; ++index) {
    if (SameValue(GetValues(index), AValue)) return index;
  }
  return -1;
}

// --- TStringColumn --------------------------------------------------------------------------------------

std::string TStringColumn::GetValues(int ARecordIndex) const { return std::string(ValueView(ARecordIndex)); }

std::string_view TStringColumn::ValueView(int ARecordIndex) const {
  const TTextCell* cell = StoredCell(ARecordIndex);
  return cell != nullptr ? FArena.Text(*cell) : std::string_view();
}

void TStringColumn::SetValues(int ARecordIndex, std::string_view AValue) {
  // Without storage every cell already reads as empty, so writing an empty text changes nothing
  // and creates no list.
  if (!HasStorage() && AValue.empty()) return;
  TTextCell& cell = CellForWrite(ARecordIndex);
  // Compaction is tried only when there are dead bytes, since otherwise the pass could free
  // nothing.
  if (!FArena.CanAppend(AValue.size()) && FArena.DeadBytes() > 0) {
    // The text may be one of this column's own: it is copied before the arena moves.
    const std::string text(AValue);
    // Compact is given all the cells, because moving the texts changes where the longer cells
    // point.
    FArena.Compact(FValues);
    FArena.Store(cell, text);
  } else {
    FArena.Store(cell, AValue);
  }
  // A replaced text becomes dead bytes, so each write may tip the arena past its compaction
  // threshold.
  CompactWhenWasteful();
}

int TStringColumn::IndexOf(std::string_view AValue, int AFromIndex) const {
  // The default matches only when the empty text equals AValue under SameValue, for example AValue
  // "" on a column without storage returns AFromIndex.
  return FindCell(AFromIndex, SameValue({}, AValue),
                  [&](const TTextCell& ACell) { return SameValue(FArena.Text(ACell), AValue); });
}

void TStringColumn::ClearValues() {
  TLazyColumn::ClearValues();
  FArena.Clear();
}

void TStringColumn::DeleteValues(int AIndex, int ACount) {
  if (HasStorage()) {
    // Each deleted cell's text is released while the cell still exists, and only then is the cell
    // erased.
    for (int index = AIndex; index < AIndex + ACount; ++index) FArena.Release(FValues[index]);
  }
  TLazyColumn::DeleteValues(AIndex, ACount);
  CompactWhenWasteful();
}

void TStringColumn::TrimStorage() {
  TLazyColumn::TrimStorage();
  // Trim also receives the cells, which refer into the arena.
  FArena.Trim(FValues);
}

void TStringColumn::CompactWhenWasteful() {
  // The arena decides from its dead and live bytes and the number of cells.
  if (FArena.WantsCompaction(FValues.size())) FArena.Compact(FValues);
}

// --- TDuplicatedStringColumn ----------------------------------------------------------------------------

PStringItem TDuplicatedStringColumn::Item(int ARecordIndex) const {
  const PStringItem* cell = StoredCell(ARecordIndex);
  return cell != nullptr ? *cell : nullptr;
}

std::string TDuplicatedStringColumn::GetValues(int ARecordIndex) const {
  return TStringItems::GetValue(Item(ARecordIndex));
}

void TDuplicatedStringColumn::SetValues(int ARecordIndex, std::string_view AValue) {
  if (!HasStorage() && AValue.empty()) return;
  // Put swaps the cell's entry for the entry of AValue and adjusts both reference counts.
  FItems.Put(CellForWrite(ARecordIndex), AValue);
}

int TDuplicatedStringColumn::IndexOf(std::string_view AValue, int AFromIndex) const {
  if (!CaseSensitive()) return TCustomStringColumn::IndexOf(AValue, AFromIndex);
  // An interned text is found by its entry alone; a text without an entry is in no cell.
  const PStringItem wanted = FItems.Find(AValue);
  if (wanted == nullptr && !AValue.empty()) return -1;
  // For the empty text wanted is nullptr, which matches the cells that hold the empty text.
  return FindCell(AFromIndex, AValue.empty(), [&](PStringItem ACell) { return ACell == wanted; });
}

void TDuplicatedStringColumn::ClearValues() {
  TLazyColumn::ClearValues();
  // The cells are freed first, then every remaining entry of the pool is deleted at once.
  FItems.Clear();
}

void TDuplicatedStringColumn::DeleteValues(int AIndex, int ACount) {
  if (HasStorage()) {
    // Each removed cell drops one reference, and Delete ignores nullptr cells.
    for (int index = AIndex; index < AIndex + ACount; ++index) FItems.Delete(FValues[index]);
  }
  TLazyColumn::DeleteValues(AIndex, ACount);
}

// --- TPackedStringColumn --------------------------------------------------------------------------------

std::string_view TPackedStringColumn::PackedValue(int ARecordIndex) const {
  const std::string* cell = StoredCell(ARecordIndex);
  return cell != nullptr ? std::string_view(*cell) : std::string_view();
}

std::string TPackedStringColumn::GetValues(int ARecordIndex) const {
  const std::string_view packed = PackedValue(ARecordIndex);
  // Empty packed bytes stand for the empty text, so zlib is never called on them.
  return packed.empty() ? std::string() : ZlibDecompress(packed);
}

void TPackedStringColumn::SetValues(int ARecordIndex, std::string_view AValue) {
  if (!HasStorage() && AValue.empty()) return;
  std::string& cell = CellForWrite(ARecordIndex);
  if (AValue.empty()) {
    // Swapping with a fresh string frees the old capacity, which clear() would keep.
    std::string().swap(cell);
  } else {
    cell = ZlibCompress(AValue, PackLevel);
  }
}

int TPackedStringColumn::IndexOf(std::string_view AValue, int AFromIndex) const {
  if (!CaseSensitive()) return TCustomStringColumn::IndexOf(AValue, AFromIndex);
  // The same text always packs to the same bytes, so the packed forms can be compared as they are.
  const std::string wanted = AValue.empty() ? std::string() : ZlibCompress(AValue, PackLevel);
  // For the empty AValue, wanted is also empty and matches the cells of the empty text.
  return FindCell(AFromIndex, AValue.empty(), [&](const std::string& ACell) { return ACell == wanted; });
}

}  // namespace nuvra
