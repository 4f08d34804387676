#include "unTransactionFilesWatch.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "cuLog.h"
#include "cuPaths.h"

namespace nuvra {

namespace {

bool HasTransactionExtension(const std::string& AName) {
  if (AName.size() < 3) return false;
  const std::string ext = AName.substr(AName.size() - 3);
  return ext[0] == '.' && (ext[1] == 't' || ext[1] == 'T') && (ext[2] == 's' || ext[2] == 'S');
}

// A name the listing counts: a transaction file's extension, and not a transaction that touched no table.
bool IsListedName(const std::string& AName) {
  return HasTransactionExtension(AName) && AName.find("{}") == std::string::npos;
}

std::string JoinLines(const std::vector<std::string>& ANames) {
  std::string result;
  for (const auto& name : ANames) {
    if (!result.empty()) result += "\r\n";
    result += name;
  }
  return result;
}

}  // namespace

TTransactionFilesWatch::TTransactionFilesWatch(std::string AFolder, TReload AReload, bool AUseFolderEvents)
    : FFolder(std::move(AFolder)), FReload(std::move(AReload)), FUseFolderEvents(AUseFolderEvents) {}

std::vector<std::string> TTransactionFilesWatch::ListTransactionFiles(const std::string& AFolder) {
  std::error_code unreadable;  // a folder that cannot be read lists no files; the next check tries again
  std::vector<std::string> result = FolderFileNames(AFolder, unreadable);
  std::erase_if(result, [](const std::string& AName) { return !IsListedName(AName); });
  std::sort(result.begin(), result.end());
  return result;
}

bool TTransactionFilesWatch::IsTransactionFile(const std::string& AName) const {
  std::error_code error;
  return IsListedName(AName) && std::filesystem::is_regular_file(std::filesystem::path(FFolder) / AName, error);
}

std::vector<std::string> TTransactionFilesWatch::CurrentFiles() {
  std::vector<TFolderChange> changes;
  if (!FHasKnown || FEvents == nullptr || !FEvents->ReadChanges(changes)) return ListTransactionFiles(FFolder);
  std::vector<std::string> current = FKnown;
  for (const TFolderChange& change : changes) {
    const auto place = std::lower_bound(current.begin(), current.end(), change.Name);
    const bool present = place != current.end() && *place == change.Name;
    if (change.Kind == TFolderChange::TKind::fcRemoved && present) current.erase(place);
    if (change.Kind == TFolderChange::TKind::fcAdded && !present && IsTransactionFile(change.Name))
      current.insert(place, change.Name);
  }
  return current;
}

void TTransactionFilesWatch::CheckLocalFilesChanged() {
  WriteLog("CheckLocalFilesChanged");
  // Watching starts before the first listing, so that nothing that happens after the listing is missed.
  if (!FHasKnown && FUseFolderEvents) FEvents = std::make_unique<TFolderEvents>(FFolder);
  std::vector<std::string> current = CurrentFiles();
  if (!FHasKnown) {
    FHasKnown = true;
    FKnown = std::move(current);
    WriteLog("FirstTransactions " + std::to_string(FKnown.size()));
    return;
  }
  WriteLog("NewTransactions " + std::to_string(current.size()));
  const bool deleted = !std::includes(current.begin(), current.end(), FKnown.begin(), FKnown.end());
  if (deleted) {
    WriteLog("HasDeletedTransactions");
    FKnown = std::move(current);
    FReload(true, {});
    return;
  }
  std::vector<std::string> added;
  std::set_difference(current.begin(), current.end(), FKnown.begin(), FKnown.end(), std::back_inserter(added));
  WriteLog("AddedTransactions " + JoinLines(added));
  FKnown = std::move(current);
  if (!added.empty()) FReload(false, added);
}

}  // namespace nuvra
