#pragma once
// TIDObject: a tree node that carries a record identifier, with the identifier's hash kept for quick
// lookups; and the lookup of such nodes in a list of objects.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "cuID.h"
#include "cuNode.h"

namespace nuvra {

// A node with an identifier that is set once, when the node is made.
class TIDObject : public TNode {
 public:
  explicit TIDObject(TID AID);

  const TID& ID() const { return FID; }
  std::uint32_t IDHash() const { return FIDHash; }

 private:
  const TID FID;
  const std::uint32_t FIDHash;
};

// With a non-empty AID: the first entry of AList that is a TIDObject with that identifier. With the empty
// AID: the first null entry. -1 when there is none.
template <class T>
int IndexOfIDObject(const std::vector<T*>& AList, std::string_view AID) {
  static_assert(std::is_polymorphic_v<T>, "IndexOfIDObject needs a list of objects with a dynamic type");
  const std::uint32_t hash = AID.empty() ? 0 : nuvra::IDHash(AID);
  for (std::size_t i = 0; i < AList.size(); ++i) {
    if (AID.empty()) {
      if (AList[i] == nullptr) return static_cast<int>(i);
      continue;
    }
    const auto* object = dynamic_cast<const TIDObject*>(AList[i]);
    if (object != nullptr && object->IDHash() == hash && object->ID() == AID) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace nuvra
