#pragma once
// Splitting a street address text into street, house, flat and details, and joining the parts back.

#include <string>
#include <string_view>

namespace nuvra {

// The parts of a street address: "Ленина 5, корп. 2, кв. 7, подъезд 3" style texts.
struct TAddressParts {
  std::string Street;
  std::string House;
  std::string Flat;
  std::string Details;
  bool operator==(const TAddressParts&) const = default;
};

// First joins ", корп. " into " корп. " and then ", , кв. " into ", кв. " (first occurrence of each, letter
// case ignored); then the trimmed pieces between the first three commas are the street, the house and the
// flat, and the trimmed rest is the details. Missing pieces are empty.
TAddressParts SplitAddress(std::string_view AAddress);
// The reverse: the details, then the flat, the house and the street, each put in front with ", " between
// it and a non-empty text already built.
std::string JoinAddress(const TAddressParts& AParts);

}  // namespace nuvra
