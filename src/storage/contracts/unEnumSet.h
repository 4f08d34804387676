#pragma once
// TEnumSet: a set of members of an enumeration, kept as a bit-set sized for the enumeration.

#include <bitset>
#include <cstddef>
#include <initializer_list>

namespace nuvra {

// A set of members of the enumeration E, which has N members numbered from 0.
template <class E, std::size_t N>
class TEnumSet {
 public:
  TEnumSet() = default;
  TEnumSet(std::initializer_list<E> AMembers) {
    for (E member : AMembers) Include(member);
  }

  bool Contains(E AMember) const { return FBits.test(Index(AMember)); }
  bool IsEmpty() const { return FBits.none(); }
  std::size_t Count() const { return FBits.count(); }
  TEnumSet& Include(E AMember) {
    FBits.set(Index(AMember));
    return *this;
  }
  TEnumSet& Exclude(E AMember) {
    FBits.reset(Index(AMember));
    return *this;
  }
  TEnumSet& Set(E AMember, bool AValue) {
    FBits.set(Index(AMember), AValue);
    return *this;
  }

  TEnumSet operator+(const TEnumSet& AOther) const { return FromBits(FBits | AOther.FBits); }
  TEnumSet operator-(const TEnumSet& AOther) const { return FromBits(FBits & ~AOther.FBits); }
  TEnumSet operator*(const TEnumSet& AOther) const { return FromBits(FBits & AOther.FBits); }
  TEnumSet& operator+=(const TEnumSet& AOther) {
    FBits |= AOther.FBits;
    return *this;
  }
  bool operator==(const TEnumSet&) const = default;
  // The members as bits (member i is bit i); only for sets of at most 64 members.
  unsigned long long Bits() const { return FBits.to_ullong(); }

 private:
  static std::size_t Index(E AMember) { return static_cast<std::size_t>(AMember); }
  static TEnumSet FromBits(const std::bitset<N>& ABits) {
    TEnumSet result;
    result.FBits = ABits;
    return result;
  }
  std::bitset<N> FBits;
};

}  // namespace nuvra
