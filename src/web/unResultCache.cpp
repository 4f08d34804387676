/*
 * Names, reads, writes and prunes cache files of command results. A file's name joins the
 * temporary folder, account, command and key. A load accepts the file only while its last write is
 * recent enough and its JSON array parses. A save replaces it, and cleaning deletes files older
 * than the fixed lifetime; age always comes from the file's write time.
 */
#include "unResultCache.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "cuException.h"
#include "cuLog.h"
#include "cuRandom.h"

namespace nuvra {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view CCacheExtension = ".nuvracache";
constexpr auto CCacheLifetime = std::chrono::minutes(30);

// How long ago the file was last written; a file that cannot be read counts as infinitely old.
fs::file_time_type::duration AgeOf(const fs::path& AFile) {
  std::error_code error;
  const fs::file_time_type written = fs::last_write_time(AFile, error);
  // The maximum duration makes both the freshness test and the cleaning's age test treat the file
  // as too old.
  if (error) return fs::file_time_type::duration::max();
  return fs::file_time_type::clock::now() - written;
}

// A cache file holds the lines as a JSON array of strings, so lines with line breaks inside read back unchanged.
void WriteLines(const std::string& AFileName, const std::vector<std::string>& ALines) {
  std::ofstream out(AFileName, std::ios::binary | std::ios::trunc);
  out << nlohmann::json(ALines).dump();
  // Flushing before the state check makes a failed write throw here instead of being lost when the
  // stream closes.
  out.flush();
  if (!out) throw EStreamError("Не удалось записать файл " + AFileName);
}

}  // namespace

std::string ResultCacheFileName(std::string_view ATempPath, std::string_view AAccount, std::string_view ACommand,
                                std::string_view AKey) {
  // No separator is added after ATempPath: "/tmp/", "a1", "GetOrders" and "k" give
  // "/tmp/a1_GetOrders_k.nuvracache".
  std::string name(ATempPath);
  name.append(AAccount).append("_").append(ACommand).append("_").append(AKey).append(CCacheExtension);
  return name;
}

bool LoadFreshResultCache(const std::string& AFileName, std::int64_t ASeconds, std::vector<std::string>& AResult) {
  std::error_code error;
  if (!fs::is_regular_file(AFileName, error) || AgeOf(AFileName) > std::chrono::seconds(ASeconds)) return false;
  std::ifstream in(AFileName, std::ios::binary);
  if (!in) return false;
  // Parsed into a local vector first, so a damaged file leaves AResult untouched.
  std::vector<std::string> lines;
  try {
    lines = nlohmann::json::parse(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())
                .get<std::vector<std::string>>();
  } catch (const nlohmann::json::exception& E) {
    WriteError("Damaged cache file " + AFileName + ": " + E.what());
    return false;
  }
  WriteLog("Use cache file " + AFileName);
  AResult.insert(AResult.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
  return true;
}

void SaveResultCache(const std::string& AFileName, const std::vector<std::string>& AResult) {
  WriteLog("Save cache file " + AFileName);
  try {
    std::error_code error;
    // A failed removal is ignored; the truncating write replaces the contents anyway.
    fs::remove(AFileName, error);
    WriteLines(AFileName, AResult);
  } catch (const std::exception& E) {
    WriteError(E);
  }
}

void CleanCachedFiles(const std::string& AFolder) {
  WriteLog("CleanCachedFiles " + AFolder);
  std::vector<fs::path> files;
  std::error_code error;
  // All names are collected before any is deleted, so no removal happens while the directory is
  // being iterated; a listing error ends the scan early.
  for (fs::directory_iterator it(AFolder, error), end; !error && it != end; it.increment(error))
    if (it->path().extension() == CCacheExtension) files.push_back(it->path());
  WriteLog("Found " + std::to_string(files.size()));
  int deleted = 0;
  for (const fs::path& file : files) {
    if (AgeOf(file) <= CCacheLifetime) continue;
    // A file that vanished meanwhile gives false without an error, so it is neither counted nor
    // logged.
    if (fs::remove(file, error)) {
      ++deleted;
    } else if (error) {
      WriteError("CleanCachedFiles " + file.string() + ": " + error.message());
    }
  }
  WriteLog("Deleted " + std::to_string(deleted));
}

bool IsCacheCleaningDue() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // Each call that falls in the matching second draws again, so several queries in that second may
  // each clean.
  const auto secondOfMinute = std::chrono::duration_cast<std::chrono::seconds>(now).count() % 60;
  return secondOfMinute == 0 && RandomBelow(4) == 1;
}

}  // namespace nuvra
