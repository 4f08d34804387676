#pragma once
// The process's log: one file per run, lines "yyyy.mm.dd;hh:nn:ss.zzz;L;text". The free functions below
// write to the process-wide (major) log and do nothing while logging is off (no major log exists).

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <fmt/printf.h>

namespace nuvra {

// One log: a UTF-8 text file with a byte-order mark that moves on to a new file after a size limit. Every
// entry is written under the log's own lock, so any thread may log and entries never interleave.
class TLog {
 public:
  // Opens the first file AFileName. AMaxSize: bytes of lines after which a new file starts (0 = no limit);
  // AMaxFileCount: how many files with the log's extension may stay in its folder (0 = no limit).
  // Raises EOSError when the file cannot be created.
  TLog(std::string AFileName, std::int64_t AMaxSize, int AMaxFileCount);
  // Closes the file; the major log stops being the major log.
  ~TLog();
  TLog(const TLog&) = delete;
  TLog& operator=(const TLog&) = delete;

  // Creates the process's major log, which the process owns until FreeMajor or its end; an earlier major
  // log is closed first.
  static TLog& CreateMajor(std::string AFileName, std::int64_t AMaxSize, int AMaxFileCount);
  static void FreeMajor();
  // The major log, or nullptr when there is none.
  static TLog* MajorLog();

  std::string FileName() const;

  void Log(std::string_view AText);
  template <typename... TArgs>
  void Log(std::string_view AFormat, const TArgs&... AArgs) {
    Log(std::string_view(fmt::sprintf(AFormat, AArgs...)));
  }
  void LogWarning(std::string_view AText);
  void LogError(std::string_view AText);
  void LogError(const std::exception& E);
  void LogError(std::string_view AText, const std::exception& E);

 private:
  void Write(char ALevel, std::string_view AText);
  void WriteLine(char ALevel, std::string_view AText);
  void OpenFile(const std::string& AFileName);
  void CloseFile();
  void ChangeFile();
  void DeleteOldFiles();

  mutable std::mutex FLock;
  std::string FFolder;           // the files' folder, with a trailing "/" (empty for the working folder)
  std::string FExtension;        // with its ".", e.g. ".txt"
  std::string FInitialFileName;  // the first file's name without folder and extension
  std::string FFileName;         // the current file's full name
  int FHandle = -1;
  std::int64_t FMaxSize;
  int FMaxFileCount;
  std::int64_t FTotalSize = 0;  // bytes of lines in the current file, the byte-order mark not counted
};

// The text a log shows for an exception: its class name, ": " and its message without trailing blanks and
// control characters.
std::string ExceptionLogText(const std::exception& E);

void WriteLog(std::string_view AText);      // an information line ("I")
void WriteWarning(std::string_view AText);  // a warning line ("W")
void WriteError(std::string_view AText);    // an error line ("E")
void WriteError(const std::exception& E);
void WriteError(std::string_view AText, const std::exception& E);

// Whether the process logs: a text that only a log line needs is made only then.
inline bool Logging() { return TLog::MajorLog() != nullptr; }

// An information line formatted printf-style ("%s", "%d"); formats nothing while logging is off.
template <typename... TArgs>
void WriteLogFmt(std::string_view AFormat, const TArgs&... AArgs) {
  if (TLog* log = TLog::MajorLog()) log->Log(AFormat, AArgs...);
}

}  // namespace nuvra
