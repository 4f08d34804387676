#pragma once
// TTransactionFilesWatch: what a standing worker does before each query to bring its in-memory database up
// to date with the transaction files that other processes saved since the previous query, so that after
// every refresh that succeeds its tables equal what a fresh worker loads from the same folder.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cuFolderEvents.h"

namespace nuvra {

// What a watch keeps up to date: the transaction files the tables hold, and the reloads. The database
// holds the files this process saved itself as soon as they are saved.
class TTransactionFilesHolder {
 public:
  virtual ~TTransactionFilesHolder() = default;
  // The names held, sorted as the listing of transaction files sorts them (TransactionFileNameLess).
  virtual const std::vector<std::string>& HeldTransactionFiles() = 0;
  // Whether an earlier reload failed partway, so that only a full reload makes the tables whole again.
  virtual bool FullReloadPending() const = 0;
  // AClear: everything is read again; otherwise AFiles (sorted, each after every held name) are applied.
  virtual void Reload(bool AClear, const std::vector<std::string>& AFiles) = 0;
};

// Follows one data folder. On a local file system the kernel's reports of added and removed files tell
// what changed, so a check costs the same however many files the folder holds; otherwise, and whenever
// reports may have been lost, the folder is listed and compared with the held names. Made before the
// database lists the folder at its opening, so that nothing saved after that listing is missed.
class TTransactionFilesWatch {
 public:
  // AUseFolderEvents false: list the folder at every check.
  explicit TTransactionFilesWatch(std::string AFolder, bool AUseFolderEvents = true);

  // Brings AHolder up to date with the folder: a removed held file (also one that came back under the same
  // name) or a new file that sorts before a held one reloads everything, other new files are applied. A
  // folder that cannot be listed skips the refresh (logged) and gives false. Reloading errors propagate.
  bool CheckLocalFilesChanged(TTransactionFilesHolder& AHolder);

  // The names (without folder) of the transaction files in AFolder ("*.ts", extension in any letter case),
  // sorted as the listing of transaction files sorts them; nothing when the folder cannot be listed.
  static std::optional<std::vector<std::string>> ListTransactionFiles(const std::string& AFolder);

 private:
  // What changed in the folder against the held names.
  struct TChanges {
    bool Removed = false;            // a held file is gone, or went and came back
    std::vector<std::string> Added;  // sorted, none held
    std::size_t Count = 0;           // the files the folder holds now
  };

  // The changes from the kernel's reports, or from a listing when there are none; nothing when the
  // folder cannot be listed.
  std::optional<TChanges> ReadChanges(const std::vector<std::string>& AHeld);
  std::optional<TChanges> CompareListing(const std::vector<std::string>& AHeld) const;
  TChanges ApplyReports(const std::vector<TFolderChange>& AReports, const std::vector<std::string>& AHeld) const;
  bool IsTransactionFile(const std::string& AName) const;

  std::string FFolder;
  std::unique_ptr<TFolderEvents> FEvents;  // when used and available
  bool FChecked = false;
  // Reports were lost, or a check failed after taking them: list until a check succeeds.
  bool FNeedListing = false;
};

}  // namespace nuvra
