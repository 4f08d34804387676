// Reading the enabled modules from the text of general value "1007".

#include "unEnabledModules.h"

#include <charconv>
#include <string>
#include <vector>

#include "unModules.h"

namespace nuvra {

namespace {

bool IsBlank(char AChar) { return static_cast<unsigned char>(AChar) <= ' '; }

void SkipBlanks(std::string_view AText, std::size_t& APos) {
  while (APos < AText.size() && IsBlank(AText[APos])) ++APos;
}

// One element at APos: a double-quoted one (with "" for a quote) or a run up to a comma or a blank.
std::string ReadElement(std::string_view AText, std::size_t& APos) {
  std::string element;
  if (APos < AText.size() && AText[APos] == '"') {
    for (++APos; APos < AText.size(); ++APos) {
      if (AText[APos] != '"') {
        element += AText[APos];
      } else if (APos + 1 < AText.size() && AText[APos + 1] == '"') {
        element += '"';
        ++APos;
      } else {
        ++APos;
        break;
      }
    }
    return element;
  }
  while (APos < AText.size() && AText[APos] != ',' && !IsBlank(AText[APos])) element += AText[APos++];
  return element;
}

// The elements of a comma text: commas and blanks separate, an element between two commas may be empty.
std::vector<std::string> CommaTextElements(std::string_view AText) {
  std::vector<std::string> elements;
  std::size_t pos = 0;
  SkipBlanks(AText, pos);
  while (pos < AText.size()) {
    elements.push_back(ReadElement(AText, pos));
    SkipBlanks(AText, pos);
    if (pos < AText.size() && AText[pos] == ',') {
      ++pos;
      SkipBlanks(AText, pos);
      if (pos == AText.size()) elements.emplace_back();
    }
  }
  return elements;
}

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
