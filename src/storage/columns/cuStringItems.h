#pragma once
// TStringItems: an interning pool of reference-counted texts, so that a text repeated across records is
// stored once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// One interned text; Next and Prev link the entries of one bucket.
struct TStringItem {
  TStringItem* Next = nullptr;
  TStringItem* Prev = nullptr;
  std::uint32_t Hash = 0;
  std::uint32_t RefCount = 0;
  std::string Value;
};
using PStringItem = TStringItem*;

// Hash buckets of entries (the bucket count a power of two, 0 while empty). Ownership: the pool owns its
// entries; a cell that holds an entry holds one of its references. The empty text has no entry (nullptr).
class TStringItems {
 public:
  TStringItems() = default;
  ~TStringItems();
  TStringItems(const TStringItems&) = delete;
  TStringItems& operator=(const TStringItems&) = delete;

  // The entry for AValue with one more reference (a new entry with one reference when the text is new).
  PStringItem Add(std::string_view AValue);
  // Replaces the text an entry reference stands for: false (nothing changed) when AItem already holds
  // AValue; otherwise AItem's reference is released and AItem becomes a reference to AValue's entry.
  bool Put(PStringItem& AItem, std::string_view AValue);
  // Releases one reference; the last one frees the entry.
  void Delete(PStringItem AItem);
  static const std::string& GetValue(PStringItem AItem);
  // The entry holding AValue, without taking a reference; nullptr when there is none.
  PStringItem Find(std::string_view AValue) const;
  // Starts with the text's length; then for at most its first 16 characters (UTF-16 code units): rotate
  // left by 2 bits and xor the character code.
  static std::uint32_t HashOf(std::string_view AValue);
  // Frees every entry and the buckets.
  void Clear();

  int ItemCount() const { return FItemCount; }
  int BucketCount() const { return static_cast<int>(FFirsts.size()); }

 private:
  PStringItem FindInBucket(std::uint32_t AHash, std::string_view AValue) const;
  std::size_t BucketOf(std::uint32_t AHash) const { return AHash & (FFirsts.size() - 1); }
  void LinkAsFirst(PStringItem AItem);
  void Grow();

  std::vector<PStringItem> FFirsts;
  int FItemCount = 0;
  int FGrowThreshold = 0;
};

}  // namespace nuvra
