#pragma once
// TNuvraTransaction: one unit of work as a document of actions ("Orders.Add", "Orders.Edit", ...), saved as
// one transaction file in the database folder and read back by every program that shares the folder.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "cuID.h"
#include "cuKnot.h"

namespace nuvra {

// The mode of saved transaction files: readable and writable by the owner and the group, so that the other
// programs of the product in the same group may read and remove them.
inline constexpr unsigned cTransactionFileMode = 0664;
// The wait before a new name is built when the name of a file to save is taken.
inline constexpr std::chrono::milliseconds cTransactionNameRetryDelay{110};

// A transaction: the document "Transaction" (owned) with the facts taken from it.
class TNuvraTransaction {
 public:
  // An empty document named "Transaction" with dynamic children.
  TNuvraTransaction();
  // A new transaction with a new identifier; the root gets "DataBaseID", "AppName" and "AppVersion" when
  // not empty, and "ID".
  static std::unique_ptr<TNuvraTransaction> CreateNew(std::string_view ADataBaseID, std::string_view AAppName,
                                                      std::string_view AAppVersion);

  TKnot& Data() { return *FData; }
  const TKnot& Data() const { return *FData; }
  const std::string& CharNames() const { return FCharNames; }
  int CreatedInAppVersionMajor() const { return FCreatedInAppVersionMajor; }
  int CreatedInAppVersionMinor() const { return FCreatedInAppVersionMinor; }
  const TID& DataBaseID() const { return FDataBaseID; }
  const TID& TransactionID() const { return FTransactionID; }

  // Append the action knot ATable + ".Add" / ".Edit" / ".Delete" with the parameter "ID" and return it, owned
  // by the document, for the field parameters.
  TKnot* WriteActionAdd(std::string_view ATable, const TID& AID);
  TKnot* WriteActionEdit(std::string_view ATable, const TID& AID);
  TKnot* WriteActionDelete(std::string_view ATable, const TID& AID);
  // Whether the document holds any action (a transaction without one is not saved).
  bool HasActions() const { return FData->KnotCount() > 0; }

  // Appends ACharName to CharNames unless CharNames already contains it (CharNamesContain), so char names
  // never repeat and the log's "L" is never recorded.
  void AddTableCharNameUsed(std::string_view ACharName);

  // Reads a transaction file written by any program of the product: clears CharNames, reads the document and
  // takes "DataBaseID", "ID" and "AppVersion" from its root. A file that does not read raises
  // EReadProtectedFile; in silent mode the error is only logged, and for a name containing "{}" (log actions
  // only) it is ignored; the transaction is then empty.
  void LoadFromFile(const std::string& AFileName);
  // As above for the database ADataBaseID: a file of another database (both identifiers known and different)
  // leaves the transaction empty and raises EReadProtectedFile, whatever the name or the silent mode.
  void LoadFromFile(const std::string& AFileName, const TID& ADataBaseID);

  // Saves the document as AFileName. The file appears whole or not at all, and an existing file of that name
  // is never replaced: then EOSError is raised and nothing is saved.
  void SaveToFile(const std::string& AFileName) const;
  // Saves the document into AFolder under the time-ordered transaction file name built from CharNames and
  // AMachineID; while that name is taken, waits 110 ms and builds it again. Returns the name used.
  std::string SaveToFolder(const std::string& AFolder, std::string_view AMachineID) const;

 private:
  TKnot* WriteAction(std::string_view ATable, std::string_view AAction, const TID& AID);
  void Reset();
  void ReadFile(const std::string& AFileName);
  void TakeRootValues();

  std::unique_ptr<TKnot> FData;
  std::string FCharNames;
  int FCreatedInAppVersionMajor = 0;
  int FCreatedInAppVersionMinor = 0;
  TID FDataBaseID;
  TID FTransactionID;
};

}  // namespace nuvra
