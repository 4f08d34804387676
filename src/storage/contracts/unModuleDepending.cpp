/*
 * Checks module dependencies over plain vectors of codes, matched by equality with linear search.
 * NeedModules and NeedAnyModule append without removing duplicates, while Add merges in only codes
 * not yet present, and Assign replaces both arrays.
 */
#include "unModuleDepending.h"

#include <algorithm>

namespace nuvra {

namespace {
bool ContainsCode(const TModuleCodes& ACodes, TModuleCode ACode) {
  return std::find(ACodes.begin(), ACodes.end(), ACode) != ACodes.end();
}

void AddCodesUnique(TModuleCodes& ATarget, const TModuleCodes& ASource) {
  for (TModuleCode code : ASource)
    if (!ContainsCode(ATarget, code)) ATarget.push_back(code);
}
}  // namespace

void TModuleDepending::NeedModules(const TModuleCodes& AModules) {
  FNeed.insert(FNeed.end(), AModules.begin(), AModules.end());
}

void TModuleDepending::NeedAnyModule(const TModuleCodes& AModules) {
  FNeedAny.insert(FNeedAny.end(), AModules.begin(), AModules.end());
}

void TModuleDepending::Add(const TModuleDepending& ASource) {
  AddCodesUnique(FNeed, ASource.FNeed);
  AddCodesUnique(FNeedAny, ASource.FNeedAny);
}

void TModuleDepending::Assign(const TModuleDepending& ASource) {
  FNeed = ASource.FNeed;
  FNeedAny = ASource.FNeedAny;
}

// Example: Need {7} with NeedAny {15, 16} is active for enabled {7, 16}. Enabled {15} already
// fails at Need.
bool TModuleDepending::ActiveForEnabledModules(const TModuleCodes& AEnabledModules) const {
  for (TModuleCode code : FNeed)
    if (!ContainsCode(AEnabledModules, code)) return false;
  if (FNeedAny.empty()) return true;
  return std::any_of(FNeedAny.begin(), FNeedAny.end(),
                     [&](TModuleCode ACode) { return ContainsCode(AEnabledModules, ACode); });
}

// Each enabled code removes only one occurrence. With Need {7}, NeedAny {7, 8} and enabled {7},
// the list {7, 7, 8} becomes {7, 8}. With NeedAny {15, 16} and enabled {16}, the result {15} is
// not empty even though ActiveForEnabledModules returns true.
TModuleCodes TModuleDepending::CalcNeededModules(const TModuleCodes& AEnabledModules) const {
  TModuleCodes result = FNeed;
  result.insert(result.end(), FNeedAny.begin(), FNeedAny.end());
  for (TModuleCode code : AEnabledModules) {
    const auto found = std::find(result.begin(), result.end(), code);
    if (found != result.end()) result.erase(found);
  }
  return result;
}

}  // namespace nuvra
