/*
 * Finds the benchmark accounts, either in a folder named by a command-line argument or by
 * generating them into a folder unique to the process. The constructor takes the argument out
 * before anything else reads it, and only a folder the object generated is removed by the
 * destructor.
 */
#include "BenchAccounts.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include <unistd.h>

#include "AccountGenerator.h"
#include "cuException.h"

namespace nuvra::bench {

namespace {

constexpr std::string_view cAccountsArgument = "--accounts=";

// Removes the argument AIndex from the argument list.
void DropArgument(int& AArgc, char** AArgv, int AIndex) {
  for (int i = AIndex; i + 1 < AArgc; ++i) AArgv[i] = AArgv[i + 1];
  --AArgc;
}

std::string WithTrailingSlash(std::string APath) {
  if (APath.empty() || APath.back() != '/') APath += '/';
  return APath;
}

}  // namespace

TBenchAccounts::TBenchAccounts(int& AArgc, char** AArgv, const std::vector<std::int64_t>& ADefaultSizes) {
  InstallWideTableClass();
  for (int i = 1; i < AArgc; ++i) {
    const std::string_view argument = AArgv[i];
    if (!argument.starts_with(cAccountsArgument)) continue;
    FRoot = WithTrailingSlash(std::string(argument.substr(cAccountsArgument.size())));
    // Only the first "--accounts=" is taken; any later one stays in the arguments.
    DropArgument(AArgc, AArgv, i);
    break;
  }
  if (FRoot.empty()) {
    // The process id in the name keeps concurrent runs from sharing a folder.
    FRoot = WithTrailingSlash(
        (std::filesystem::temp_directory_path() / ("nuvra-bench-accounts-" + std::to_string(::getpid()))).string());
    FGenerated = true;
    for (std::int64_t size : ADefaultSizes) GenerateAccount(FRoot + AccountName(size), size);
  }
  FindAccounts();
}

TBenchAccounts::~TBenchAccounts() {
  if (FGenerated) {
    std::error_code ignored;
    // Errors are ignored so that removing the folder never throws from the destructor.
    std::filesystem::remove_all(FRoot, ignored);
  }
}

std::string TBenchAccounts::AccountName(std::int64_t ARecordCount) { return "r" + std::to_string(ARecordCount); }

void TBenchAccounts::FindAccounts() {
  for (const auto& entry : std::filesystem::directory_iterator(FRoot)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name.size() < 2 || name[0] != 'r') continue;
    // Only "r" followed by at least one digit counts, so "r" alone or "r10k" is skipped and the
    // stoll below always gets digits.
    if (!std::all_of(name.begin() + 1, name.end(), [](char ACh) { return ACh >= '0' && ACh <= '9'; })) continue;
    FItems.push_back({name, WithTrailingSlash(entry.path().string()), std::stoll(name.substr(1))});
  }
  if (FItems.empty()) throw Exception("No generated accounts in " + FRoot);
  // Sorted ascending by record count; the order of the directory listing is not relied on.
  std::sort(FItems.begin(), FItems.end(),
            [](const TBenchAccount& A, const TBenchAccount& B) { return A.RecordCount < B.RecordCount; });
}

}  // namespace nuvra::bench
