/*
 * Decides, before each query, how the holder must reload. It gets the folder's changes either from
 * folder-event reports or from a sorted listing compared with the held names, then picks a full
 * reload or an append. FNeedListing forces listing from the moment reports are taken until a check
 * finishes, so a reload that throws makes the next check list. Name order everywhere is
 * TransactionFileNameLess, which the sorted searches, includes and set_difference rely on.
 */
#include "unTransactionFilesWatch.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "cuLog.h"
#include "cuPaths.h"
#include "unLoadedTransactions.h"
#include "unTransactionFileName.h"

namespace nuvra {

namespace {

std::string JoinLines(const std::vector<std::string>& ANames) {
  std::string result;
  for (const auto& name : ANames) {
    if (!result.empty()) result += "\r\n";
    result += name;
  }
  return result;
}

bool Contains(const std::vector<std::string>& ASorted, const std::string& AName) {
  // The binary search is valid only because the held names are sorted by the same comparator.
  return std::binary_search(ASorted.begin(), ASorted.end(), AName, TransactionFileNameLess);
}

// Puts AName into its place in ASorted unless it is there.
void InsertSorted(std::vector<std::string>& ASorted, const std::string& AName) {
  const auto place = std::lower_bound(ASorted.begin(), ASorted.end(), AName, TransactionFileNameLess);
  // A name reported twice as added is kept once.
  if (place == ASorted.end() || *place != AName) ASorted.insert(place, AName);
}

void EraseSorted(std::vector<std::string>& ASorted, const std::string& AName) {
  const auto place = std::lower_bound(ASorted.begin(), ASorted.end(), AName, TransactionFileNameLess);
  if (place != ASorted.end() && *place == AName) ASorted.erase(place);
}

}  // namespace

TTransactionFilesWatch::TTransactionFilesWatch(std::string AFolder, bool AUseFolderEvents)
    : FFolder(std::move(AFolder)) {
  if (AUseFolderEvents) FEvents = std::make_unique<TFolderEvents>(FFolder);
}

std::optional<std::vector<std::string>> TTransactionFilesWatch::ListTransactionFiles(const std::string& AFolder) {
  std::error_code unreadable;
  std::vector<std::string> result = FolderFileNames(AFolder, unreadable);
  if (unreadable) return std::nullopt;
  // Other files are dropped before sorting; a folder that cannot be read gives nothing rather than
  // an empty list.
  std::erase_if(result, [](const std::string& AName) { return !IsTransactionFileName(AName); });
  SortTransactionFileNames(result);
  return result;
}

bool TTransactionFilesWatch::IsTransactionFile(const std::string& AName) const {
  std::error_code error;
  // A name reported as added whose file is already gone, or is not a regular file, is skipped.
  return IsTransactionFileName(AName) &&
         std::filesystem::is_regular_file(std::filesystem::path(FFolder) / AName, error);
}

std::optional<TTransactionFilesWatch::TChanges> TTransactionFilesWatch::ReadChanges(
    const std::vector<std::string>& AHeld) {
  std::vector<TFolderChange> reports;
  // Reports are read even when a listing is forced, so those stale reports are consumed and
  // dropped.
  const bool reported = FEvents != nullptr && FEvents->ReadChanges(reports);
  // Once reports were lost, or a refresh failed after taking them, only a listing tells what changed.
  if (reported && !FNeedListing) return ApplyReports(reports, AHeld);
  FNeedListing = true;
  return CompareListing(AHeld);
}

std::optional<TTransactionFilesWatch::TChanges> TTransactionFilesWatch::CompareListing(
    const std::vector<std::string>& AHeld) const {
  std::optional<std::vector<std::string>> current = ListTransactionFiles(FFolder);
  if (!current) return std::nullopt;
  TChanges changes;
  changes.Count = current->size();
  // Held {A, B} and current {A, C} give Removed true, Added {C} and Count 2.
  changes.Removed =
      !std::includes(current->begin(), current->end(), AHeld.begin(), AHeld.end(), TransactionFileNameLess);
  std::set_difference(current->begin(), current->end(), AHeld.begin(), AHeld.end(), std::back_inserter(changes.Added),
                      TransactionFileNameLess);
  return changes;
}

TTransactionFilesWatch::TChanges TTransactionFilesWatch::ApplyReports(const std::vector<TFolderChange>& AReports,
                                                                      const std::vector<std::string>& AHeld) const {
  TChanges changes;
  for (const TFolderChange& report : AReports) {
    if (!IsTransactionFileName(report.Name)) continue;
    const bool held = Contains(AHeld, report.Name);
    if (report.Kind == TFolderChange::TKind::fcRemoved) {
      // A held file that went must not count, even when a file of the same name is back by now.
      changes.Removed = changes.Removed || held;
      // A removal cancels an addition of the same name reported earlier in the batch.
      EraseSorted(changes.Added, report.Name);
    } else if (!held && IsTransactionFile(report.Name)) {
      InsertSorted(changes.Added, report.Name);
    }
  }
  // Counted from the held names without listing; removals are not subtracted.
  changes.Count = AHeld.size() + changes.Added.size();
  return changes;
}

bool TTransactionFilesWatch::CheckLocalFilesChanged(TTransactionFilesHolder& AHolder) {
  WriteLog("CheckLocalFilesChanged");
  const std::vector<std::string>& held = AHolder.HeldTransactionFiles();
  if (!FChecked) WriteLog("FirstTransactions " + std::to_string(held.size()));
  FChecked = true;
  const std::optional<TChanges> changes = ReadChanges(held);
  if (!changes) {
    WriteError("CheckLocalFilesChanged.CannotList " + FFolder);
    return false;
  }
  WriteLog("NewTransactions " + std::to_string(changes->Count));
  // The reports are taken: should the reload fail, the next check lists the folder.
  FNeedListing = true;
  if (changes->Removed) {
    WriteLog("HasDeletedTransactions");
    AHolder.Reload(true, {});
  } else if (AHolder.FullReloadPending()) {
    WriteLog("FullReloadPending");
    AHolder.Reload(true, {});
  } else if (!changes->Added.empty() && !held.empty() && TransactionFileNameLess(changes->Added.front(), held.back())) {
    // A file saved before one already applied: applied after it, the changes would land in the wrong order.
    WriteLog("TransactionsOutOfOrder " + changes->Added.front());
    AHolder.Reload(true, {});
  } else {
    WriteLog("AddedTransactions " + JoinLines(changes->Added));
    if (!changes->Added.empty()) AHolder.Reload(false, changes->Added);
  }
  // Reached only when Reload returned; if it throws, FNeedListing stays true for the next check.
  FNeedListing = false;
  return true;
}

}  // namespace nuvra
