// The product's modules as published (the data file Modules.tsv) and their order in the registry.
#include "unModuleList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "GoldenData.h"
#include "unDomainTableVars.h"
#include "unTableRegistry.h"
#include "unTableSchema.h"

namespace nuvra {
namespace {

using enum TModuleOption;

// One row of Modules.tsv. Needs and Options are words separated by spaces in the file and may be
// empty.
struct TModuleRow {
  TModuleCode Code;
  std::string Caption;
  std::string Link;
  TModuleCode Owner;
  TModuleCodes Needs;
  TModuleOptions Options;
  int SortWeight;
  std::string CheckTable;  // the name of the table that shows the module in use; empty for none
};

// at throws std::out_of_range for an option name the map lacks, so an unknown name in the file
// fails the test rather than being dropped.
TModuleOption ModuleOptionByName(const std::string& AName) {
  static const std::map<std::string, TModuleOption> options = {
      {"moRecommended", moRecommended}, {"moDeprecatedModule", moDeprecatedModule}, {"moCustom", moCustom}};
  return options.at(AName);
}

// Every module in registration sequence, as the data file Modules.tsv lists them.
const std::vector<TModuleRow>& ExpectedModules() {
  // The file is read once, on the first call; later calls return the same rows.
  static const std::vector<TModuleRow> rows = [] {
    std::vector<TModuleRow> result;
    for (const test::TGoldenRow& row : test::ReadGoldenRows("Modules.tsv")) {
      TModuleRow& module = result.emplace_back();
      // std::stoi throws on a field that is not a number, which fails the test.
      module.Code = std::stoi(row.at("Code"));
      module.Caption = row.at("Caption");
      module.Link = row.at("Link");
      module.Owner = std::stoi(row.at("Owner"));
      for (const std::string& code : test::SplitWords(row.at("Needs"))) module.Needs.push_back(std::stoi(code));
      for (const std::string& name : test::SplitWords(row.at("Options")))
        module.Options.Include(ModuleOptionByName(name));
      module.SortWeight = std::stoi(row.at("SortWeight"));
      module.CheckTable = row.at("CheckTable");
    }
    return result;
  }();
  return rows;
}

// The name of the registered table whose variable is AVar; empty for none.
std::string TableNameOf(PNuvraTable AVar) {
  // A null variable gives an empty name without a lookup, so a module without a check table
  // matches an empty CheckTable.
  const TNuvraTableDescriptor* table = AVar != nullptr ? TableDescriptors().Find(AVar) : nullptr;
  return table != nullptr ? table->TableName() : std::string();
}

TEST(ModuleDescriptorsTest, RegistryHoldsEveryModuleAsPublished) {
  const TModuleDescriptors& modules = ModuleDescriptors();
  // Both counts are 44, each file row is found by its code, and codes are unique (checked below),
  // so the registry holds exactly the file's modules.
  ASSERT_EQ(modules.Count(), 44);
  ASSERT_EQ(ExpectedModules().size(), 44u);
  for (const TModuleRow& row : ExpectedModules()) {
    SCOPED_TRACE(row.Code);
    const TModuleDescriptor* module = modules.ItemByCode(row.Code);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Caption(), row.Caption);
    EXPECT_EQ(module->Link(), row.Link);
    EXPECT_EQ(module->OwnerCode(), row.Owner);
    EXPECT_EQ(module->NeededModules(), row.Needs);
    EXPECT_EQ(module->Options(), row.Options);
    EXPECT_EQ(module->SortWeight(), row.SortWeight);
    EXPECT_EQ(TableNameOf(module->CheckReallyUsedTable()), row.CheckTable);
    if (!row.CheckTable.empty()) {
      EXPECT_NE(module->CheckReallyUsedTable(), nullptr);
    }
    EXPECT_FALSE(module->Description().empty());
  }
}

TEST(ModuleDescriptorsTest, RegistryIsOrderedByWeightThenRegistration) {
  // stable_sort keeps the file's registration order among equal weights, which is the order the
  // registry is expected to keep for ties.
  std::vector<TModuleRow> expected = ExpectedModules();
  std::stable_sort(expected.begin(), expected.end(),
                   [](const TModuleRow& A, const TModuleRow& B) { return A.SortWeight < B.SortWeight; });
  const TModuleDescriptors& modules = ModuleDescriptors();
  ASSERT_EQ(modules.Count(), static_cast<int>(expected.size()));
  for (int index = 0; index < modules.Count(); ++index)
    EXPECT_EQ(modules.Items(index).Code(), expected[static_cast<std::size_t>(index)].Code) << "at " << index;
  // The two ties of the registry: stock before service orders (290), loyalty cards before webhooks (890).
  EXPECT_EQ(modules.IndexOfModuleByCode(24) + 1, modules.IndexOfModuleByCode(131072));
  EXPECT_EQ(modules.IndexOfModuleByCode(50) + 1, modules.IndexOfModuleByCode(32778));
  // The module with the lowest weight comes first and the one with the highest comes last.
  EXPECT_EQ(modules.Items(0).Code(), 630);
  EXPECT_EQ(modules.Items(modules.Count() - 1).Code(), 21);
}

// ModuleDescriptors returns the same object on every call.
TEST(ModuleDescriptorsTest, ProcessWideRegistryIsOneObject) { EXPECT_EQ(&ModuleDescriptors(), &ModuleDescriptors()); }

TEST(ModuleDescriptorsTest, CodesAreUniqueAndUnknownCodesHaveNoDescriptor) {
  const TModuleDescriptors& modules = ModuleDescriptors();
  // Each code's index is the position it was found at, so no code appears twice.
  for (int index = 0; index < modules.Count(); ++index)
    EXPECT_EQ(modules.IndexOfModuleByCode(modules.Items(index).Code()), index);
  // Codes that fields declare without a module of their own, and the neighbour of a single-bit code.
  for (TModuleCode code : {19, 1024, 8388608, 0, -1}) {
    EXPECT_EQ(modules.ItemByCode(code), nullptr) << code;
    EXPECT_EQ(modules.IndexOfModuleByCode(code), -1) << code;
  }
}

// The description must match this text exactly, character for character.
TEST(ModuleDescriptorsTest, PromoCodesDescriptionReadsAsPublished) {
  EXPECT_EQ(ModuleDescriptors().ItemByCode(33)->Description(),
            "Ведение списка промокодов, которые предоставляют скидки на заказы. Автоматическая генерация "
            "промокодов по заданным правилам.");
}

}  // namespace
}  // namespace nuvra
