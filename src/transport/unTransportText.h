#pragma once
// The query text of the shared block and its parameters: all parameters on one line, separated by single
// spaces; an item that begins with a double quote runs to the next double quote that is not doubled.

#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// Splits a query text into parameters at each space. A quoted item loses its quotes, a doubled quote inside
// stands for one, an unclosed quote takes the rest of the text, text right after the closing quote stays in
// the item; two spaces in a row give an empty item; line breaks are ordinary characters. The empty text
// gives no parameter. The same rule splits delimited identifier lists.
std::vector<std::string> SplitTransportText(std::string_view AText);

// The inverse, as a front end writes it: every parameter that contains a space, a double quote or is empty
// is quoted with inner quotes doubled; parameters are joined with single spaces.
std::string JoinTransportText(const std::vector<std::string>& AParams);

}  // namespace nuvra
