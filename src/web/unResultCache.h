#pragma once
// The optional result cache of commands: result lines kept in "*.nuvracache" files of the worker's temporary
// folder, reused while fresh, removed half an hour after they were written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// ATempPath + AAccount + "_" + ACommand + "_" + AKey + ".nuvracache" (ATempPath ends with "/").
std::string ResultCacheFileName(std::string_view ATempPath, std::string_view AAccount, std::string_view ACommand,
                                std::string_view AKey);

// When AFileName exists, was last written at most ASeconds seconds ago and reads back whole: logs "Use cache
// file", appends its lines to AResult and returns true. A damaged file is logged and counts as absent.
bool LoadFreshResultCache(const std::string& AFileName, std::int64_t ASeconds, std::vector<std::string>& AResult);

// Logs "Save cache file" and replaces AFileName by the lines of AResult; a failure is logged and ignored.
void SaveResultCache(const std::string& AFileName, const std::vector<std::string>& AResult);

// Deletes the "*.nuvracache" files of AFolder written more than 30 minutes ago, logging what it found and
// deleted; a file that cannot be deleted is logged and skipped.
void CleanCachedFiles(const std::string& AFolder);

// The occasional clean-up between queries: at second 0 of a minute, one time in four.
bool IsCacheCleaningDue();

}  // namespace nuvra
