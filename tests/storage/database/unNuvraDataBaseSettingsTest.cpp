// TNuvraDataBase over the schema's registry: an empty account opens, the settings tables are read while the
// database is created, general values are read and written, and the enabled modules come from "1007".

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NuvraTableFixture.h"
#include "TempFolder.h"
#include "cuException.h"
#include "unDomainTableVars.h"
#include "unGenTable.h"
#include "unGeneralValuesTable.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraIDField.h"
#include "unTableFileWriting.h"
#include "unTableRegistry.h"
#include "unTableSchema.h"
#include "unTableVars.h"
#include "unTransactionFileName.h"

namespace nuvra::test {
namespace {

namespace fs = std::filesystem;

// Opens the database with the schema's own registry, over a fresh temporary folder for each test.
class TDataBaseSettingsTest : public ::testing::Test {
 protected:
  // Returned as a unique_ptr so that a test can close the database with reset() and then check the
  // global table variables.
  std::unique_ptr<TNuvraDataBase> Open() { return std::make_unique<TNuvraDataBase>(Folder()); }
  std::string Folder() const { return FFolder.Path().string() + "/"; }
  // Each written change adds one transaction file, so this count shows how many changes were
  // really written.
  int TransactionFileCount() const {
    return static_cast<int>(std::count_if(fs::directory_iterator(Folder()), fs::directory_iterator(),
                                          [](const auto& e) { return IsTransactionFileName(e.path().string()); }));
  }
  // The data files of the table ATableName in the folder.
  std::vector<fs::path> DataFilesOf(const std::string& ATableName) const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(Folder())) {
      const std::string name = entry.path().filename().string();
      // This is a prefix test, so "Gen" also matches the "GeneralValues" files; the damaged-file
      // test narrows the list further.
      if (name.rfind(ATableName, 0) == 0 && !IsTransactionFileName(name)) files.push_back(entry.path());
    }
    return files;
  }

  TApplicationSession FSession;
  TLogCapture FLog;
  TTempFolder FFolder;
};

TEST_F(TDataBaseSettingsTest, AnEmptyAccountOpensWithEveryRegisteredTable) {
  const auto dataBase = Open();
  // The registered marks tables come with the tables they mark.
  EXPECT_EQ(dataBase->TableCount(), TableDescriptors().Count() + TableDescriptors().MarksTableCount());
  ASSERT_NE(dataBase->GeneralValues(), nullptr);
  EXPECT_EQ(dataBase->GeneralValues(), GeneralValuesTable);
  EXPECT_EQ(dataBase->Gen(), GenTable);
  EXPECT_EQ(GeneralValuesSource(), dataBase->GeneralValues());
  EXPECT_EQ(dataBase->GeneralValues()->TableCaption(), "Администрирование");
  EXPECT_EQ(dataBase->GeneralValues()->ClassName(), "TGeneralValuesTable");
  // Tables loaded first come first: "Gen" precedes every table without that option.
  EXPECT_LT(dataBase->IndexOfTableByName("Gen"), dataBase->IndexOfTableByName("Partners"));
  // The settings tables are referenced (read) at creation; other tables are not.
  EXPECT_GT(GenTable->RefCount(), 0);
  EXPECT_GT(GeneralValuesTable->RefCount(), 0);
  // "Orders" is neither a settings table nor referenced, so it is not read at creation.
  EXPECT_EQ(OrdersTable->RefCount(), 0);
}

TEST_F(TDataBaseSettingsTest, ClosingRemovesTheGeneralValuesSource) {
  Open().reset();
  EXPECT_EQ(GeneralValuesSource(), nullptr);
  EXPECT_EQ(GeneralValuesTable, nullptr);
}

TEST_F(TDataBaseSettingsTest, EmptyGeneralValueEnablesNoModule) {
  const auto dataBase = Open();
  // A value set beforehand shows that reading the general values replaces the set instead of
  // adding to it.
  dataBase->SetEnabledModules({16});
  dataBase->SetEnabledModulesFromGeneralValues();
  EXPECT_TRUE(dataBase->EnabledModules().empty());
  // The log shows the empty value between the name and the line end.
  EXPECT_NE(FLog.Text().find(";EnabledModules \r\n"), std::string::npos);
}

TEST_F(TDataBaseSettingsTest, RecommendedGeneralValueEnablesTheFourRecommendedModules) {
  const auto dataBase = Open();
  dataBase->GeneralValues()->SetValues("1007", "Recommended");
  dataBase->SetEnabledModulesFromGeneralValues();
  TModuleCodes codes = dataBase->EnabledModules();
  // Sorted, because the order of EnabledModules is not part of what is tested.
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (TModuleCodes{16, 26, 16777216, 1073741824}));
  EXPECT_NE(FLog.Text().find("EnabledModules Recommended"), std::string::npos);
}

TEST_F(TDataBaseSettingsTest, SetValuesWritesOnlyRealChanges) {
  const auto dataBase = Open();
  TGeneralValuesTable& values = *dataBase->GeneralValues();
  values.SetValues("5", "");  // an empty value for a missing key writes nothing
  EXPECT_EQ(TransactionFileCount(), 0);
  values.SetValues("5", "Ivanov");
  // The first real value writes exactly one transaction file.
  EXPECT_EQ(TransactionFileCount(), 1);
  values.SetValues("5", "Ivanov");  // the same value again
  EXPECT_EQ(TransactionFileCount(), 1);
  // A different value is a real change and writes a second file.
  values.SetValues("5", "Petrov");
  EXPECT_EQ(TransactionFileCount(), 2);
  EXPECT_EQ(values.GetValues("5"), "Petrov");
  EXPECT_EQ(values.GetValues("6"), "");
  // GeneralValuesSource() is the same table, so it sees the change.
  EXPECT_EQ(GeneralValuesSource()->GetValues("5"), "Petrov");
}

TEST_F(TDataBaseSettingsTest, GetValueDefReplacesTheEmptyMarker) {
  const auto dataBase = Open();
  TGeneralValuesTable& values = *dataBase->GeneralValues();
  values.SetValues("40", "0");
  // The third argument marks a stored value as empty: the stored "0" gives the default "7".
  EXPECT_EQ(values.GetValueDef("40", "7", "0"), "7");
  // A missing key also gives the default.
  EXPECT_EQ(values.GetValueDef("41", "7"), "7");
  values.SetValues("41", "3");
  EXPECT_EQ(values.GetValueDef("41", "7"), "3");
}

TEST_F(TDataBaseSettingsTest, GeneralValuesOfATableFileAreReadWhileOpening) {
  {
    const auto dataBase = Open();
    dataBase->GeneralValues()->SetValues("1007", "16, 26");
    // Writes the table's own data file.
    SaveTableDataFiles(*dataBase->GeneralValues(), {});
  }
  // With the transaction files removed, the value can only come from the table file.
  for (const auto& entry : fs::directory_iterator(Folder()))
    if (IsTransactionFileName(entry.path().string())) fs::remove(entry.path());
  const auto dataBase = Open();
  EXPECT_EQ(dataBase->GeneralValues()->GetValues("1007"), "16, 26");
  dataBase->SetEnabledModulesFromGeneralValues();
  // The stored text "16, 26" becomes the two codes.
  EXPECT_EQ(dataBase->EnabledModules(), (TModuleCodes{16, 26}));
}

TEST_F(TDataBaseSettingsTest, ADamagedSettingsFileFailsTheOpeningAndFreesEverything) {
  {
    const auto dataBase = Open();
    dataBase->GeneralValues()->SetValues("1", "Company");
    SaveTableDataFiles(*dataBase->GeneralValues(), {});
    SaveTableDataFiles(*dataBase->Gen(), {});
  }
  // One settings table per round, so each round has exactly one damaged file.
  for (const std::string name : {"Gen", "GeneralValues"}) {
    SCOPED_TRACE(name);
    std::vector<fs::path> files = DataFilesOf(name);
    std::erase_if(files, [&](const fs::path& APath) {
      // Drops files whose name neither starts with name + "_" nor has the stem name. For "Gen", a
      // "GeneralValues…" file fails both tests and is removed.
      return APath.filename().string().rfind(name + "_", 0) != 0 && APath.stem().string() != name;
    });
    ASSERT_EQ(files.size(), 1u) << files.size();
    // The good copy is set aside, so it can be restored before the next round damages the other
    // table.
    const fs::path saved = files[0].string() + ".saved";
    fs::copy_file(files[0], saved);
    std::ofstream(files[0], std::ios::binary | std::ios::trunc) << "damaged";
    EXPECT_THROW(Open(), Exception);
    // The failed opening leaves no open database and clears every global that the opening had set.
    EXPECT_EQ(NuvraDataBase(), nullptr);
    EXPECT_EQ(GeneralValuesSource(), nullptr);
    EXPECT_EQ(GenTable, nullptr);
    EXPECT_EQ(GeneralValuesTable, nullptr);
    fs::rename(saved, files[0]);
  }
  // With both files restored, the saved value is read again.
  EXPECT_EQ(Open()->GeneralValues()->GetValues("1"), "Company");
}

TEST_F(TDataBaseSettingsTest, TheSettingsRecordIsNamedGenUntilAFileSuppliesItsIdentifier) {
  const auto dataBase = Open();
  auto& gen = dynamic_cast<TGenTable&>(*dataBase->Gen());
  ASSERT_EQ(gen.RecordCount(), 1);
  gen.SetCurrentRecordIndex(0);
  // With no table file, the one record's identifier is "Gen".
  EXPECT_EQ(gen.ID()->Value(), "Gen");
  EXPECT_TRUE(gen.Locate("Gen"));
  EXPECT_EQ(gen.WebApiKey()->Value(), "");
  // Creating that default record writes no change.
  EXPECT_EQ(TransactionFileCount(), 0);
}

TEST_F(TDataBaseSettingsTest, TheSettingsOfAGenTableFileAreReadWhileOpening) {
  {
    const auto dataBase = Open();
    auto& gen = dynamic_cast<TGenTable&>(*dataBase->Gen());
    gen.SetCurrentRecordIndex(0);
    gen.Edit();
    gen.WebApiKey()->SetValue("k1");
    gen.CustomCurrencyString()->SetValue("EUR");
    gen.HideCurrencyCents()->SetValue(true);
    gen.Post();
    SaveTableDataFiles(gen, {});
  }
  // Transaction files are removed so the values can only come from the Gen table file.
  for (const auto& entry : fs::directory_iterator(Folder()))
    if (IsTransactionFileName(entry.path().string())) fs::remove(entry.path());
  const auto dataBase = Open();
  auto& gen = dynamic_cast<TGenTable&>(*dataBase->Gen());
  ASSERT_EQ(gen.RecordCount(), 1);
  gen.SetCurrentRecordIndex(0);
  EXPECT_EQ(gen.WebApiKey()->Value(), "k1");
  EXPECT_EQ(gen.CustomCurrencyString()->Value(), "EUR");
  EXPECT_TRUE(gen.HideCurrencyCents()->Value());
  // A field that was never set reads back false.
  EXPECT_FALSE(gen.UseCustomCurrencyString()->Value());
}

}  // namespace
}  // namespace nuvra::test
