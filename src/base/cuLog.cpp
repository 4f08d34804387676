/*
 * Writes timestamped, level-tagged lines to a file and moves to a new file once a size limit is
 * passed. Every entry goes through Write, which holds the lock, writes one line through WriteLine
 * and WriteAll, then calls ChangeFile over the limit; OpenFile creates the next file, writes the
 * byte-order mark and prunes old files. GOwnedMajorLog owns the process-wide log and the atomic
 * GMajorLog lets any thread find it without the lock.
 */
#include "cuLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "cuDateTime.h"
#include "cuException.h"

namespace nuvra {

namespace {

constexpr std::string_view ByteOrderMarkUtf8 = "\xEF\xBB\xBF";

// The destructor's compare-and-exchange clears it only while it still points to that log.
std::atomic<TLog*> GMajorLog{nullptr};
std::unique_ptr<TLog> GOwnedMajorLog;  // the major log made by CreateMajor, freed at the process's end

// Writes all of ABytes to AHandle; raises EOSError on failure.
void WriteAll(int AHandle, std::string_view ABytes, const std::string& AFileName) {
  // A write may take fewer bytes than asked, so the rest is written again; EINTR is retried, not
  // reported.
  while (!ABytes.empty()) {
    const ssize_t written = ::write(AHandle, ABytes.data(), ABytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      RaiseLastOSError("Cannot write the log file " + AFileName);
    }
    ABytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// AFileName when no such file exists, otherwise the first free name with "-1", "-2", ... before the
// extension: a log never replaces a file.
int CreateNewFile(const std::string& AFolderAndStem, const std::string& AExtension, std::string& AFileName) {
  // O_EXCL fails with EEXIST on a taken name, so testing and creating are one step. Example:
  // "logs/app" and ".txt" try "logs/app.txt", then "logs/app-1.txt"; any other error raises.
  for (int attempt = 0;; ++attempt) {
    AFileName = AFolderAndStem + (attempt == 0 ? "" : "-" + std::to_string(attempt)) + AExtension;
    const int handle = ::open(AFileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0664);
    if (handle >= 0) return handle;
    if (errno != EEXIST) RaiseLastOSError("Cannot create the log file " + AFileName);
  }
}

// The unsigned cast keeps bytes from 0x80 up, such as UTF-8 sequences, from counting as control
// characters.
bool IsBlankOrControl(char ACh) { return static_cast<unsigned char>(ACh) <= ' '; }

}  // namespace

std::string ExceptionLogText(const std::exception& E) {
  std::string message = E.what();
  while (!message.empty() && IsBlankOrControl(message.back())) message.pop_back();
  return ExceptionClassName(E) + ": " + message;
}

// Example: "logs/app.txt" gives FFolder "logs/", FExtension ".txt" and FInitialFileName "app"; a
// bare "app.txt" leaves FFolder empty.
TLog::TLog(std::string AFileName, std::int64_t AMaxSize, int AMaxFileCount)
    : FMaxSize(AMaxSize), FMaxFileCount(AMaxFileCount) {
  const std::filesystem::path path(AFileName);
  FFolder = path.parent_path().string();
  if (!FFolder.empty() && FFolder.back() != '/') FFolder += '/';
  FExtension = path.extension().string();
  FInitialFileName = path.stem().string();
  OpenFile(FFolder + FInitialFileName);
}

TLog::~TLog() {
  TLog* self = this;
  GMajorLog.compare_exchange_strong(self, nullptr);
  CloseFile();
}

TLog& TLog::CreateMajor(std::string AFileName, std::int64_t AMaxSize, int AMaxFileCount) {
  FreeMajor();
  GOwnedMajorLog = std::make_unique<TLog>(std::move(AFileName), AMaxSize, AMaxFileCount);
  GMajorLog = GOwnedMajorLog.get();
  return *GOwnedMajorLog;
}

// Clearing the pointer first stops the free functions finding the log before it is destroyed.
void TLog::FreeMajor() {
  GMajorLog = nullptr;
  GOwnedMajorLog.reset();
}

TLog* TLog::MajorLog() { return GMajorLog.load(); }

std::string TLog::FileName() const {
  std::lock_guard guard(FLock);
  return FFileName;
}

void TLog::Log(std::string_view AText) { Write('I', AText); }
void TLog::LogWarning(std::string_view AText) { Write('W', AText); }
void TLog::LogError(std::string_view AText) { Write('E', AText); }
void TLog::LogError(const std::exception& E) { Write('E', ExceptionLogText(E)); }
void TLog::LogError(std::string_view AText, const std::exception& E) {
  Write('E', std::string(AText) + ", " + ExceptionLogText(E));
}

// Checked after the write, so the crossing line stays in the old file: FMaxSize 1000, FTotalSize
// 980 and a 40-byte line make 1020, which changes the file.
void TLog::Write(char ALevel, std::string_view AText) {
  std::lock_guard guard(FLock);
  WriteLine(ALevel, AText);
  if (FMaxSize > 0 && FTotalSize > FMaxSize) ChangeFile();
}

// Writes one entry to the current file; the caller holds the lock (or is the constructor).
void TLog::WriteLine(char ALevel, std::string_view AText) {
  std::string line = FormatDateTime("yyyy.mm.dd;hh:nn:ss.zzz", Now());
  line += ';';
  line += ALevel;
  line += ';';
  line += AText;
  line += "\r\n";
  WriteAll(FHandle, line, FFileName);
  FTotalSize += static_cast<std::int64_t>(line.size());
}

// FTotalSize is reset after the byte-order mark, so the mark is never counted; the new file
// already exists when pruning counts files.
void TLog::OpenFile(const std::string& AFolderAndStem) {
  FHandle = CreateNewFile(AFolderAndStem, FExtension, FFileName);
  WriteAll(FHandle, ByteOrderMarkUtf8, FFileName);
  FTotalSize = 0;
  if (FMaxFileCount > 0) DeleteOldFiles();
}

void TLog::CloseFile() {
  if (FHandle >= 0) ::close(FHandle);
  FHandle = -1;
}

// The entry that crossed the limit stays in the old file; the next one goes to "<stem>-yyyymmdd_hhnnss".
void TLog::ChangeFile() {
  CloseFile();
  OpenFile(FFolder + FInitialFileName + "-" + FormatDateTime("yyyymmdd_hhnnss", Now()));
}

// Keeps at most FMaxFileCount files with the log's extension in its folder, deleting the first by name.
void TLog::DeleteOldFiles() {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(FFolder.empty() ? "." : FFolder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().extension().string() == FExtension) names.push_back(FFolder + it->path().filename().string());
  }
  // Example: FMaxFileCount 5 and 7 matching files delete the 2 names that sort first.
  if (names.size() <= static_cast<std::size_t>(FMaxFileCount)) return;
  // WriteLine, not Write, because the caller already holds the lock; these lines go to the newly
  // opened file.
  WriteLine('I', "Log.DeleteOldFiles " + std::to_string(names.size()) + " " + std::to_string(FMaxFileCount));
  std::sort(names.begin(), names.end());
  names.resize(names.size() - static_cast<std::size_t>(FMaxFileCount));
  for (const auto& name : names) {
    // A failed delete is logged and the other names are still tried.
    if (::unlink(name.c_str()) != 0) {
      WriteLine('E', "Log.DeleteOldFiles " + name + ": " + std::strerror(errno));
    }
  }
  WriteLine('I', "Log.DeleteOldFiles.OK");
}

void WriteLog(std::string_view AText) {
  if (TLog* log = TLog::MajorLog()) log->Log(AText);
}
void WriteWarning(std::string_view AText) {
  if (TLog* log = TLog::MajorLog()) log->LogWarning(AText);
}
void WriteError(std::string_view AText) {
  if (TLog* log = TLog::MajorLog()) log->LogError(AText);
}
void WriteError(const std::exception& E) {
  if (TLog* log = TLog::MajorLog()) log->LogError(E);
}
void WriteError(std::string_view AText, const std::exception& E) {
  if (TLog* log = TLog::MajorLog()) log->LogError(AText, E);
}

}  // namespace nuvra
