// TNuvraDataBase: creation order and table variables, the table list, destruction, transactions written as
// transaction files, cancelling, enabled modules.

#include "unNuvraDataBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NuvraTableFixture.h"
#include "TempFolder.h"
#include "cuException.h"
#include "unNuvraTableLoading.h"
#include "unNuvraTransaction.h"
#include "unTableRegistry.h"
#include "unTransactionFileName.h"

namespace nuvra::test {
namespace {

using enum TNuvraTableOption;
namespace fs = std::filesystem;

// The table variables of the test registry.
TNuvraTable* GPlainVar = nullptr;
// Registry::Add gets the address of each variable; creating the database fills them, and
// destroying it empties them.
TNuvraTable* GFirstVar = nullptr;
TNuvraTable* GReferringVar = nullptr;
TNuvraTable* GReferredVar = nullptr;
TNuvraTable* GTestsVar = nullptr;

// A registry of its own: "Plain"; "First" (ntoLoadFirst); "Referring", whose constructor asks for
// "Referred"; "Referred"; "Tests", a table with fields (TTestTable).
class TDataBaseTest : public ::testing::Test {
 protected:
  // Defines three classes, where the plain class serves three tables, then registers five tables
  // in the order Plain, First, Referring, Referred, Tests.
  TDataBaseTest() {
    TNuvraTableClass& plain = FRegistry.DefineClass("TPlainTable");
    TNuvraTableClass& referring = FRegistry.DefineClass("TReferringTable");
    // The lambda captures this, so FFailReferring is read when the table is created; a test has to
    // set it before Open().
    referring.SetCreateFunc([this](const TNuvraTableClass& AClass, const TNuvraTableDescriptor& ADescriptor,
                                   TTableDataBaseLink* ADataBase) {
      // Throwing from inside table creation exercises the path that frees the tables made so far.
      if (FFailReferring) throw Exception("Referring failed");
      // This creates "Referred" on demand if it does not exist yet. That is why "Referred" comes
      // before "Referring" in the table list, although it was registered after it.
      NuvraDataBase()->CheckTableCreated(&GReferredVar);
      return std::make_unique<TStandardNuvraTable>(AClass, ADataBase, ADescriptor.CharName(), ADescriptor.TableName(),
                                                   ADescriptor.Options());
    });
    TNuvraTableClass& tests = FRegistry.DefineClass("TTestTable");
    tests.SetCreateFunc(
        [](const TNuvraTableClass&, const TNuvraTableDescriptor& ADescriptor, TTableDataBaseLink* ADataBase) {
          // TTestTable takes only the database link and the options; its names come from the class
          // itself.
          return std::make_unique<TTestTable>(ADataBase, ADescriptor.Options());
        });
    FRegistry.Add(&GPlainVar, plain, "P", "Plain");
    // ntoLoadFirst moves "First" ahead of every other table in the creation order.
    FRegistry.Add(&GFirstVar, plain, "F", "First", {ntoLoadFirst});
    FRegistry.Add(&GReferringVar, referring, "R1", "Referring");
    FRegistry.Add(&GReferredVar, plain, "R2", "Referred");
    FRegistry.Add(&GTestsVar, tests, "T", "Tests");
  }

  // Opens with the test registry, with data files directly in Folder().
  std::unique_ptr<TNuvraDataBase> Open() { return std::make_unique<TNuvraDataBase>(Folder(), "", &FRegistry); }
  std::string Folder() const { return FFolder.Path().string() + "/"; }

  // The names of the transaction files in AFolder.
  static std::vector<std::string> TransactionFiles(const std::string& AFolder) {
    std::vector<std::string> names;
    // Returns an empty list for a missing folder instead of iterating it.
    if (!fs::exists(AFolder)) return names;
    for (const auto& entry : fs::directory_iterator(AFolder))
      if (IsTransactionFileName(entry.path().filename().string())) names.push_back(entry.path().filename().string());
    return names;
  }

  // The action names of the transaction file AName of the data folder, read back as the other programs do.
  std::vector<std::string> ActionsOf(const std::string& AName, const TID& ADataBaseID = {}) {
    TNuvraTransaction transaction;
    transaction.LoadFromFile(Folder() + AName, ADataBaseID);
    std::vector<std::string> actions;
    // Walks the top-level knots as siblings, so each action is listed once, in file order.
    for (TKnot* knot = transaction.Data().FirstKnot(); knot != nullptr; knot = knot->NextSiblingKnot())
      actions.push_back(knot->Name());
    return actions;
  }

  TApplicationSession FSession;
  TLogCapture FLog;
  TTempFolder FFolder;
  TNuvraTableDescriptors FRegistry;
  bool FFailReferring = false;
};

// Lists the names in the database's own table order, from index 0 to TableCount() - 1.
std::vector<std::string> TableNames(const TNuvraDataBase& ADataBase) {
  std::vector<std::string> names;
  for (int i = 0; i < ADataBase.TableCount(); ++i) names.push_back(ADataBase.Tables(i)->TableName());
  return names;
}

TEST_F(TDataBaseTest, CreatesLoadFirstTablesFirstAndReferredTablesBeforeTheirReferrer) {
  const auto dataBase = Open();
  // "First" is loaded first, "Plain" is next in registry order, "Referred" is pulled in by the
  // constructor of "Referring", and "Tests" comes last.
  EXPECT_EQ(TableNames(*dataBase), (std::vector<std::string>{"First", "Plain", "Referred", "Referring", "Tests"}));
  EXPECT_EQ(NuvraDataBase(), dataBase.get());
  EXPECT_EQ(GFirstVar, dataBase->TableByName("First"));
  EXPECT_EQ(GReferredVar, dataBase->Tables(2));
  // TableVars gives the address of the variable that holds the table at that index.
  EXPECT_EQ(dataBase->TableVars(2), &GReferredVar);
  EXPECT_EQ(GReferringVar->CharName(), "R1");
  EXPECT_EQ(GReferringVar->DataBase(), dataBase.get());
  EXPECT_EQ(GReferringVar->ClassName(), "TReferringTable");
  EXPECT_EQ(dataBase->Path(), Folder());
  EXPECT_EQ(dataBase->DataPath(), Folder());
  const std::string log = FLog.Text();
  // The log gives the table count, five here.
  EXPECT_NE(log.find("DataBase.CreateTables 5"), std::string::npos);
  EXPECT_NE(log.find("DataBase.Created"), std::string::npos);
}

TEST_F(TDataBaseTest, DestructionEmptiesEveryTableVariable) {
  Open().reset();
  // Every registered variable is back to nullptr once the database is gone.
  for (TNuvraTable* var : {GPlainVar, GFirstVar, GReferringVar, GReferredVar, GTestsVar}) EXPECT_EQ(var, nullptr);
  EXPECT_EQ(NuvraDataBase(), nullptr);
  const std::string log = FLog.Text();
  EXPECT_NE(log.find("DataBase.Destroy.Tables 5"), std::string::npos);
  EXPECT_NE(log.find("DataBase.Destroy.End"), std::string::npos);
}

TEST_F(TDataBaseTest, AFailingTableAbortsCreationAndFreesTheTablesMadeSoFar) {
  FFailReferring = true;
  // The exception escapes from the constructor of "Referring".
  EXPECT_THROW(Open(), Exception);
  // The tables created before the failure ("First", "Plain" and "Referred") are freed, and their
  // variables are cleared as well.
  for (TNuvraTable* var : {GPlainVar, GFirstVar, GReferringVar, GReferredVar, GTestsVar}) EXPECT_EQ(var, nullptr);
  EXPECT_EQ(NuvraDataBase(), nullptr);
  FFailReferring = false;
  // Nothing from the failed attempt is left behind to block a second opening.
  EXPECT_EQ(Open()->TableCount(), 5);
}

TEST_F(TDataBaseTest, OnlyOneDataBaseIsOpenAtATime) {
  const auto dataBase = Open();
  // A second opening throws while one is open, and the first one stays current.
  EXPECT_THROW(Open(), EInvalidOperation);
  EXPECT_EQ(NuvraDataBase(), dataBase.get());
}

TEST_F(TDataBaseTest, TableLookupsAreExactAndEmptyArgumentsFindNothing) {
  const auto dataBase = Open();
  GPlainVar->SetTableCaption("Простая");
  // Name lookups are case-sensitive.
  EXPECT_EQ(dataBase->TableByName("plain"), nullptr);
  EXPECT_EQ(dataBase->TableByName(""), nullptr);
  EXPECT_EQ(dataBase->TableVarByName("Tests"), &GTestsVar);
  EXPECT_EQ(dataBase->TableVarByName("Nope"), nullptr);
  // Indices follow the creation order: First 0, Plain 1, Referred 2, Referring 3, Tests 4.
  EXPECT_EQ(dataBase->IndexOfTable(GTestsVar), 4);
  EXPECT_EQ(dataBase->IndexOfTable(nullptr), -1);
  EXPECT_EQ(dataBase->IndexOfTableByName("Referring"), 3);
  // Finds the caption set just above.
  EXPECT_EQ(dataBase->IndexOfTableByCaption("Простая"), 1);
  EXPECT_EQ(dataBase->IndexOfTableByCaption(""), -1);
  EXPECT_EQ(dataBase->IndexOfTableByCharName("R2"), 2);
  // Char-name lookups are case-sensitive too.
  EXPECT_EQ(dataBase->IndexOfTableByCharName("r2"), -1);
  EXPECT_EQ(dataBase->IndexOfTableByCharName(""), -1);
}

TEST_F(TDataBaseTest, CheckTableCreatedKeepsAFilledVariableAndRefusesAnUnregisteredOne) {
  const auto dataBase = Open();
  EXPECT_EQ(dataBase->CheckTableCreated(&GPlainVar), GPlainVar);
  // A variable that is already filled is returned as it is, and no table is added.
  EXPECT_EQ(dataBase->TableCount(), 5);
  TNuvraTable* unregistered = nullptr;
  // The address of a variable that is not in the registry is refused.
  EXPECT_THROW(dataBase->CheckTableCreated(&unregistered), EInvalidOperation);
}

TEST_F(TDataBaseTest, ADataSubFolderIsCreatedAndHoldsTheFiles) {
  TNuvraDataBase dataBase(Folder(), "Data", &FRegistry);
  EXPECT_EQ(dataBase.DataPath(), Folder() + "Data/");
  EXPECT_TRUE(fs::is_directory(Folder() + "Data"));
  // DataFolder() gives the same path as DataPath(), with a trailing slash.
  EXPECT_EQ(dataBase.DataFolder(), Folder() + "Data/");
}

TEST_F(TDataBaseTest, AnAppendWritesOneTransactionFileThatReadsBack) {
  const auto dataBase = Open();
  auto& tests = static_cast<TTestTable&>(*GTestsVar);
  // The reference loads the table before it is changed, and Release() follows the change.
  tests.AddRef();
  // AddPosted with no open bracket writes its own transaction at once.
  const TID id = tests.AddPosted("Anna", 3);
  tests.Release();
  const auto files = TransactionFiles(Folder());
  ASSERT_EQ(files.size(), 1u);
  // The file name carries the char name of the changed table.
  EXPECT_EQ(TransactionFileCharNames(files[0]).value_or(""), "T");
  TNuvraTransaction transaction;
  transaction.LoadFromFile(Folder() + files[0]);
  const TKnot* add = transaction.Data().FindKnot("Tests.Add");
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->ReadStr("ID"), id);
  EXPECT_EQ(add->ReadStr("Name"), "Anna");
  // The implicit transaction has ended, so no bracket is left open.
  EXPECT_EQ(dataBase->TransactionUpdateCount(), 0);
  EXPECT_TRUE(dataBase->TransactionsToUploadExists());
  const std::string log = FLog.Text();
  EXPECT_NE(log.find("DataBase.BeginTransaction"), std::string::npos);
  EXPECT_NE(log.find("DataBase.EndTransaction"), std::string::npos);
  EXPECT_NE(log.find("Save " + files[0]), std::string::npos);
  // The backup copy is the same file under the same name.
  EXPECT_TRUE(fs::exists(Folder() + "Backups/" + files[0]));
}

TEST_F(TDataBaseTest, NestedBracketsGiveOneFileWithEveryAction) {
  const auto dataBase = Open();
  auto& tests = static_cast<TTestTable&>(*GTestsVar);
  tests.AddRef();
  dataBase->BeginTransaction(TNuvraTransactionPriority::ntpNormal);
  tests.AddPosted("Anna");
  dataBase->BeginTransaction(TNuvraTransactionPriority::ntpNormal);
  tests.AddPosted("Boris");
  // The inner end only closes a level; nothing is written yet.
  dataBase->EndTransaction();
  EXPECT_TRUE(TransactionFiles(Folder()).empty());
  // The outer end writes both actions into one file.
  dataBase->EndTransaction();
  const auto files = TransactionFiles(Folder());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(ActionsOf(files[0]), (std::vector<std::string>{"Tests.Add", "Tests.Add"}));
  tests.Release();
}

TEST_F(TDataBaseTest, ACancelledNestedTransactionWritesNothing) {
  const auto dataBase = Open();
  auto& tests = static_cast<TTestTable&>(*GTestsVar);
  tests.AddRef();
  dataBase->BeginTransaction(TNuvraTransactionPriority::ntpNormal);
  tests.AddPosted("Anna");
  dataBase->BeginTransaction(TNuvraTransactionPriority::ntpNormal);
  // Cancelling inside a nested bracket cancels the whole transaction, not only the inner level.
  dataBase->CancelTransaction_ReadMe();
  tests.AddPosted("Boris");  // dropped with the rest of the transaction
  dataBase->EndTransaction();
  EXPECT_TRUE(TransactionFiles(Folder()).empty());
  // The cancel closed every level, so the outer EndTransaction had nothing left to close.
  EXPECT_EQ(dataBase->TransactionUpdateCount(), 0);
  // The next transaction is a fresh one and is written.
  tests.AddPosted("Clara");
  const auto files = TransactionFiles(Folder());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(ActionsOf(files[0]), (std::vector<std::string>{"Tests.Add"}));
  tests.Release();
}

TEST_F(TDataBaseTest, UnmatchedEndsAndCancelsNeverTakeTheCountBelowZero) {
  const auto dataBase = Open();
  // Without an open transaction, End and Cancel change nothing.
  dataBase->EndTransaction();
  dataBase->CancelTransaction_ReadMe();
  EXPECT_EQ(dataBase->TransactionUpdateCount(), 0);
  // With no transaction open, CurrentTransaction throws.
  EXPECT_THROW(dataBase->CurrentTransaction(), EInvalidOperation);
  dataBase->BeginTransaction(TNuvraTransactionPriority::ntpNormal);
  dataBase->CancelTransaction_ReadMe();
  EXPECT_EQ(dataBase->TransactionUpdateCount(), 0);
  EXPECT_THROW(dataBase->CurrentTransaction(), EInvalidOperation);
  EXPECT_NE(FLog.Text().find("CancelTransaction"), std::string::npos);
}

TEST_F(TDataBaseTest, ATransactionWithoutActionsWritesNoFile) {
  const auto dataBase = Open();
  dataBase->BeginTransaction(TNuvraTransactionPriority::ntpNormal);
  dataBase->EndTransaction();
  EXPECT_TRUE(TransactionFiles(Folder()).empty());
  // No file means nothing waits for upload.
  EXPECT_FALSE(dataBase->TransactionsToUploadExists());
}

TEST_F(TDataBaseTest, ALowPriorityTransactionWithoutBackupIsNotMarkedForUpload) {
  const auto dataBase = Open();
  dataBase->SetBackupTransactions(false);
  auto& tests = static_cast<TTestTable&>(*GTestsVar);
  tests.AddRef();
  dataBase->BeginTransaction(TNuvraTransactionPriority::ntpLow);
  dataBase->BeginTransaction(TNuvraTransactionPriority::ntpNormal);  // a nested priority is ignored
  tests.AddPosted("Anna");
  dataBase->EndTransaction();
  dataBase->EndTransaction();
  EXPECT_EQ(TransactionFiles(Folder()).size(), 1u);
  // A low-priority outer bracket without backups writes its file but marks nothing for upload, and
  // no backup folder is made.
  EXPECT_FALSE(dataBase->TransactionsToUploadExists());
  EXPECT_FALSE(fs::exists(Folder() + "Backups"));
  tests.Release();
}

TEST_F(TDataBaseTest, ASavedTransactionTouchesTheChangerMarker) {
  const auto dataBase = Open();
  const std::string changer = Folder() + "Changer";
  // The marker file has to exist; the test moves its time an hour back so a touch can be seen.
  std::ofstream(changer).put('x');
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(changer, old);
  auto& tests = static_cast<TTestTable&>(*GTestsVar);
  tests.AddRef();
  tests.AddPosted("Anna");
  tests.Release();
  // The time moved forward by almost the full hour, so the save touched the marker.
  EXPECT_GT(fs::last_write_time(changer), old + std::chrono::minutes(59));
}

TEST_F(TDataBaseTest, AFileOfThisDataBaseReadsBackUnderItsIdentifier) {
  const auto dataBase = Open();
  // Files written from here on read back only under "DB1".
  dataBase->AdoptDataBaseID("DB1");
  auto& tests = static_cast<TTestTable&>(*GTestsVar);
  tests.AddRef();
  tests.AddPosted("Anna");
  tests.Release();
  const auto files = TransactionFiles(Folder());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(ActionsOf(files[0], "DB1"), (std::vector<std::string>{"Tests.Add"}));
  // Reading under a different identifier throws.
  EXPECT_THROW(ActionsOf(files[0], "DB2"), EReadProtectedFile);
}

TEST_F(TDataBaseTest, EnabledModulesAreCopiedAndTested) {
  const auto dataBase = Open();
  EXPECT_FALSE(dataBase->ModuleEnabled(16));
  dataBase->SetEnabledModules({16, 26});
  EXPECT_TRUE(dataBase->ModuleEnabled(16));
  EXPECT_FALSE(dataBase->ModuleEnabled(17));
  // The codes come back as they were set.
  EXPECT_EQ(dataBase->EnabledModules(), (TModuleCodes{16, 26}));
  EXPECT_NE(FLog.Text().find("DataBase.SetEnabledModules"), std::string::npos);
}

TEST_F(TDataBaseTest, LoggingLocksNestAndNeverGoBelowZero) {
  const auto dataBase = Open();
  dataBase->LockLogging();
  dataBase->LockLogging();
  dataBase->UnlockLogging();
  // Locks nest: two locks and one unlock leave logging locked.
  EXPECT_TRUE(dataBase->LoggingLocked());
  dataBase->UnlockLogging();
  dataBase->UnlockLogging();
  // The third unlock has no lock to match and does not push the count below zero.
  EXPECT_FALSE(dataBase->LoggingLocked());
  dataBase->LockLogging();
  // So a single lock locks again.
  EXPECT_TRUE(dataBase->LoggingLocked());
}

TEST_F(TDataBaseTest, TheFirstReferenceLoadsTheTableFromItsDataFolder) {
  const auto dataBase = Open();
  GPlainVar->AddRef();
  // The first reference loads the table.
  EXPECT_TRUE(GPlainVar->Loader().LoadState().TransactionsLoaded);
  GPlainVar->Release();
  // "First" was never referenced, so the ntoLoadFirst option alone did not load it.
  EXPECT_FALSE(GFirstVar->Loader().LoadState().TransactionsLoaded);
}

}  // namespace
}  // namespace nuvra::test
