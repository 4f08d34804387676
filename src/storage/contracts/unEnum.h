#pragma once
// TEnum and TEnumItem: the ordered list of items an enumeration field chooses from.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "unEnumSet.h"
#include "unModuleDepending.h"

namespace nuvra {

enum class TEnumItemOption : std::uint8_t { cioSeparatorBefore, cioDeprecated };
using TEnumItemOptions = TEnumSet<TEnumItemOption, 2>;

// One item: an id with its captions, or a union standing for several ids. Owns its module dependency.
class TEnumItem {
 public:
  TEnumItem(int AID, int AImageIndex, std::string_view ACaption, TEnumItemOptions AOptions)
      : FID(AID), FImageIndex(AImageIndex), FInitialCaption(ACaption), FOptions(AOptions) {}
  TEnumItem(const TEnumItem& ASource);
  TEnumItem& operator=(const TEnumItem&) = delete;

  int ID() const { return FID; }
  int ImageIndex() const { return FImageIndex; }
  const std::string& InitialCaption() const { return FInitialCaption; }
  const std::string& CustomCaption() const { return FCustomCaption; }
  void SetCustomCaption(std::string_view AValue) { FCustomCaption = AValue; }
  // The custom caption when not empty, else the initial one.
  const std::string& Caption() const { return FCustomCaption.empty() ? FInitialCaption : FCustomCaption; }
  bool Active() const { return FActive; }
  void SetActive(bool AValue) { FActive = AValue; }
  TEnumItemOptions Options() const { return FOptions; }
  bool IsUnion() const { return FIsUnion; }
  const std::vector<int>& UnionIDs() const { return FUnionIDs; }
  void MakeUnion(std::vector<int> AIDs);

  TModuleDepending* ModuleDepending() const { return FModuleDepending.get(); }
  TEnumItem& NeedModule(TModuleCode AModule);
  TEnumItem& NeedAnyModule(const TModuleCodes& AModules);
  bool ActiveForEnabledModules(const TModuleCodes& AEnabledModules) const;

 private:
  TModuleDepending& EnsureModuleDepending();
  int FID;
  int FImageIndex;
  std::string FInitialCaption;
  std::string FCustomCaption;
  bool FActive = true;
  TEnumItemOptions FOptions;
  bool FIsUnion = false;
  std::vector<int> FUnionIDs;
  std::unique_ptr<TModuleDepending> FModuleDepending;
};

// An ordered list of items. Ownership: owns its items.
class TEnum {
 public:
  TEnum() = default;
  TEnum(const TEnum&) = delete;
  TEnum& operator=(const TEnum&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  TEnumItem& Items(int AIndex) const { return *FItems[AIndex]; }
  TEnumItem& Add(int AID, int AImageIndex, std::string_view ACaption, TEnumItemOptions AOptions = {});
  TEnumItem& Insert(int AIndex, int AID, int AImageIndex, std::string_view ACaption, TEnumItemOptions AOptions = {});
  // An item with IsUnion and the ids; its own ID stays 0.
  TEnumItem& AddUnion(std::vector<int> AIDs, int AImageIndex, std::string_view ACaption,
                      TEnumItemOptions AOptions = {});
  // Deep copy, module dependencies included.
  void Assign(const TEnum& ASource);
  void Clear() { FItems.clear(); }
  // The first item that is not a union with that id; nullptr when none.
  TEnumItem* ItemByID(int AID) const;
  // The first item whose Caption equals ACaption exactly; nullptr when none.
  TEnumItem* ItemByCaption(std::string_view ACaption) const;

 private:
  std::vector<std::unique_ptr<TEnumItem>> FItems;
};

}  // namespace nuvra
