/*
 * Keeps an ordered list of enumeration items, each owned through a unique_ptr. Add and AddUnion
 * both go through Insert. An item creates its module dependency only when NeedModule or
 * NeedAnyModule is first called. The copy constructor deep-copies that dependency, and Assign uses
 * it to rebuild the whole list. Lookups scan the list in order and return the first match.
 */
#include "unEnum.h"

#include <algorithm>

namespace nuvra {

TEnumItem::TEnumItem(const TEnumItem& ASource)
    : FID(ASource.FID),
      FImageIndex(ASource.FImageIndex),
      FInitialCaption(ASource.FInitialCaption),
      FCustomCaption(ASource.FCustomCaption),
      FActive(ASource.FActive),
      FOptions(ASource.FOptions),
      FIsUnion(ASource.FIsUnion),
      FUnionIDs(ASource.FUnionIDs) {
  // The dependency is created only when the source has one, so a copy of an item without one stays
  // active for every enabled list.
  if (ASource.FModuleDepending) EnsureModuleDepending().Assign(*ASource.FModuleDepending);
}

void TEnumItem::MakeUnion(std::vector<int> AIDs) {
  FIsUnion = true;
  FUnionIDs = std::move(AIDs);
}

// Items that never declared a need keep nullptr here, which ActiveForEnabledModules reads as
// active.
TModuleDepending& TEnumItem::EnsureModuleDepending() {
  if (!FModuleDepending) FModuleDepending = std::make_unique<TModuleDepending>();
  return *FModuleDepending;
}

TEnumItem& TEnumItem::NeedModule(TModuleCode AModule) {
  EnsureModuleDepending().NeedModule(AModule);
  return *this;
}

TEnumItem& TEnumItem::NeedAnyModule(const TModuleCodes& AModules) {
  EnsureModuleDepending().NeedAnyModule(AModules);
  return *this;
}

// An item with no dependency is active even when the enabled list is empty.
bool TEnumItem::ActiveForEnabledModules(const TModuleCodes& AEnabledModules) const {
  return !FModuleDepending || FModuleDepending->ActiveForEnabledModules(AEnabledModules);
}

TEnumItem& TEnum::Add(int AID, int AImageIndex, std::string_view ACaption, TEnumItemOptions AOptions) {
  return Insert(Count(), AID, AImageIndex, ACaption, AOptions);
}

TEnumItem& TEnum::Insert(int AIndex, int AID, int AImageIndex, std::string_view ACaption, TEnumItemOptions AOptions) {
  // An out-of-range index is clamped: Insert(10, ...) on 3 items appends at index 3, and
  // Insert(-1, ...) puts the item at index 0.
  const int index = std::clamp(AIndex, 0, Count());
  auto item = std::make_unique<TEnumItem>(AID, AImageIndex, ACaption, AOptions);
  // The returned reference stays valid after later inserts, because only the owning pointers move
  // inside the vector.
  return **FItems.insert(FItems.begin() + index, std::move(item));
}

TEnumItem& TEnum::AddUnion(std::vector<int> AIDs, int AImageIndex, std::string_view ACaption,
                           TEnumItemOptions AOptions) {
  // Adding with ID 0 is harmless, because ItemByID skips union items whatever their ID.
  TEnumItem& item = Add(0, AImageIndex, ACaption, AOptions);
  item.MakeUnion(std::move(AIDs));
  return item;
}

void TEnum::Assign(const TEnum& ASource) {
  // Without this guard, clear would destroy the source items before they were copied.
  if (&ASource == this) return;
  FItems.clear();
  for (const auto& item : ASource.FItems) FItems.push_back(std::make_unique<TEnumItem>(*item));
}

TEnumItem* TEnum::ItemByID(int AID) const {
  for (const auto& item : FItems)
    if (!item->IsUnion() && item->ID() == AID) return item.get();
  return nullptr;
}

// Compares Caption(), so once a custom caption is set, the initial caption no longer finds the
// item.
TEnumItem* TEnum::ItemByCaption(std::string_view ACaption) const {
  for (const auto& item : FItems)
    if (item->Caption() == ACaption) return item.get();
  return nullptr;
}

}  // namespace nuvra
