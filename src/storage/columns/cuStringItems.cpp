/*
 * A hash-bucketed pool of reference-counted strings. Add either gives an existing entry one more
 * reference or links a new entry at the head of its bucket's doubly linked chain. Delete drops a
 * reference and unlinks the entry when its last reference goes. Put replaces a cell's entry. The
 * bucket table starts at four buckets and doubles once the entries reach sixteen per bucket. The
 * empty text never gets an entry: it is nullptr throughout.
 */
#include "cuStringItems.h"

#include <bit>

namespace nuvra {

namespace {

// Only the first sixteen UTF-16 units feed the hash, so longer texts cost no more to hash.
constexpr int HashedCharacters = 16;
constexpr int ItemsPerBucket = 16;
constexpr std::size_t FirstBucketCount = 4;

// Walks the UTF-16 code units of UTF-8 text, one code point at a time; malformed bytes count as one unit.
class TUtf16Units {
 public:
  explicit TUtf16Units(std::string_view AText) : FText(AText) {}

  bool AtEnd() const { return FPos >= FText.size(); }
  // Appends the code units of the next code point to AUnits (one or two) and returns their number.
  int Next(char16_t AUnits[2]) {
    const auto lead = static_cast<unsigned char>(FText[FPos]);
    // Below 0x80 is one byte, 0xC0 to 0xDF is two, 0xE0 to 0xEF is three, and 0xF0 and up is four.
    // A stray continuation byte (0x80 to 0xBF) counts as a single unit.
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the text yields its lead byte as one unit and advances one
    // byte.
    if (length == 1 || FPos + length > FText.size()) {
      ++FPos;
      AUnits[0] = lead;
      return 1;
    }
    // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    char32_t code = lead & (0x7F >> length);
    for (int index = 1; index < length; ++index) {
      code = (code << 6) | (static_cast<unsigned char>(FText[FPos + index]) & 0x3F);
    }
    FPos += length;
    if (code < 0x10000) {
      AUnits[0] = static_cast<char16_t>(code);
      return 1;
    }
    // U+1F600 becomes 0xF600 here, then 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
    code -= 0x10000;
    AUnits[0] = static_cast<char16_t>(0xD800 + (code >> 10));
    AUnits[1] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    return 2;
  }

 private:
  std::string_view FText;
  std::size_t FPos = 0;
};

// The length in UTF-16 code units: every byte that starts a code point counts one, a four-byte one two.
std::uint32_t Utf16UnitCount(std::string_view AText) {
  std::uint32_t count = 0;
  for (char byte : AText) {
    const auto value = static_cast<unsigned char>(byte);
    // Every byte that does not continue a sequence counts one, and a four-byte lead counts one
    // more for its surrogate pair. For example, "aé" (61 C3 A9) counts 2.
    if ((value & 0xC0) != 0x80) ++count;
    if (value >= 0xF0) ++count;
  }
  return count;
}

}  // namespace

TStringItems::~TStringItems() { Clear(); }

std::uint32_t TStringItems::HashOf(std::string_view AValue) {
  // Seeding the hash with the length separates texts that share their first sixteen units but
  // differ in length.
  std::uint32_t hash = Utf16UnitCount(AValue);
  TUtf16Units units(AValue);
  int hashed = 0;
  char16_t pair[2];
  while (hashed < HashedCharacters && !units.AtEnd()) {
    const int count = units.Next(pair);
    for (int index = 0; index < count && hashed < HashedCharacters; ++index, ++hashed) {
      // Rotate left by two, then xor the unit. Both units of a surrogate pair count toward the
      // sixteen.
      hash = std::rotl(hash, 2) ^ pair[index];
    }
  }
  return hash;
}

PStringItem TStringItems::FindInBucket(std::uint32_t AHash, std::string_view AValue) const {
  // There are no buckets until the first Add.
  if (FFirsts.empty()) return nullptr;
  for (PStringItem item = FFirsts[BucketOf(AHash)]; item != nullptr; item = item->Next) {
    // The cheap hash comparison runs before the string comparison.
    if (item->Hash == AHash && item->Value == AValue) return item;
  }
  return nullptr;
}

PStringItem TStringItems::Find(std::string_view AValue) const {
  return AValue.empty() ? nullptr : FindInBucket(HashOf(AValue), AValue);
}

void TStringItems::LinkAsFirst(PStringItem AItem) {
  PStringItem& first = FFirsts[BucketOf(AItem->Hash)];
  AItem->Prev = nullptr;
  AItem->Next = first;
  if (first != nullptr) first->Prev = AItem;
  first = AItem;
}

void TStringItems::Grow() {
  std::vector<PStringItem> old = std::move(FFirsts);
  // The first call makes four buckets, and each later call doubles the count.
  FFirsts.assign(old.empty() ? FirstBucketCount : old.size() * 2, nullptr);
  // The threshold starts at 0, so the first Add grows the table. After that it is 64, so the 65th
  // entry moves the pool to 8 buckets.
  FGrowThreshold = ItemsPerBucket * static_cast<int>(FFirsts.size());
  for (PStringItem first : old) {
    for (PStringItem item = first; item != nullptr;) {
      // The next entry is saved first, because LinkAsFirst overwrites Next.
      PStringItem next = item->Next;
      LinkAsFirst(item);
      item = next;
    }
  }
}

PStringItem TStringItems::Add(std::string_view AValue) {
  if (AValue.empty()) return nullptr;
  const std::uint32_t hash = HashOf(AValue);
  if (PStringItem found = FindInBucket(hash, AValue)) {
    ++found->RefCount;
    return found;
  }
  // The table grows before the new entry is linked, so the entry lands in the new table.
  if (FItemCount >= FGrowThreshold) Grow();
  auto* item = new TStringItem{nullptr, nullptr, hash, 1, std::string(AValue)};
  LinkAsFirst(item);
  ++FItemCount;
  return item;
}

bool TStringItems::Put(PStringItem& AItem, std::string_view AValue) {
  // The same non-empty text leaves the cell alone and returns false.
  if (AItem != nullptr && !AValue.empty() && AItem->Value == AValue) return false;
  // For an empty AValue this gives nullptr, so the old entry is released and the cell reads as
  // empty.
  PStringItem replacement = Add(AValue);
  if (AItem != nullptr) Delete(AItem);
  AItem = replacement;
  return true;
}

void TStringItems::Delete(PStringItem AItem) {
  if (AItem == nullptr) return;
  // A shared entry only loses one reference.
  if (AItem->RefCount >= 2) {
    --AItem->RefCount;
    return;
  }
  // Unlinks the entry from its chain; for the head of the chain, the bucket itself moves on to the
  // next entry.
  if (AItem->Prev != nullptr)
    AItem->Prev->Next = AItem->Next;
  else
    FFirsts[BucketOf(AItem->Hash)] = AItem->Next;
  if (AItem->Next != nullptr) AItem->Next->Prev = AItem->Prev;
  delete AItem;
  --FItemCount;
}

const std::string& TStringItems::GetValue(PStringItem AItem) {
  // A static empty string lets nullptr entries be returned by reference.
  static const std::string Empty;
  return AItem != nullptr ? AItem->Value : Empty;
}

void TStringItems::Clear() {
  for (PStringItem first : FFirsts) {
    for (PStringItem item = first; item != nullptr;) {
      PStringItem next = item->Next;
      delete item;
      item = next;
    }
  }
  std::vector<PStringItem>().swap(FFirsts);
  FItemCount = 0;
  // With the buckets freed and the threshold at 0, the next Add rebuilds four buckets.
  FGrowThreshold = 0;
}

}  // namespace nuvra
