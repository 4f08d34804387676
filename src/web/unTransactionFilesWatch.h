#pragma once
// TTransactionFilesWatch: what a standing worker does before each query to bring its in-memory database up
// to date with the transaction files that other processes (and it itself) saved since the previous query.
// The database leaves the files this process saved out of an incremental reload, so their changes are
// never applied twice.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cuFolderEvents.h"

namespace nuvra {

// Keeps the list of transaction file names already seen in one data folder and decides, on each check,
// whether nothing, some added files or (after a removal) the whole database must be reloaded. On a local
// file system the kernel's reports of added and removed files keep the list current, so a check costs the
// same however many table files the folder holds; otherwise, and whenever reports may have been lost, the
// folder is listed.
class TTransactionFilesWatch {
 public:
  // Reloads the database: with AClear everything is read again, otherwise only AFiles are applied.
  using TReload = std::function<void(bool AClear, const std::vector<std::string>& AFiles)>;

  // AUseFolderEvents false: list the folder at every check.
  TTransactionFilesWatch(std::string AFolder, TReload AReload, bool AUseFolderEvents = true);

  // Reloads what changed in the folder since the previous call; the first call only remembers.
  void CheckLocalFilesChanged();

  // The names (without folder) of "*.ts" files in AFolder, extension in any letter case, without the
  // files of transactions that touched no table ("{}" in the name), sorted by name.
  static std::vector<std::string> ListTransactionFiles(const std::string& AFolder);

 private:
  // The names the folder holds now: the known ones with the reported changes, or a new listing.
  std::vector<std::string> CurrentFiles();
  bool IsTransactionFile(const std::string& AName) const;

  std::string FFolder;
  TReload FReload;
  bool FUseFolderEvents;
  std::unique_ptr<TFolderEvents> FEvents;  // from the first check on, when used and available
  bool FHasKnown = false;
  std::vector<std::string> FKnown;  // sorted
};

}  // namespace nuvra
