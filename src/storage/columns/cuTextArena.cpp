/*
 * Packs texts into 8-byte cells and appends the longer ones to the arena. Store picks the cell's
 * form by length. Release and in-place shrinking count the bytes left behind as dead. Compact and
 * Trim rebuild the arena from the cells passed in, so those cells must be every cell that refers
 * into it.
 */
#include "cuTextArena.h"

#include <cstring>

#include "cuException.h"

namespace nuvra {

// --- TTextCell ------------------------------------------------------------------------------------------

std::size_t TTextCell::Length() const {
  // An arena length has 31 bits, e.g. 300 (0x12C) is stored as 0x2C, 0x01, 0x00 and a tag byte of
  // 0x80.
  if (IsInline()) return FBytes[cTagByte];
  return std::size_t(FBytes[4]) | std::size_t(FBytes[5]) << 8 | std::size_t(FBytes[6]) << 16 |
         std::size_t(FBytes[cTagByte] & ~cArenaFlag & 0xFF) << 24;
}

std::uint32_t TTextCell::Offset() const {
  return std::uint32_t(FBytes[0]) | std::uint32_t(FBytes[1]) << 8 | std::uint32_t(FBytes[2]) << 16 |
         std::uint32_t(FBytes[3]) << 24;
}

std::string_view TTextCell::InlineText() const {
  return {reinterpret_cast<const char*>(FBytes.data()), FBytes[cTagByte]};
}

void TTextCell::SetInline(std::string_view AText) {
  // AText may be the cell's own text: it is copied before the cell changes.
  std::array<unsigned char, 8> bytes{};
  std::memcpy(bytes.data(), AText.data(), AText.size());
  bytes[cTagByte] = static_cast<unsigned char>(AText.size());
  FBytes = bytes;
}

void TTextCell::SetPlace(std::size_t AOffset, std::size_t ALength) {
  for (int byte = 0; byte < 4; ++byte) FBytes[byte] = static_cast<unsigned char>(AOffset >> (8 * byte));
  for (int byte = 0; byte < 3; ++byte) FBytes[4 + byte] = static_cast<unsigned char>(ALength >> (8 * byte));
  FBytes[cTagByte] = static_cast<unsigned char>(cArenaFlag | (ALength >> 24));
}

// --- TTextArena -----------------------------------------------------------------------------------------

std::string_view TTextArena::Text(const TTextCell& ACell) const {
  if (ACell.IsInline()) return ACell.InlineText();
  return std::string_view(FBytes).substr(ACell.Offset(), ACell.Length());
}

bool TTextArena::CanAppend(std::size_t ALength) const {
  // The offset check is on the current size, which is the offset the next text would get.
  return ALength <= TTextCell::cMaxLength && FBytes.size() <= TTextCell::cMaxOffset;
}

void TTextArena::Store(TTextCell& ACell, std::string_view AText) {
  if (AText.size() <= TTextCell::cInlineCapacity) {
    Release(ACell);
    ACell.SetInline(AText);
  } else if (!ACell.IsInline() && AText.size() <= ACell.Length()) {
    // A text that fits in the old place is written over it and the unused tail becomes dead;
    // memmove allows AText to overlap the arena.
    FDeadBytes += ACell.Length() - AText.size();
    std::memmove(FBytes.data() + ACell.Offset(), AText.data(), AText.size());
    ACell.SetPlace(ACell.Offset(), AText.size());
  } else {
    // Checked before the old text is released, so a failure leaves the cell and the dead count
    // unchanged.
    if (!CanAppend(AText.size()))
      throw ERangeError("A text of " + std::to_string(AText.size()) + " bytes does not fit in a string column");
    Release(ACell);
    ACell.SetPlace(FBytes.size(), AText.size());
    FBytes.append(AText);
  }
}

void TTextArena::Release(const TTextCell& ACell) {
  if (!ACell.IsInline()) FDeadBytes += ACell.Length();
}

bool TTextArena::WantsCompaction(std::size_t ACellCount) const {
  // E.g. 100 cells (800 bytes) with 1000 dead and 900 live bytes: compaction is wanted.
  return FDeadBytes > LiveBytes() && FDeadBytes > ACellCount * sizeof(TTextCell);
}

void TTextArena::Compact(std::span<TTextCell> ACells) {
  std::string live;
  live.reserve(LiveBytes());
  // Each text is read from the old bytes, which stay until the move below; inline cells are left
  // as they are.
  for (TTextCell& cell : ACells) {
    if (cell.IsInline()) continue;
    const std::size_t offset = live.size();
    live.append(Text(cell));
    cell.SetPlace(offset, cell.Length());
  }
  FBytes = std::move(live);
  FDeadBytes = 0;
}

void TTextArena::Trim(std::span<TTextCell> ACells) {
  if (FDeadBytes > 0) {
    Compact(ACells);
  } else {
    FBytes.shrink_to_fit();
  }
}

void TTextArena::Clear() {
  // Swapping with an empty string also frees the capacity; the cells are not touched here.
  std::string().swap(FBytes);
  FDeadBytes = 0;
}

}  // namespace nuvra
