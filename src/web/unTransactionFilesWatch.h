#pragma once
// TTransactionFilesWatch: what a standing worker does before each query to bring its in-memory database up
// to date with the transaction files that other processes (and it itself) saved since the previous query.
// The database leaves the files this process saved out of an incremental reload, so their changes are
// never applied twice.

#include <functional>
#include <string>
#include <vector>

namespace nuvra {

// Keeps the list of transaction file names already seen in one data folder and decides, on each check,
// whether nothing, some added files or (after a removal) the whole database must be reloaded.
class TTransactionFilesWatch {
 public:
  // Reloads the database: with AClear everything is read again, otherwise only AFiles are applied.
  using TReload = std::function<void(bool AClear, const std::vector<std::string>& AFiles)>;

  TTransactionFilesWatch(std::string AFolder, TReload AReload);

  // Lists the folder and reloads what changed since the previous call; the first call only remembers.
  void CheckLocalFilesChanged();

  // The names (without folder) of "*.ts" files in AFolder, extension in any letter case, without the
  // files of transactions that touched no table ("{}" in the name), sorted by name.
  static std::vector<std::string> ListTransactionFiles(const std::string& AFolder);

 private:
  std::string FFolder;
  TReload FReload;
  bool FHasKnown = false;
  std::vector<std::string> FKnown;  // sorted
};

}  // namespace nuvra
