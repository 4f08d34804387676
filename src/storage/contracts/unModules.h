#pragma once
// The module registry: the optional features of the product, which an account enables a subset of, and which
// tables, fields, enumeration items and trigger events declare as needed (TModuleDepending).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "unEnumSet.h"
#include "unModuleDepending.h"
#include "unTableVars.h"

namespace nuvra {

enum class TModuleOption : unsigned char { moRecommended, moDeprecatedModule, moCustom };
using TModuleOptions = TEnumSet<TModuleOption, 3>;

// A predicate telling whether a module is really used by an account.
using TModuleDescriptorCheckReallyUsedProc = std::function<bool()>;

// One module: its code, place in the registry, Russian caption and description, link key and needed modules.
class TModuleDescriptor {
 public:
  TModuleDescriptor(TModuleCode AOwnerCode, TModuleCode ACode, int ASortWeight, int AImageIndex,
                    std::string_view ACaption, std::string_view ADescription, std::string_view ALink,
                    TModuleOptions AOptions, PNuvraTable ACheckReallyUsedTable,
                    TModuleDescriptorCheckReallyUsedProc ACheckReallyUsedProc);

  TModuleCode OwnerCode() const { return FOwnerCode; }
  TModuleCode Code() const { return FCode; }
  int SortWeight() const { return FSortWeight; }
  int ImageIndex() const { return FImageIndex; }
  const std::string& Caption() const { return FCaption; }
  const std::string& Description() const { return FDescription; }
  const std::string& Link() const { return FLink; }
  TModuleOptions Options() const { return FOptions; }
  // The table whose content shows that the module is in use, or nullptr.
  PNuvraTable CheckReallyUsedTable() const { return FCheckReallyUsedTable; }
  // The predicate with the same role; empty when the module has none.
  const TModuleDescriptorCheckReallyUsedProc& CheckReallyUsedProc() const { return FCheckReallyUsedProc; }
  // The modules that must be enabled with this one, in the order they were declared.
  const TModuleCodes& NeededModules() const { return FNeededModules; }

  // Declares a needed module; returns the descriptor so that declarations chain.
  TModuleDescriptor& NeedModule(TModuleCode AModule);
  TModuleDescriptor& NeedModules(const TModuleCodes& AModules);

 private:
  TModuleCode FOwnerCode;
  TModuleCode FCode;
  int FSortWeight;
  int FImageIndex;
  std::string FCaption;
  std::string FDescription;
  std::string FLink;
  TModuleOptions FOptions;
  PNuvraTable FCheckReallyUsedTable;
  TModuleDescriptorCheckReallyUsedProc FCheckReallyUsedProc;
  TModuleCodes FNeededModules;
};

// The module registry. Ownership: owns its descriptors, kept in ascending SortWeight order; among equal
// weights the earlier registration comes first.
class TModuleDescriptors {
 public:
  // Creates a descriptor, inserts it after every descriptor of equal or lower weight and returns it.
  TModuleDescriptor& Add(TModuleCode AOwnerCode, TModuleCode ACode, int ASortWeight, int AImageIndex,
                         std::string_view ACaption, std::string_view ADescription, std::string_view ALink,
                         TModuleOptions AOptions = {}, PNuvraTable ACheckReallyUsedTable = nullptr,
                         TModuleDescriptorCheckReallyUsedProc ACheckReallyUsedProc = {});

  int Count() const { return static_cast<int>(FItems.size()); }
  const TModuleDescriptor& Items(int AIndex) const { return *FItems.at(static_cast<std::size_t>(AIndex)); }
  TModuleDescriptor& Items(int AIndex) { return *FItems.at(static_cast<std::size_t>(AIndex)); }

  // Index of that descriptor, or -1.
  int IndexOfModule(const TModuleDescriptor* AModule) const;
  // Index of the module with exactly that caption (case-sensitive), or -1.
  int IndexOfModuleByCaption(std::string_view ACaption) const;
  // Index of the module with that code, or -1.
  int IndexOfModuleByCode(TModuleCode ACode) const;
  // The module with that code, or nullptr.
  TModuleDescriptor* ItemByCode(TModuleCode ACode) const;

 private:
  // Index of the first descriptor that satisfies APredicate, or -1.
  template <class TPredicate>
  int IndexWhere(TPredicate APredicate) const {
    for (std::size_t index = 0; index < FItems.size(); ++index)
      if (APredicate(*FItems[index])) return static_cast<int>(index);
    return -1;
  }

  std::vector<std::unique_ptr<TModuleDescriptor>> FItems;
};

// The process-wide module registry; the layer that defines the product's modules fills it at start-up.
TModuleDescriptors& ModuleDescriptors();

}  // namespace nuvra
