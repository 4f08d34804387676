// Reading the enabled modules from the text of general value "1007".

#include "unEnabledModules.h"

#include <charconv>
#include <string>
#include <vector>

#include "cuCommaText.h"
#include "unModules.h"

namespace nuvra {

namespace {

// The decimal number AText, or 0 when it is none.
TModuleCode CodeOrZero(std::string_view AText) {
  if (!AText.empty() && AText.front() == '+') AText.remove_prefix(1);
  TModuleCode code = 0;
  const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), code);
  return error == std::errc() && end == AText.data() + AText.size() && !AText.empty() ? code : 0;
}

TModuleCodes RecommendedModules() {
  TModuleCodes codes;
  const TModuleDescriptors& modules = ModuleDescriptors();
  for (int i = 0; i < modules.Count(); ++i)
    if (modules.Items(i).Options().Contains(TModuleOption::moRecommended)) codes.push_back(modules.Items(i).Code());
  return codes;
}

}  // namespace

TModuleCodes EnabledModulesFromText(std::string_view AText) {
  if (AText == "Recommended") return RecommendedModules();
  TModuleCodes codes;
  for (const std::string& element : CommaTextElements(AText)) codes.push_back(CodeOrZero(element));
  return codes;
}

}  // namespace nuvra
