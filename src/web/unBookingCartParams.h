#pragma once
// How the booking widget's query parameters choose offers and services: the count a selection parameter
// ("Item_" or "Service_" + identifier) gives, and the entries of the "selected" comma text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// The count a selection parameter's value gives: 1 for "on", "yes" or "true" (any letter case), otherwise
// the value as a decimal integer; 0 (not chosen) for anything else, a negative number or an integer out of
// range.
std::int32_t SelectionCount(std::string_view AValue);

// The entries of a comma text as a string list reads it: commas and blanks separate, double quotes group
// ("" inside quotes is one quote); empty entries are left out.
std::vector<std::string> SelectionEntries(std::string_view AText);

}  // namespace nuvra
