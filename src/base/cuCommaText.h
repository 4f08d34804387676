#pragma once
// The comma text of a list of strings: elements separated by commas or blanks, a double-quoted element
// (with "" for a quote) holding commas and blanks.

#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// The elements of comma text AText; an element between two commas, or after a last comma, is empty.
std::vector<std::string> CommaTextElements(std::string_view AText);

}  // namespace nuvra
