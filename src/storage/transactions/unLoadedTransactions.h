#pragma once
// TLoadedTransactions: the database's listing of its transaction files — the sorted names of the "*.ts"
// files of the data folder and, per name, the transaction read from it once some table needed it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cuID.h"
#include "unNuvraTransaction.h"

namespace nuvra {

// The listing. Ownership: owns the transactions it caches. Absent until first needed, absent again after
// Reset; while listed, a file is read once and shared by all tables until its transaction is forgotten.
class TLoadedTransactions {
 public:
  // Whether the folder has been listed since the last reset.
  bool Listed() const { return FNames.has_value(); }
  // Lists the "*.ts" names of ADataPath when not listed yet (sorted without case, so in time order) and
  // leaves out the ASkipLast newest when ASkipLast is above 0 and below their count. Returns the names.
  const std::vector<std::string>& Need(const std::string& ADataPath, int ASkipLast);
  // When not listed yet: takes the "*.ts" names from AFileNames, the files of the data folder listed once
  // for several purposes, instead of listing the folder, and leaves out the ASkipLast newest as Need does.
  void ListFrom(const std::vector<std::string>& AFileNames, int ASkipLast);
  // Forgets the names and frees the cached transactions; the next Need lists the folder again.
  void Reset();
  // Frees the transactions cached under ANames (the names stay listed): a table that loads later reads
  // their files again.
  void Forget(const std::vector<std::string>& ANames);
  // Frees every cached transaction; the names stay listed.
  void ForgetAll() { FTransactions.clear(); }
  // The transaction cached under AName, or nullptr.
  TNuvraTransaction* Find(const std::string& AName) const;
  // Reads ADataPath + AName for the database ADataBaseID and caches it under AName (the name need not be
  // listed: the new files of an incremental reload are cached here too). nullptr when the file is gone.
  // Reading errors and files of another database raise EReadProtectedFile and cache nothing.
  TNuvraTransaction* Load(const std::string& ADataPath, const std::string& AName, const TID& ADataBaseID);
  // Adds ANames to a listed folder (kept sorted, no repeats); without a listing the cached transactions
  // are freed.
  void Append(const std::vector<std::string>& ANames);

 private:
  std::optional<std::vector<std::string>> FNames;
  std::map<std::string, std::unique_ptr<TNuvraTransaction>> FTransactions;
};

// The order of the listing: without case, then by the exact text.
bool TransactionFileNameLess(const std::string& A, const std::string& B);
// Sorts transaction file names as the listing does.
void SortTransactionFileNames(std::vector<std::string>& ANames);

}  // namespace nuvra
