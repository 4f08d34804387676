#include "unTransactionFilesWatch.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "cuLog.h"

namespace nuvra {

namespace {

bool HasTransactionExtension(const std::string& AName) {
  if (AName.size() < 3) return false;
  const std::string ext = AName.substr(AName.size() - 3);
  return ext[0] == '.' && (ext[1] == 't' || ext[1] == 'T') && (ext[2] == 's' || ext[2] == 'S');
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

TTransactionFilesWatch::TTransactionFilesWatch(std::string AFolder, TReload AReload)
    : FFolder(std::move(AFolder)), FReload(std::move(AReload)) {}

std::vector<std::string> TTransactionFilesWatch::ListTransactionFiles(const std::string& AFolder) {
  std::vector<std::string> result;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(AFolder, error)) {
    if (!entry.is_regular_file(error)) continue;
    std::string name = entry.path().filename().string();
    if (HasTransactionExtension(name) && name.find("{}") == std::string::npos) result.push_back(std::move(name));
  }
  std::sort(result.begin(), result.end());
  return result;
}

void TTransactionFilesWatch::CheckLocalFilesChanged() {
  WriteLog("CheckLocalFilesChanged");
  std::vector<std::string> current = ListTransactionFiles(FFolder);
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
