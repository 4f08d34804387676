/*
 * Builds the module registry. Add creates a descriptor and inserts it at its weight position, so
 * the vector stays ordered by SortWeight, and every lookup scans that order linearly.
 * ModuleDescriptors returns one function-local static registry, which EnabledModulesFromText walks
 * for recommended modules, so the same order decides the order of that list.
 */
#include "unModules.h"

#include <algorithm>
#include <utility>

namespace nuvra {

TModuleDescriptor::TModuleDescriptor(TModuleCode AOwnerCode, TModuleCode ACode, int ASortWeight, int AImageIndex,
                                     std::string_view ACaption, std::string_view ADescription, std::string_view ALink,
                                     TModuleOptions AOptions, PNuvraTable ACheckReallyUsedTable,
                                     TModuleDescriptorCheckReallyUsedProc ACheckReallyUsedProc)
    : FOwnerCode(AOwnerCode),
      FCode(ACode),
      FSortWeight(ASortWeight),
      FImageIndex(AImageIndex),
      FCaption(ACaption),
      FDescription(ADescription),
      FLink(ALink),
      FOptions(AOptions),
      FCheckReallyUsedTable(ACheckReallyUsedTable),
      FCheckReallyUsedProc(std::move(ACheckReallyUsedProc)) {}

// No check for duplicates or for the descriptor's own code; codes are appended as given.
TModuleDescriptor& TModuleDescriptor::NeedModule(TModuleCode AModule) {
  FNeededModules.push_back(AModule);
  return *this;
}

TModuleDescriptor& TModuleDescriptor::NeedModules(const TModuleCodes& AModules) {
  FNeededModules.insert(FNeededModules.end(), AModules.begin(), AModules.end());
  return *this;
}

TModuleDescriptor& TModuleDescriptors::Add(TModuleCode AOwnerCode, TModuleCode ACode, int ASortWeight, int AImageIndex,
                                           std::string_view ACaption, std::string_view ADescription,
                                           std::string_view ALink, TModuleOptions AOptions,
                                           PNuvraTable ACheckReallyUsedTable,
                                           TModuleDescriptorCheckReallyUsedProc ACheckReallyUsedProc) {
  // Example: with weights [10, 20, 20, 30], adding weight 20 makes upper_bound stop at the 30
  // (index 3), so the new descriptor goes after both existing 20s.
  auto descriptor =
      std::make_unique<TModuleDescriptor>(AOwnerCode, ACode, ASortWeight, AImageIndex, ACaption, ADescription, ALink,
                                          AOptions, ACheckReallyUsedTable, std::move(ACheckReallyUsedProc));
  // After every descriptor of equal or lower weight: the first one that weighs more.
  const auto position = std::upper_bound(
      FItems.begin(), FItems.end(), ASortWeight,
      [](int AWeight, const std::unique_ptr<TModuleDescriptor>& AItem) { return AWeight < AItem->SortWeight(); });
  // The reference stays valid after later inserts, because descriptors live on the heap, which
  // lets callers chain NeedModule onto it.
  return **FItems.insert(position, std::move(descriptor));
}

// Matches by address, so a nullptr argument or a descriptor outside the registry gives -1.
int TModuleDescriptors::IndexOfModule(const TModuleDescriptor* AModule) const {
  return IndexWhere([AModule](const TModuleDescriptor& AItem) { return &AItem == AModule; });
}

int TModuleDescriptors::IndexOfModuleByCaption(std::string_view ACaption) const {
  return IndexWhere([ACaption](const TModuleDescriptor& AItem) { return AItem.Caption() == ACaption; });
}

int TModuleDescriptors::IndexOfModuleByCode(TModuleCode ACode) const {
  return IndexWhere([ACode](const TModuleDescriptor& AItem) { return AItem.Code() == ACode; });
}

TModuleDescriptor* TModuleDescriptors::ItemByCode(TModuleCode ACode) const {
  const int index = IndexOfModuleByCode(ACode);
  return index < 0 ? nullptr : FItems[static_cast<std::size_t>(index)].get();
}

// Built on the first call, so it exists before any registration made through this function.
TModuleDescriptors& ModuleDescriptors() {
  static TModuleDescriptors modules;
  return modules;
}

}  // namespace nuvra
