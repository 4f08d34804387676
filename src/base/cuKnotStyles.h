#pragma once
// The style and state flags of knots, each kept as a small bit-set over its enumeration.

#include <cstdint>
#include <initializer_list>

namespace nuvra {

// How a knot is written and read; a tree shares one style, single knots adjust theirs (TKnot::ActualStyle).
enum class TKnotStyle : std::uint8_t {
  nsDynamicChildren,
  nsAllowRewriteParams,
  nsDeleteEmptyNodes,
  nsNoCoverQuotes,
  nsNoIndents,
  nsNoReturns,
  nsContinueRow,
  nsSimpleEncode,
  nsSharpColorValues,
  nsNoNiceColors,
  nsEmptyIsValid,
};

// What happened to a knot: read by somebody, or parsed from malformed text.
enum class TKnotState : std::uint8_t { ksProcessed, ksInvalidStructure };

// A set of members of the enumeration E, held in the bits of TBits.
template <class E, class TBits>
class TKnotFlagSet {
 public:
  constexpr TKnotFlagSet() = default;
  constexpr TKnotFlagSet(std::initializer_list<E> AMembers) {
    for (E member : AMembers) FBits |= Bit(member);
  }

  constexpr bool Contains(E AMember) const { return (FBits & Bit(AMember)) != 0; }
  constexpr bool IsEmpty() const { return FBits == 0; }
  constexpr TKnotFlagSet& Include(E AMember) {
    FBits |= Bit(AMember);
    return *this;
  }
  constexpr TKnotFlagSet& Exclude(E AMember) {
    FBits &= static_cast<TBits>(~Bit(AMember));
    return *this;
  }
  constexpr TKnotFlagSet& Set(E AMember, bool AValue) { return AValue ? Include(AMember) : Exclude(AMember); }

  constexpr TKnotFlagSet operator+(TKnotFlagSet AOther) const { return FromBits(FBits | AOther.FBits); }
  constexpr TKnotFlagSet operator-(TKnotFlagSet AOther) const {
    return FromBits(static_cast<TBits>(FBits & ~AOther.FBits));
  }
  constexpr TKnotFlagSet operator*(TKnotFlagSet AOther) const { return FromBits(FBits & AOther.FBits); }
  constexpr bool operator==(const TKnotFlagSet&) const = default;
  constexpr TBits Bits() const { return FBits; }

 private:
  static constexpr TBits Bit(E AMember) { return static_cast<TBits>(TBits{1} << static_cast<unsigned>(AMember)); }
  static constexpr TKnotFlagSet FromBits(TBits ABits) {
    TKnotFlagSet result;
    result.FBits = ABits;
    return result;
  }

  TBits FBits = 0;
};

using TKnotStyles = TKnotFlagSet<TKnotStyle, std::uint16_t>;
using TKnotStates = TKnotFlagSet<TKnotState, std::uint8_t>;

}  // namespace nuvra
