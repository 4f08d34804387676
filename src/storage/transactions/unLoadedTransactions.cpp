// TLoadedTransactions: listing the transaction files of the data folder and caching what was read.

#include "unLoadedTransactions.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "cuLog.h"
#include "cuPaths.h"
#include "cuText.h"
#include "unTransactionFileName.h"

namespace nuvra {

// Compares case-insensitively, with the exact text as tiebreak. Two names are then equivalent only
// when identical, so lower_bound in Append can spot exact repeats.
bool TransactionFileNameLess(const std::string& A, const std::string& B) {
  const int compared = CompareText(A, B);
  return compared != 0 ? compared < 0 : A < B;
}

void SortTransactionFileNames(std::vector<std::string>& ANames) {
  std::sort(ANames.begin(), ANames.end(), TransactionFileNameLess);
}

namespace {

std::vector<std::string> FilesOfDataFolder(const std::string& ADataPath) {
  std::error_code error;
  std::vector<std::string> names = FolderFileNames(ADataPath, error);
  // A listing error is logged, not raised, and whatever FolderFileNames returned is used as the
  // listing.
  if (error) WriteError("DataBase.NeedLoadedTransactions " + ADataPath + ": " + error.message());
  return names;
}

}  // namespace

const std::vector<std::string>& TLoadedTransactions::Need(const std::string& ADataPath, int ASkipLast) {
  WriteLog("DataBase.NeedLoadedTransactions");
  // Lists only once. Later calls return the cached names until Reset, whatever ADataPath or
  // ASkipLast they pass.
  if (!FNames) ListFrom(FilesOfDataFolder(ADataPath), ASkipLast);
  return *FNames;
}

void TLoadedTransactions::ListFrom(const std::vector<std::string>& AFileNames, int ASkipLast) {
  // Once listed, a second listing is ignored, so neither Need nor ListFrom replaces the names.
  if (FNames) return;
  std::vector<std::string> names;
  std::copy_if(AFileNames.begin(), AFileNames.end(), std::back_inserter(names), IsTransactionFileName);
  WriteLog("DataBase.NeedLoadedTransactions.Count " + std::to_string(names.size()));
  SortTransactionFileNames(names);
  // Drops the newest names from the end of the sorted list. With 10 names, ASkipLast 3 keeps 7,
  // while an ASkipLast of 10 or more skips nothing.
  if (ASkipLast > 0 && static_cast<std::size_t>(ASkipLast) < names.size()) {
    names.resize(names.size() - static_cast<std::size_t>(ASkipLast));
    WriteLog("DataBase.NeedLoadedTransactions.AfterSkipCount " + std::to_string(names.size()));
  }
  FNames = std::move(names);
}

void TLoadedTransactions::Reset() {
  WriteLog("DataBase.ResetLoadedTransactions");
  FNames.reset();
  FTransactions.clear();
}

void TLoadedTransactions::Forget(const std::vector<std::string>& ANames) {
  for (const std::string& name : ANames) FTransactions.erase(name);
}

TNuvraTransaction* TLoadedTransactions::Find(const std::string& AName) const {
  const auto it = FTransactions.find(AName);
  return it != FTransactions.end() ? it->second.get() : nullptr;
}

TNuvraTransaction* TLoadedTransactions::Load(const std::string& ADataPath, const std::string& AName,
                                             const TID& ADataBaseID) {
  const std::string fileName = ADataPath + AName;
  std::error_code error;
  // Also returns nullptr when existence cannot be checked, because exists with an error code
  // returns false on error.
  if (!std::filesystem::exists(fileName, error)) return nullptr;
  auto transaction = std::make_unique<TNuvraTransaction>();
  // If loading throws, the unique_ptr frees the transaction and nothing is cached.
  transaction->LoadFromFile(fileName, ADataBaseID);
  TNuvraTransaction* loaded = transaction.get();
  // Loading a name again frees the transaction cached before under it.
  FTransactions[AName] = std::move(transaction);
  return loaded;
}

void TLoadedTransactions::Append(const std::vector<std::string>& ANames) {
  if (!FNames) {
    // Without a listing there is nothing to insert into; the next Need lists the folder and finds
    // the new files itself.
    FTransactions.clear();
    return;
  }
  // Each name goes to its place: a refresh costs a few comparisons per new file, however many are listed.
  for (const std::string& name : ANames) {
    const auto place = std::lower_bound(FNames->begin(), FNames->end(), name, TransactionFileNameLess);
    // Inserts before the first name not less than the new one and skips a name already listed.
    // This relies on FNames being kept sorted by the same order.
    if (place == FNames->end() || *place != name) FNames->insert(place, name);
  }
}

}  // namespace nuvra
