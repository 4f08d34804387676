// The module registry's operations, on registries of the tests' own.
#include "unModules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unTableVars.h"

namespace nuvra {
namespace {

using enum TModuleOption;

// Items is read in ascending weight, and ties keep registration order. Weights 100 (C, F), 500 (A,
// B, D) and 900 (E) give 3, 6, 1, 2, 4, 5, so F, added last, still comes before every 500 module.
TEST(ModuleDescriptorsTest, EqualWeightsKeepRegistrationOrderAndLighterLaterModulesGoFirst) {
  TModuleDescriptors modules;
  modules.Add(0, 1, 500, 0, "A", "", "");
  modules.Add(0, 2, 500, 0, "B", "", "");
  modules.Add(0, 3, 100, 0, "C", "", "");
  modules.Add(0, 4, 500, 0, "D", "", "");
  modules.Add(0, 5, 900, 0, "E", "", "");
  modules.Add(0, 6, 100, 0, "F", "", "");
  std::vector<TModuleCode> order;
  for (int index = 0; index < modules.Count(); ++index) order.push_back(modules.Items(index).Code());
  EXPECT_EQ(order, (std::vector<TModuleCode>{3, 6, 1, 2, 4, 5}));
}

TEST(ModuleDescriptorsTest, AddKeepsEveryValueAndReturnsTheDescriptor) {
  TModuleDescriptors modules;
  int calls = 0;
  TModuleDescriptor& added =
      modules.Add(7, 70, 10, 3, "Модуль", "Описание", "key", {moCustom, moRecommended}, &LogTable, [&calls] {
        ++calls;
        return true;
      });
  // Add returns a reference to the stored element itself, so its address equals that of the only
  // item.
  EXPECT_EQ(&added, &modules.Items(0));
  EXPECT_EQ(added.OwnerCode(), 7);
  EXPECT_EQ(added.Code(), 70);
  EXPECT_EQ(added.SortWeight(), 10);
  EXPECT_EQ(added.ImageIndex(), 3);
  EXPECT_EQ(added.Caption(), "Модуль");
  EXPECT_EQ(added.Description(), "Описание");
  EXPECT_EQ(added.Link(), "key");
  // Options compare as a set, so the order given to Add does not matter.
  EXPECT_EQ(added.Options(), (TModuleOptions{moRecommended, moCustom}));
  EXPECT_EQ(added.CheckReallyUsedTable(), &LogTable);
  ASSERT_TRUE(added.CheckReallyUsedProc());
  // Calling the stored procedure runs the test's lambda, which the call counter then shows ran
  // exactly once.
  EXPECT_TRUE(added.CheckReallyUsedProc()());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(added.NeededModules().empty());
  // When Add gets no procedure, the stored one is empty and tests false.
  EXPECT_FALSE(modules.Add(0, 71, 10, 0, "", "", "").CheckReallyUsedProc());
}

TEST(ModuleDescriptorsTest, NeededModulesChainInDeclarationOrderWithDuplicatesKept) {
  TModuleDescriptors modules;
  TModuleDescriptor& module = modules.Add(0, 1, 1, 0, "A", "", "");
  // NeedModule and NeedModules both return the same descriptor, so calls chain. Codes are appended
  // in call order, with no de-duplication: 16 appears twice.
  EXPECT_EQ(&module.NeedModule(16).NeedModules({32, 1, 16}).NeedModule(8), &module);
  EXPECT_EQ(module.NeededModules(), (TModuleCodes{16, 32, 1, 16, 8}));
  // An empty list appends nothing, so the five codes stay.
  module.NeedModules({});
  EXPECT_EQ(module.NeededModules().size(), 5u);
}

TEST(ModuleDescriptorsTest, LookupsFindByIdentityCaptionAndCode) {
  TModuleDescriptors modules;
  modules.Add(0, 16, 350, 0, "Касса", "", "cashbox");
  const TModuleDescriptor& clients = modules.Add(0, 16777216, 100, 0, "Клиенты", "", "clients");
  modules.Add(0, 17, 350, 0, "Касса", "", "");
  // Clients has weight 100, so it sorts to index 0 even though it was added second. Cashbox 16 and
  // 17 follow at indexes 1 and 2.
  EXPECT_EQ(modules.IndexOfModule(&clients), 0);
  EXPECT_EQ(modules.IndexOfModule(nullptr), -1);
  // Lookup is by address, so a descriptor of the global registry is not found in this local one.
  EXPECT_EQ(modules.IndexOfModule(&ModuleDescriptors().Items(0)), -1);
  // The first of equal captions; letter case counts, Cyrillic included.
  EXPECT_EQ(modules.IndexOfModuleByCaption("Касса"), 1);
  EXPECT_EQ(modules.IndexOfModuleByCaption("касса"), -1);
  EXPECT_EQ(modules.IndexOfModuleByCaption("КАССА"), -1);
  EXPECT_EQ(modules.IndexOfModuleByCaption("Касса "), -1);
  EXPECT_EQ(modules.IndexOfModuleByCaption(""), -1);
  EXPECT_EQ(modules.IndexOfModuleByCode(17), 2);
  EXPECT_EQ(modules.ItemByCode(16777216), &clients);
  EXPECT_EQ(modules.ItemByCode(18), nullptr);
  // In the global registry, the caption and the code of the clients module give the same index.
  EXPECT_EQ(ModuleDescriptors().IndexOfModuleByCaption("Клиенты"), ModuleDescriptors().IndexOfModuleByCode(16777216));
}

TEST(ModuleDescriptorsTest, EmptyRegistryFindsNothing) {
  const TModuleDescriptors modules;
  EXPECT_EQ(modules.Count(), 0);
  EXPECT_EQ(modules.IndexOfModuleByCaption("Касса"), -1);
  EXPECT_EQ(modules.ItemByCode(16), nullptr);
  // An index past Count throws rather than returning a null.
  EXPECT_THROW(modules.Items(0), std::out_of_range);
}

}  // namespace
}  // namespace nuvra
