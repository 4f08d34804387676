#pragma once
// The enabled modules of an account as its general value "1007" states them.

#include <string_view>

#include "unModuleDepending.h"

namespace nuvra {

// The general value that lists the enabled modules.
inline constexpr std::string_view cEnabledModulesGeneralValue = "1007";

// "Recommended": the codes of every registered module with moRecommended, in registration order. Any other
// text: a comma text of codes (commas and blanks separate, double quotes group, "" inside quotes is one
// quote), each entry a decimal number or else 0. The empty text enables nothing.
TModuleCodes EnabledModulesFromText(std::string_view AText);

}  // namespace nuvra
