/*
 * Keeps the schema's table descriptors, table classes, marks-table descriptors and waiting class
 * replacements in owning vectors that are searched linearly in insertion order. Add registers a
 * table with the class it is given, unless Replace earlier announced another class for the same
 * variable; in that case the waiting class is used. Replace on a table that is already registered
 * swaps its class in place. Marks tables live in a list of their own and are found by the name of
 * the table they mark. DefineClass returns an existing class of the same name instead of making a
 * second one.
 */
#include "unTableRegistry.h"

#include <algorithm>

namespace nuvra {

namespace {
// The first owned item that satisfies APredicate, or nullptr.
template <class T, class TPredicate>
T* FirstWhere(const std::vector<std::unique_ptr<T>>& AItems, TPredicate APredicate) {
  // Returns the first match in insertion order, so when several items match, the earliest
  // registered one wins.
  const auto found = std::find_if(AItems.begin(), AItems.end(),
                                  [&APredicate](const std::unique_ptr<T>& AItem) { return APredicate(*AItem); });
  return found == AItems.end() ? nullptr : found->get();
}
}  // namespace

TNuvraTableDescriptor::TNuvraTableDescriptor(PNuvraTable ATableVar, const TNuvraTableClass& ATableClass,
                                             std::string_view ACharName, std::string_view ATableName,
                                             TNuvraTableOptions AOptions)
    : FTableClass(&ATableClass),
      FTableVar(ATableVar),
      FTableName(ATableName),
      FCharName(ACharName),
      FOptions(AOptions) {}

TNuvraTableClass& TNuvraTableDescriptors::DefineClass(std::string_view AClassName) {
  if (TNuvraTableClass* found = FindClass(AClassName)) return *found;
  // Each class sits behind its own unique_ptr, so the vector growing does not move it, and
  // references handed out stay valid.
  return *FClasses.emplace_back(std::make_unique<TNuvraTableClass>(AClassName));
}

TNuvraTableClass* TNuvraTableDescriptors::FindClass(std::string_view AClassName) const {
  return FirstWhere(FClasses,
                    [AClassName](const TNuvraTableClass& AClass) { return AClass.ClassName() == AClassName; });
}

TNuvraTableDescriptor& TNuvraTableDescriptors::Add(PNuvraTable ATableVar, const TNuvraTableClass& ATableClass,
                                                   std::string_view ACharName, std::string_view ATableName,
                                                   TNuvraTableOptions AOptions) {
  // The waiting entry stays in FPendingReplacements, so a later Add with the same variable also
  // receives it.
  const TNuvraTableClass* replacement = PendingReplacementFor(ATableVar);
  return *FItems.emplace_back(std::make_unique<TNuvraTableDescriptor>(
      ATableVar, replacement ? *replacement : ATableClass, ACharName, ATableName, AOptions));
}

TNuvraTableDescriptor* TNuvraTableDescriptors::Find(PNuvraTable ATableVar) const {
  return FirstWhere(FItems, [ATableVar](const TNuvraTableDescriptor& AItem) { return AItem.TableVar() == ATableVar; });
}

TNuvraTableDescriptor* TNuvraTableDescriptors::FindByTableName(std::string_view ATableName) const {
  return FirstWhere(FItems,
                    [ATableName](const TNuvraTableDescriptor& AItem) { return AItem.TableName() == ATableName; });
}

TNuvraTableDescriptor& TNuvraTableDescriptors::AddMarksTable(PNuvraTable ATableVar, const TNuvraTableClass& ATableClass,
                                                             std::string_view ACharName, std::string_view ATableName,
                                                             TNuvraTableOptions AOptions,
                                                             std::string_view AMarkedTableName) {
  // Marks descriptors go into FMarksItems, not FItems, so Count, Items, Find and FindByTableName
  // never see them.
  TNuvraTableDescriptor& descriptor = *FMarksItems.emplace_back(
      std::make_unique<TNuvraTableDescriptor>(ATableVar, ATableClass, ACharName, ATableName, AOptions));
  descriptor.FMarkedTableName = AMarkedTableName;
  return descriptor;
}

TNuvraTableDescriptor* TNuvraTableDescriptors::FindMarksOf(std::string_view AMarkedTableName) const {
  return FirstWhere(FMarksItems, [AMarkedTableName](const TNuvraTableDescriptor& AItem) {
    return AItem.MarkedTableName() == AMarkedTableName;
  });
}

TNuvraTableDescriptor* TNuvraTableDescriptors::Replace(PNuvraTable ATableVar, const TNuvraTableClass& ANewTableClass) {
  TNuvraTableDescriptor* descriptor = Find(ATableVar);
  if (!descriptor) {
    // Duplicates are appended; PendingReplacementFor uses the first one.
    FPendingReplacements.emplace_back(ATableVar, &ANewTableClass);
    return nullptr;
  }
  // Only the class changes; the names and options given at Add stay.
  descriptor->FTableClass = &ANewTableClass;
  return descriptor;
}

const TNuvraTableClass* TNuvraTableDescriptors::PendingReplacementFor(PNuvraTable ATableVar) const {
  const auto found = std::find_if(FPendingReplacements.begin(), FPendingReplacements.end(),
                                  [ATableVar](const auto& APending) { return APending.first == ATableVar; });
  return found == FPendingReplacements.end() ? nullptr : found->second;
}

}  // namespace nuvra
