#pragma once
// The compact text storage of a string column: 8-byte cells that hold a short text themselves or the place
// of a longer one in a character arena owned by the column.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace nuvra {

// One text in 8 bytes: up to 7 bytes kept in the cell itself, or the offset and length of a longer text in
// a TTextArena. A value-initialized cell holds the empty text.
class TTextCell {
 public:
  static constexpr std::size_t cInlineCapacity = 7;
  static constexpr std::size_t cMaxLength = 0x7FFFFFFF;
  static constexpr std::size_t cMaxOffset = 0xFFFFFFFF;

  bool IsInline() const { return (FBytes[cTagByte] & cArenaFlag) == 0; }
  std::size_t Length() const;
  // The arena offset of a text that is not inline.
  std::uint32_t Offset() const;
  // The text of an inline cell, viewed in the cell.
  std::string_view InlineText() const;
  // AText must fit (cInlineCapacity bytes at most).
  void SetInline(std::string_view AText);
  // AOffset <= cMaxOffset and ALength <= cMaxLength.
  void SetPlace(std::size_t AOffset, std::size_t ALength);

 private:
  static constexpr std::size_t cTagByte = 7;
  static constexpr unsigned char cArenaFlag = 0x80;
  // Inline: the text in bytes 0..6 and its length in byte 7. In the arena: the offset in bytes 0..3 and the
  // length in bytes 4..6 and the low 7 bits of byte 7 (little end first), with cArenaFlag set in byte 7.
  std::array<unsigned char, 8> FBytes{};
};

static_assert(sizeof(TTextCell) == 8);

// The arena of the texts longer than a cell: texts appended one after another, the bytes of texts that were
// replaced or deleted counted as dead until Compact copies the live ones into a fresh arena.
class TTextArena {
 public:
  std::string_view Text(const TTextCell& ACell) const;
  // Stores AText into ACell, releasing the text it held; a shorter text reuses the place of the old one.
  // Raises ERangeError, changing nothing, for a text longer than a cell can address or when the arena has
  // no offset left for it (CanAppend tells beforehand).
  void Store(TTextCell& ACell, std::string_view AText);
  // Counts the text of ACell as dead; the cell itself is the caller's to drop.
  void Release(const TTextCell& ACell);
  // Whether a text of ALength bytes can be appended within the offset range.
  bool CanAppend(std::size_t ALength) const;
  // Whether the dead bytes exceed both the live ones and the cells' own bytes, so that a compaction of
  // ACellCount cells pays for itself.
  bool WantsCompaction(std::size_t ACellCount) const;
  // Copies the live texts of ACells, in cell order, into a fresh arena of their exact size.
  void Compact(std::span<TTextCell> ACells);
  // Frees the spare capacity: compacts when there are dead bytes, else fits the arena to its texts.
  void Trim(std::span<TTextCell> ACells);
  void Clear();
  std::size_t DeadBytes() const { return FDeadBytes; }
  std::size_t CapacityBytes() const { return FBytes.capacity(); }

 private:
  std::size_t LiveBytes() const { return FBytes.size() - FDeadBytes; }

  std::string FBytes;
  std::size_t FDeadBytes = 0;
};

}  // namespace nuvra
