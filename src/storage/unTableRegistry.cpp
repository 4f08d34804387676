/*
 * Keeps the table registry: table classes owned by name, and one descriptor per registered table
 * variable, each pointing to its class. A class replacement can arrive before or after its table
 * is added. After, it changes that descriptor's class in place. Before, it is kept as pending and
 * applied when Add registers that variable. All lookups are linear scans that return the first
 * match.
 */
#include "unTableRegistry.h"

#include <algorithm>

namespace nuvra {

TNuvraTableDescriptor::TNuvraTableDescriptor(PNuvraTable ATableVar, const TNuvraTableClass& ATableClass,
                                             std::string_view ACharName, std::string_view ATableName,
                                             TNuvraTableOptions AOptions)
    : FTableClass(&ATableClass), FTableVar(ATableVar), FTableName(ATableName), FCharName(ACharName),
      FOptions(AOptions) {}

TNuvraTableClass& TNuvraTableDescriptors::DefineClass(std::string_view AClassName) {
  if (TNuvraTableClass* found = FindClass(AClassName)) return *found;
  // Classes are held by unique_ptr, so references returned here stay valid as the vector grows. A
  // second call with the same name returns the class made by the first.
  return *FClasses.emplace_back(std::make_unique<TNuvraTableClass>(AClassName));
}

TNuvraTableClass* TNuvraTableDescriptors::FindClass(std::string_view AClassName) const {
  const auto found = std::find_if(FClasses.begin(), FClasses.end(),
                                  [AClassName](const auto& AClass) { return AClass->ClassName() == AClassName; });
  return found == FClasses.end() ? nullptr : found->get();
}

TNuvraTableDescriptor& TNuvraTableDescriptors::Add(PNuvraTable ATableVar, const TNuvraTableClass& ATableClass,
                                                   std::string_view ACharName, std::string_view ATableName,
                                                   TNuvraTableOptions AOptions) {
  // A pending replacement takes precedence over ATableClass, and if Replace ran several times
  // before Add, the earliest pending entry is used. Add does not look for an existing descriptor
  // of the same variable, so Find returns the one added first.
  const TNuvraTableClass* replacement = PendingReplacementFor(ATableVar);
  return *FItems.emplace_back(std::make_unique<TNuvraTableDescriptor>(
      ATableVar, replacement ? *replacement : ATableClass, ACharName, ATableName, AOptions));
}

TNuvraTableDescriptor* TNuvraTableDescriptors::Find(PNuvraTable ATableVar) const {
  const auto found = std::find_if(FItems.begin(), FItems.end(),
                                  [ATableVar](const auto& AItem) { return AItem->TableVar() == ATableVar; });
  return found == FItems.end() ? nullptr : found->get();
}

TNuvraTableDescriptor* TNuvraTableDescriptors::FindByTableName(std::string_view ATableName) const {
  const auto found = std::find_if(FItems.begin(), FItems.end(),
                                  [ATableName](const auto& AItem) { return AItem->TableName() == ATableName; });
  return found == FItems.end() ? nullptr : found->get();
}

TNuvraTableDescriptor* TNuvraTableDescriptors::Replace(PNuvraTable ATableVar, const TNuvraTableClass& ANewTableClass) {
  TNuvraTableDescriptor* descriptor = Find(ATableVar);
  if (!descriptor) {
    // The replacement is remembered for a later Add of this variable, and the caller gets nullptr.
    FPendingReplacements.emplace_back(ATableVar, &ANewTableClass);
    return nullptr;
  }
  // Only the class pointer changes. The descriptor keeps its variable, names and options.
  descriptor->FTableClass = &ANewTableClass;
  return descriptor;
}

const TNuvraTableClass* TNuvraTableDescriptors::PendingReplacementFor(PNuvraTable ATableVar) const {
  const auto found = std::find_if(FPendingReplacements.begin(), FPendingReplacements.end(),
                                  [ATableVar](const auto& APending) { return APending.first == ATableVar; });
  return found == FPendingReplacements.end() ? nullptr : found->second;
}

}  // namespace nuvra
