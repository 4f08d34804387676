#pragma once
// Searches and edits of template texts shared by the conditional blocks, conditional rows and repeating rows.

#include <string>
#include <string_view>

namespace nuvra {

// The first position >= AFrom of AWhat in AText, comparing Latin letters without case; npos when none.
std::size_t FindIgnoringLatinCase(std::string_view AText, std::string_view AWhat, std::size_t AFrom = 0);
// The last position <= AAtOrBefore of AWhat in AText, comparing Latin letters without case; npos when none.
std::size_t FindLastIgnoringLatinCase(std::string_view AText, std::string_view AWhat, std::size_t AAtOrBefore);
// A condition written in HTML with "&lt;" and "&gt;" turned back into "<" and ">".
std::string UnescapeConditionHTML(std::string_view ACondition);

}  // namespace nuvra
