#pragma once
// An account folder for the tests of applying transaction files: a database over a temporary folder with
// the table "Tests" (char name "T"), its table file written through the database, and transaction files
// written under chosen names as the other programs of the product write them.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NuvraTableFixture.h"
#include "TempFolder.h"
#include "unNuvraDataBase.h"
#include "unNuvraTransaction.h"
#include "unTableFileWriting.h"
#include "unTableRegistry.h"
#include "unTransactionFileName.h"

namespace nuvra::test {

inline TNuvraTable* GAccountTestsVar = nullptr;

class TTransactionAccountTest : public ::testing::Test {
 protected:
  ~TTransactionAccountTest() override {
    if (FTests != nullptr && FTests->RefCount() > 0) FTests->Release();
  }

  // The registry holds "Tests" with AOptions; call before anything else when a test needs options.
  void Register(TNuvraTableOptions AOptions = {}) {
    TNuvraTableClass& tests = FRegistry.DefineClass("TTestTable");
    tests.SetCreateFunc(
        [](const TNuvraTableClass&, const TNuvraTableDescriptor& ADescriptor, TTableDataBaseLink* ADataBase) {
          return std::make_unique<TTestTable>(ADataBase, ADescriptor.Options());
        });
    FRegistry.Add(&GAccountTestsVar, tests, "T", "Tests", AOptions);
  }

  std::string Folder() const { return FFolder.Path().string() + "/"; }

  // Writes the table file of "Tests" of the database "AccountBase" with the records ARecords (name, count) and returns
  // their identifiers; the transaction files the appends wrote are removed again, so the table file is the whole
  // account.
  std::vector<TID> WriteTableFile(const std::vector<std::pair<std::string, int>>& ARecords) {
    std::vector<TID> ids;
    {
      TNuvraDataBase dataBase(Folder(), "", &FRegistry);
      dataBase.AdoptDataBaseID("AccountBase");
      auto& tests = static_cast<TTestTable&>(*GAccountTestsVar);
      tests.AddRef();
      for (const auto& [name, count] : ARecords) ids.push_back(tests.AddPosted(name, count));
      SaveTableDataFiles(tests, {});
      FDataBaseID = dataBase.DataBaseID();
      tests.Release();
    }
    for (const std::string& name : TransactionFiles()) std::filesystem::remove(Folder() + name);
    return ids;
  }

  // Writes a transaction file AName for the database ADataBaseID whose actions AFill adds to the root.
  void WriteTransaction(const std::string& AName, const std::function<void(TKnot&)>& AFill, const TID& ADataBaseID) {
    const auto transaction = TNuvraTransaction::CreateNew(ADataBaseID, "NuvraApartments", "8.35");
    AFill(transaction->Data());
    transaction->SaveToFile(Folder() + AName);
  }
  void WriteTransaction(const std::string& AName, const std::function<void(TKnot&)>& AFill) {
    WriteTransaction(AName, AFill, FDataBaseID);
  }

  // Appends the action knot AAction ("Tests.Edit", ...) for AID to AParent and returns it.
  static TKnot& Action(TKnot& AParent, std::string_view AAction, const TID& AID) {
    TKnot* action = AParent.AddKnot(AAction);
    action->WriteStr("ID", AID);
    return *action;
  }

  // Opens the database over the account and references "Tests", which loads it.
  TTestTable& OpenTests() {
    FDataBase = std::make_unique<TNuvraDataBase>(Folder(), "", &FRegistry, FSkipLastTransactions);
    FTests = static_cast<TTestTable*>(GAccountTestsVar);
    FTests->AddRef();
    return *FTests;
  }

  // The value of AField of the record AID, or "missing" when there is no such record.
  std::string ValueOf(const TID& AID, TNuvraField* AField) {
    if (!FTests->Locate(AID)) return "missing";
    return AField->AsDisplayText();
  }

  std::vector<std::string> TransactionFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder()))
      if (IsTransactionFileName(entry.path().filename().string())) names.push_back(entry.path().filename().string());
    return names;
  }

  TApplicationSession FSession;
  TLogCapture FLog;
  TTempFolder FFolder;
  TNuvraTableDescriptors FRegistry;
  TID FDataBaseID;
  int FSkipLastTransactions = 0;
  std::unique_ptr<TNuvraDataBase> FDataBase;
  TTestTable* FTests = nullptr;
};

}  // namespace nuvra::test
