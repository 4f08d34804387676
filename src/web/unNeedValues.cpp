/*
 * Decides which values a result includes. A query's "needvalues" list names exactly the values to
 * write; otherwise its "skipvalues" list drops some of the default ones; with neither, each value
 * follows its own default. A prefix narrows a list to the names under it, so a nested part of the
 * result can take its own TNeedValues from its parent's.
 */
#include "unNeedValues.h"

#include <algorithm>

#include "cuID.h"
#include "cuText.h"
#include "unCustomWebQuery.h"

namespace nuvra {

namespace {

// With a prefix: the names that start with it, without it; every other name dropped. Without: all names.
std::vector<std::string> FilterByPrefix(const std::vector<std::string>& ANames, std::string_view APrefix) {
  // Without a prefix the names are returned as they are.
  if (APrefix.empty()) return ANames;
  std::vector<std::string> result;
  for (const std::string& name : ANames)
    if (name.starts_with(APrefix)) result.push_back(name.substr(APrefix.size()));
  return result;
}

bool Contains(const std::vector<std::string>& ANames, std::string_view AName) {
  return std::find(ANames.begin(), ANames.end(), AName) != ANames.end();
}

std::string JoinWithCommas(const std::vector<std::string>& ANames) {
  std::string result;
  for (const std::string& name : ANames) {
    if (!result.empty()) result += ',';
    result += name;
  }
  return result;
}

}  // namespace

TNeedValues TNeedValues::CreateDefaultValues() { return {}; }

TNeedValues TNeedValues::CreateFromCommandLine(const TCustomWebQuery& AQuery, std::string_view APrefix) {
  std::string list;
  // When both lists are present, "needvalues" wins and "skipvalues" is ignored.
  if (AQuery.FindParamByName("needvalues", list)) return CreateNeedValues(DelimitedTextToStrings(list, ','), APrefix);
  if (AQuery.FindParamByName("skipvalues", list)) return CreateSkipValues(DelimitedTextToStrings(list, ','), APrefix);
  return CreateDefaultValues();
}

TNeedValues TNeedValues::CreateNeedValues(const std::vector<std::string>& ANeedValues, std::string_view APrefix) {
  TNeedValues result;
  result.FHasNeedValues = true;
  result.FNeedValues = FilterByPrefix(ANeedValues, APrefix);
  return result;
}

TNeedValues TNeedValues::CreateSkipValues(const std::vector<std::string>& ASkipValues, std::string_view APrefix) {
  TNeedValues result;
  result.FHasSkipValues = true;
  result.FSkipValues = FilterByPrefix(ASkipValues, APrefix);
  return result;
}

TNeedValues TNeedValues::CreateFromNeedValues(const TNeedValues& ANeedValues, std::string_view APrefix) {
  if (ANeedValues.FHasNeedValues) return CreateNeedValues(ANeedValues.FNeedValues, APrefix);
  if (ANeedValues.FHasSkipValues) return CreateSkipValues(ANeedValues.FSkipValues, APrefix);
  return CreateDefaultValues();
}

bool TNeedValues::Has(std::string_view AValueName, bool AIsDefault) const {
  // A need list ignores AIsDefault: a listed value that is off by default, such as "Notes", is
  // still written.
  if (FHasNeedValues) return Contains(FNeedValues, AValueName);
  // A skip list can only remove defaults: with skip "Phone", Has("Phone", true) is false and
  // Has("Notes", false) stays false.
  if (FHasSkipValues) return AIsDefault && !Contains(FSkipValues, AValueName);
  return AIsDefault;
}

std::string TNeedValues::ToString() const {
  if (FHasNeedValues) return "NeedValues:" + JoinWithCommas(FNeedValues);
  if (FHasSkipValues) return "SkipValues:" + JoinWithCommas(FSkipValues);
  return "Default";
}

// The hash is taken over ToString, so two selections with the same mode and the same names in the
// same order hash alike.
std::string TNeedValues::Hash() const { return std::to_string(TextHash(ToString(), 0)); }

}  // namespace nuvra
