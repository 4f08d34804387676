#pragma once
// TModuleDepending: the modules a table, data cell, enumeration item or trigger event needs to be active.

#include <vector>

namespace nuvra {

using TModuleCode = int;
using TModuleCodes = std::vector<TModuleCode>;

// A dependency on modules: every code of Need must be enabled, and at least one of NeedAny when NeedAny is
// not empty. Owned by the object that declares it.
class TModuleDepending {
 public:
  const TModuleCodes& Need() const { return FNeed; }
  const TModuleCodes& NeedAny() const { return FNeedAny; }

  void NeedModule(TModuleCode AModule) { FNeed.push_back(AModule); }
  void NeedModules(const TModuleCodes& AModules);
  void NeedAnyModule(const TModuleCodes& AModules);
  // Adds each code of the source's arrays to the same array here unless already present.
  void Add(const TModuleDepending& ASource);
  void Assign(const TModuleDepending& ASource);

  bool ActiveForEnabledModules(const TModuleCodes& AEnabledModules) const;
  // Need followed by NeedAny, with the first occurrence of each enabled code removed: what is missing.
  TModuleCodes CalcNeededModules(const TModuleCodes& AEnabledModules) const;

 private:
  TModuleCodes FNeed;
  TModuleCodes FNeedAny;
};

}  // namespace nuvra
