#pragma once
// Full-name completions offered from the person-name dictionaries compiled into the program.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// One offered full name.
struct TNameSuggestion {
  std::string Text;     // the full name: the typed words and a dictionary name
  std::string SubText;  // its second line: Text followed by ", муж." or ", жен."
  int Gender = 0;       // 1 for a name of the male dictionaries, 2 for the female ones
};

constexpr std::size_t cNameSuggestionsMaxCount = 16;

// Completions of a typed full name. The query is trimmed, its runs of two blanks halved once, and cut into
// last name, first name and patronymic, each with its first letter made upper case. The last name's ending
// gives the gender ("ова", "ина", "кая" female; "ов", "ин", "кий" male). With a patronymic typed, the
// patronymics starting with it are offered after the last and first names; the gender unknown, the first
// name decides it when exactly one first-name dictionary has it. Without a patronymic, when the gender is
// known, a first name is typed or the query ends with a blank, the first names starting with the typed one
// are offered after the last name. Male names come first; at most AMaxCount entries.
std::vector<TNameSuggestion> InternalNameSuggestions(std::string_view AQuery,
                                                     std::size_t AMaxCount = cNameSuggestionsMaxCount);

}  // namespace nuvra
