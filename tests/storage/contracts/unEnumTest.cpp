// Enumerations and module dependencies.

#include <gtest/gtest.h>

#include "unEnum.h"
#include "unModuleDepending.h"

namespace nuvra {
namespace {

// Tests TEnum items, both plain ones and unions of other IDs, their lookups by ID and caption, and
// deep copies through Assign. Also tests TModuleDepending, whose required and any-of module lists
// decide whether an item is active and which modules it still needs.
TEST(Enum, AddInsertUnionAndLookups) {
  TEnum values;
  values.Add(1, 5, "Один");
  values.Add(3, -1, "Три", {TEnumItemOption::cioDeprecated});
  // Insert places the item at position 1, pushing "Три" to 2.
  values.Insert(1, 2, -1, "Два");
  values.AddUnion({1, 2}, -1, "Один или два");
  ASSERT_EQ(values.Count(), 4);
  EXPECT_EQ(values.Items(1).ID(), 2);
  // A union gets ID 0 and keeps its member IDs.
  EXPECT_EQ(values.Items(3).ID(), 0);
  EXPECT_TRUE(values.Items(3).IsUnion());
  EXPECT_EQ(values.Items(3).UnionIDs(), (std::vector<int>{1, 2}));
  EXPECT_EQ(values.ItemByID(0), nullptr) << "a union is not found by its own id";
  EXPECT_EQ(values.ItemByID(3)->Caption(), "Три");
  EXPECT_TRUE(values.ItemByID(3)->Options().Contains(TEnumItemOption::cioDeprecated));
  EXPECT_EQ(values.ItemByCaption("Два")->ID(), 2);
  // Caption lookup is case-sensitive.
  EXPECT_EQ(values.ItemByCaption("два"), nullptr);
  values.Items(0).SetCustomCaption("Первый");
  // A custom caption replaces the caption used for lookup, while InitialCaption keeps the first
  // one.
  EXPECT_EQ(values.ItemByCaption("Первый")->ID(), 1);
  EXPECT_EQ(values.Items(0).InitialCaption(), "Один");
  EXPECT_EQ(values.Items(0).ImageIndex(), 5);
}

TEST(Enum, AssignCopiesDeeplyWithModules) {
  TEnum source;
  source.Add(1, -1, "A").NeedModule(32).NeedAnyModule({7, 8});
  TEnum copy;
  copy.Add(9, -1, "old");
  // Assign replaces the old item; the copy does not depend on the source, since clearing the
  // source leaves it intact.
  copy.Assign(source);
  ASSERT_EQ(copy.Count(), 1);
  source.Clear();
  const TEnumItem& item = copy.Items(0);
  EXPECT_EQ(item.Caption(), "A");
  EXPECT_TRUE(item.ActiveForEnabledModules({32, 8}));
  // Module 32 is required and one of 7 or 8 is also needed, so 32 alone fails.
  EXPECT_FALSE(item.ActiveForEnabledModules({32}));
  // An item with no module requirements is active even when no modules are enabled.
  EXPECT_TRUE(TEnumItem(2, -1, "", {}).ActiveForEnabledModules({}));
}

struct TModuleCase {
  TModuleCodes Need;
  TModuleCodes NeedAny;
  TModuleCodes Enabled;
  bool Active;
  TModuleCodes Missing;
};

TEST(ModuleDepending, ActiveAndNeededModules) {
  // Each row gives required codes, any-of codes, enabled codes, expected activity and expected
  // missing codes.
  const TModuleCase cases[] = {
      {{}, {}, {}, true, {}},       {{1, 2}, {}, {1, 2, 3}, true, {}}, {{1, 2}, {}, {1}, false, {2}},
      {{}, {4, 5}, {5}, true, {4}}, {{}, {4, 5}, {6}, false, {4, 5}},  {{1}, {4, 1}, {1}, true, {4, 1}},
  };
  for (const TModuleCase& c : cases) {
    TModuleDepending depending;
    depending.NeedModules(c.Need);
    depending.NeedAnyModule(c.NeedAny);
    EXPECT_EQ(depending.ActiveForEnabledModules(c.Enabled), c.Active);
    EXPECT_EQ(depending.CalcNeededModules(c.Enabled), c.Missing);
  }
}

TEST(ModuleDepending, AddSkipsPresentCodesAndAssignReplaces) {
  TModuleDepending first;
  first.NeedModule(1);
  first.NeedAnyModule({2});
  TModuleDepending second;
  second.NeedModule(1);
  second.NeedModule(3);
  second.NeedAnyModule({2, 4});
  // Add appends only codes not already present in each list.
  first.Add(second);
  EXPECT_EQ(first.Need(), (TModuleCodes{1, 3}));
  EXPECT_EQ(first.NeedAny(), (TModuleCodes{2, 4}));
  TModuleDepending third;
  third.NeedModule(9);
  // Assign replaces both lists, leaving the any-of list empty.
  first.Assign(third);
  EXPECT_EQ(first.Need(), (TModuleCodes{9}));
  EXPECT_TRUE(first.NeedAny().empty());
}

}  // namespace
}  // namespace nuvra
