// The table registry's operations, on registries of the tests' own.
#include "unTableRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "unNuvraTable.h"

namespace nuvra {
namespace {

using enum TNuvraTableOption;

// --- the registry's operations on a registry of a test's own ---

class TTableRegistryTest : public ::testing::Test {
 protected:
  // FFirst and FSecond are table variables; their addresses are what the registry keys descriptors
  // on.
  TNuvraTableDescriptors FTables;
  TNuvraTable* FFirst = nullptr;
  TNuvraTable* FSecond = nullptr;
  // The three classes are defined in the registry itself, before any test body runs.
  TNuvraTableClass& FBase = FTables.DefineClass("TBaseTable");
  TNuvraTableClass& FNew = FTables.DefineClass("TNewTable");
  TNuvraTableClass& FOther = FTables.DefineClass("TOtherTable");
};

// Descriptors are kept in the order of Add. Add returns the stored descriptor, and options left
// out are empty.
TEST_F(TTableRegistryTest, AddAppendsInRegistrationOrderAndReturnsTheDescriptor) {
  TNuvraTableDescriptor& first = FTables.Add(&FFirst, FBase, "A1", "First", {ntoArchiving});
  TNuvraTableDescriptor& second = FTables.Add(&FSecond, FOther, "A", "Second");
  ASSERT_EQ(FTables.Count(), 2);
  EXPECT_EQ(&FTables.Items(0), &first);
  EXPECT_EQ(&FTables.Items(1), &second);
  EXPECT_EQ(&first.TableClass(), &FBase);
  EXPECT_EQ(first.CharName(), "A1");
  EXPECT_EQ(first.TableName(), "First");
  EXPECT_EQ(first.Options(), TNuvraTableOptions{ntoArchiving});
  EXPECT_TRUE(second.Options().IsEmpty());
  // An index past Count throws std::out_of_range rather than returning nothing.
  EXPECT_THROW(FTables.Items(2), std::out_of_range);
}

TEST_F(TTableRegistryTest, ReplaceBeforeAddMakesAddUseTheReplacement) {
  // Replace before Add finds no descriptor, returns nullptr and is held as pending. The following
  // Add for that variable then takes FNew in place of the FBase it was given.
  EXPECT_EQ(FTables.Replace(&FFirst, FNew), nullptr);
  EXPECT_EQ(FTables.Count(), 0);
  EXPECT_EQ(FTables.PendingReplacementCount(), 1);
  const TNuvraTableDescriptor& added = FTables.Add(&FFirst, FBase, "A", "First");
  EXPECT_EQ(&added.TableClass(), &FNew);
  // Another table keeps its own class.
  EXPECT_EQ(&FTables.Add(&FSecond, FBase, "B", "Second").TableClass(), &FBase);
}

TEST_F(TTableRegistryTest, SecondReplaceBeforeAddHasNoEffect) {
  FTables.Replace(&FFirst, FNew);
  FTables.Replace(&FFirst, FOther);
  // Only the first pending replacement counts; the second, to FOther, is ignored.
  EXPECT_EQ(&FTables.Add(&FFirst, FBase, "A", "First").TableClass(), &FNew);
}

TEST_F(TTableRegistryTest, ReplaceAfterAddChangesTheDescriptorAndReturnsIt) {
  TNuvraTableDescriptor& added = FTables.Add(&FFirst, FBase, "A", "First");
  // After Add, Replace changes the stored descriptor's class and returns it. Nothing is left
  // pending, and the table name stays.
  EXPECT_EQ(FTables.Replace(&FFirst, FNew), &added);
  EXPECT_EQ(&added.TableClass(), &FNew);
  EXPECT_EQ(FTables.Replace(&FFirst, FOther), &added);
  EXPECT_EQ(&added.TableClass(), &FOther);
  EXPECT_EQ(FTables.PendingReplacementCount(), 0);
  EXPECT_EQ(added.TableName(), "First");
}

TEST_F(TTableRegistryTest, LookupsReportAbsenceWithNothing) {
  const TNuvraTableDescriptor& added = FTables.Add(&FFirst, FBase, "A", "First");
  EXPECT_EQ(FTables.Find(&FFirst), &added);
  EXPECT_EQ(FTables.Find(&FSecond), nullptr);
  // Table names match only exactly: a different case or a prefix finds nothing.
  EXPECT_EQ(FTables.FindByTableName("First"), &added);
  EXPECT_EQ(FTables.FindByTableName("first"), nullptr);
  EXPECT_EQ(FTables.FindByTableName("FIRST"), nullptr);
  EXPECT_EQ(FTables.FindByTableName("Firs"), nullptr);
}

TEST_F(TTableRegistryTest, ClassesAreDefinedOnceByExactName) {
  // Defining an existing name returns the same class object. FindClass is case-sensitive and
  // returns nullptr for unknown names.
  EXPECT_EQ(&FTables.DefineClass("TBaseTable"), &FBase);
  EXPECT_EQ(FTables.FindClass("TBaseTable"), &FBase);
  EXPECT_EQ(FTables.FindClass("tbasetable"), nullptr);
  EXPECT_EQ(FTables.FindClass("TMissingTable"), nullptr);
  EXPECT_EQ(FBase.ClassName(), "TBaseTable");
}

// A table class with fields of its own, standing for one a later unit implements.
class TNamedTestTable : public TStandardNuvraTable {
 public:
  using TStandardNuvraTable::TStandardNuvraTable;
};

TEST_F(TTableRegistryTest, AnInstalledCreationReplacesTheStandardOneUntilItIsRemoved) {
  const TNuvraTableDescriptor& descriptor = FTables.Add(&FFirst, FBase, "A", "First", {ntoSmallDictionary});
  // An installed creation function makes Create build a TNamedTestTable. The function receives the
  // class and the descriptor and here builds the table from the descriptor's name and options.
  FBase.SetCreateFunc(
      [](const TNuvraTableClass& AClass, const TNuvraTableDescriptor& ADescriptor, TTableDataBaseLink*) {
        return std::make_unique<TNamedTestTable>(AClass, ADescriptor.TableName() + "Own", ADescriptor.Options());
      });
  const std::unique_ptr<TNuvraTable> own = descriptor.TableClass().Create(descriptor);
  EXPECT_NE(dynamic_cast<TNamedTestTable*>(own.get()), nullptr);
  EXPECT_EQ(own->TableName(), "FirstOwn");
  EXPECT_EQ(own->Options(), TNuvraTableOptions{ntoSmallDictionary});

  // Setting nullptr brings back the standard creation, which uses the descriptor's table name
  // unchanged.
  FBase.SetCreateFunc(nullptr);
  const std::unique_ptr<TNuvraTable> standard = descriptor.TableClass().Create(descriptor);
  EXPECT_EQ(dynamic_cast<TNamedTestTable*>(standard.get()), nullptr);
  EXPECT_EQ(standard->TableName(), "First");
}

TEST_F(TTableRegistryTest, ARegisteredVariableHoldsTheCreatedInstance) {
  const TNuvraTableDescriptor& descriptor = FTables.Add(&FFirst, FBase, "A", "First");
  const std::unique_ptr<TNuvraTable> table = descriptor.TableClass().Create(descriptor);
  *descriptor.TableVar() = table.get();
  EXPECT_EQ(FFirst, table.get());
  EXPECT_EQ(FTables.Find(&FFirst)->TableName(), FFirst->TableName());
}

}  // namespace
}  // namespace nuvra
