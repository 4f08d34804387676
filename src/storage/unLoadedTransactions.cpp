// TLoadedTransactions: listing the transaction files of the data folder and caching what was read.

#include "unLoadedTransactions.h"

#include <algorithm>
#include <filesystem>

#include "cuLog.h"
#include "cuText.h"
#include "unTransactionFileName.h"

namespace nuvra {

// CompareText decides first; names it rates equal but that differ byte-wise are ordered by
// std::string comparison, so the order is strict and lower_bound in Append finds exact duplicates.
bool TransactionFileNameLess(const std::string& A, const std::string& B) {
  const int compared = CompareText(A, B);
  return compared != 0 ? compared < 0 : A < B;
}

void SortTransactionFileNames(std::vector<std::string>& ANames) {
  std::sort(ANames.begin(), ANames.end(), TransactionFileNameLess);
}

namespace {

std::vector<std::string> ListTransactionFiles(const std::string& ADataPath) {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code overloads never throw; the first error ends the loop, and the names gathered so
  // far are still returned.
  for (std::filesystem::directory_iterator it(ADataPath, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // A directory whose name ends in ".ts" is skipped. An error from is_regular_file also stops
    // the listing.
    if (IsTransactionFileName(name) && it->is_regular_file(error)) names.push_back(name);
  }
  if (error) WriteError("DataBase.NeedLoadedTransactions " + ADataPath + ": " + error.message());
  return names;
}

}  // namespace

// The list is built once and cached. Later calls return the cache whatever ADataPath or ASkipLast
// they pass, until Reset.
const std::vector<std::string>& TLoadedTransactions::Need(const std::string& ADataPath, int ASkipLast) {
  WriteLog("DataBase.NeedLoadedTransactions");
  if (FNames) return *FNames;
  std::vector<std::string> names = ListTransactionFiles(ADataPath);
  WriteLog("DataBase.NeedLoadedTransactions.Count " + std::to_string(names.size()));
  SortTransactionFileNames(names);
  // Trailing names are dropped only when fewer than all would go: with 5 names, ASkipLast 2 keeps
  // the first 3, but ASkipLast 5 keeps all 5.
  if (ASkipLast > 0 && static_cast<std::size_t>(ASkipLast) < names.size()) {
    names.resize(names.size() - static_cast<std::size_t>(ASkipLast));
    WriteLog("DataBase.NeedLoadedTransactions.AfterSkipCount " + std::to_string(names.size()));
  }
  FNames = std::move(names);
  return *FNames;
}

// Both caches are cleared together, so the next Need lists the folder again.
void TLoadedTransactions::Reset() {
  WriteLog("DataBase.ResetLoadedTransactions");
  FNames.reset();
  FTransactions.clear();
}

TNuvraTransaction* TLoadedTransactions::Find(const std::string& AName) const {
  const auto it = FTransactions.find(AName);
  return it != FTransactions.end() ? it->second.get() : nullptr;
}

TNuvraTransaction* TLoadedTransactions::Load(const std::string& ADataPath, const std::string& AName,
                                             const TID& ADataBaseID) {
  // ADataPath is joined to the name without a separator, so it must already end with one.
  const std::string fileName = ADataPath + AName;
  std::error_code error;
  // A missing file gives nullptr and nothing is cached.
  if (!std::filesystem::exists(fileName, error)) return nullptr;
  auto transaction = std::make_unique<TNuvraTransaction>();
  transaction->LoadFromFile(fileName, ADataBaseID);
  TNuvraTransaction* loaded = transaction.get();
  // Any earlier transaction cached under the same name is freed here, so pointers returned for it
  // become invalid.
  FTransactions[AName] = std::move(transaction);
  return loaded;
}

void TLoadedTransactions::Append(const std::vector<std::string>& ANames) {
  // Without a cached list there is nothing to extend, and the loaded transactions are dropped as
  // well.
  if (!FNames) {
    FTransactions.clear();
    return;
  }
  // Each name goes to its place: a refresh costs a few comparisons per new file, however many are listed.
  for (const std::string& name : ANames) {
    const auto place = std::lower_bound(FNames->begin(), FNames->end(), name, TransactionFileNameLess);
    // Insertion keeps the list sorted under TransactionFileNameLess, as Need left it, and a name
    // already listed is not added twice.
    if (place == FNames->end() || *place != name) FNames->insert(place, name);
  }
}

}  // namespace nuvra
