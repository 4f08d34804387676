/*
 * Saves files without ever exposing a partial file or replacing an existing one. The constructor
 * of TSafeFileSave creates a temporary file with O_EXCL in the target folder and writes all the
 * bytes into it. Flush applies the mode, syncs and closes the file, and PublishAs then moves it to
 * its final name with a no-replace rename or link and syncs the folder. The destructor unlinks the
 * temporary file unless it was published. SaveFileIfAbsent and SaveNewFile drive this sequence,
 * and RemoveStaleTempFiles deletes leftover temporary files by name mark and age.
 */
#include "cuSafeFileSave.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cuException.h"
#include "cuLog.h"
#include "cuRandom.h"
#include "cuScopeGuard.h"

namespace nuvra {

namespace {

// Attempts at a free temporary name and at a free final name before giving up.
constexpr int MaxTempNameAttempts = 16;
// SaveNewFile tries at most this many final names, asking ABuildName once for each.
constexpr int MaxFinalNameAttempts = 100;
// The temporary files of SaveNewFile, whose name is not known before the bytes are on disk.
constexpr std::string_view cSaveNewFileTempStem = "saving";
// The wait before the one retry of a failed mode change.
constexpr std::chrono::milliseconds ModeRetryDelay{550};

// Only the low 24 bits are kept and zero-padded, so the suffix is always six uppercase hex digits,
// which is what IsSafeSaveTempFileName expects.
std::string RandomHexSuffix() {
  std::uint32_t value = 0;
  RandomBytes(&value, sizeof value);
  return fmt::format("{:06X}", value & 0xFFFFFFu);
}

// An empty folder yields the bare name, and a separator is added only when missing: "data" + "x"
// gives "data/x", and "/" + "x" gives "/x".
std::string JoinPath(const std::string& AFolder, std::string_view AName) {
  if (AFolder.empty()) return std::string(AName);
  std::string path = AFolder;
  if (path.back() != '/') path += '/';
  path += AName;
  return path;
}

// "a/b/c" gives "a/b", "/f" gives "/", and "f" gives ".".
std::string FolderOf(const std::string& AFileName) {
  const std::size_t slash = AFileName.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : AFileName.substr(0, slash);
}

// Makes a rename or link inside AFolder durable.
void FlushFolder(const std::string& AFolder) {
  const int handle = ::open(AFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle < 0) RaiseLastOSError("Cannot open folder " + AFolder);
  const int result = ::fsync(handle);
  // errno is saved across close so that the raised error reports the failure of fsync.
  const int error = errno;
  ::close(handle);
  errno = error;
  if (result != 0) RaiseLastOSError("Cannot flush folder " + AFolder);
}

// Links ATarget to ASource's file unless ATarget exists, then removes ASource's name. False when taken.
bool LinkAndUnlink(const std::string& ASource, const std::string& ATarget) {
  // link fails with EEXIST instead of overwriting, which gives the same no-replace rule as
  // renameat2.
  if (::link(ASource.c_str(), ATarget.c_str()) != 0) {
    if (errno == EEXIST) return false;
    RaiseLastOSError("Cannot link " + ASource + " to " + ATarget);
  }
  ::unlink(ASource.c_str());
  return true;
}

}  // namespace

// A dot before the last slash belongs to a folder: "dir.v/file" stays whole, "a/b.txt" gives
// "a/b", and "a.tar.gz" gives "a.tar".
std::string_view FileNameStem(std::string_view AFileName) {
  const std::size_t dot = AFileName.rfind('.');
  const std::size_t slash = AFileName.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return AFileName;
  return AFileName.substr(0, dot);
}

TSafeFileSave::TSafeFileSave(const std::string& AFolder, std::string_view ATempStem, std::string_view ABytes,
                             mode_t AMode)
    : FFolder(AFolder.empty() ? "." : AFolder), FMode(AMode) {
  // This runs before the guard exists: if it raises, no temporary file was created, so there is
  // nothing to remove.
  CreateTempFile(FFolder, ATempStem);
  // The destructor does not run for an object that failed to construct.
  const TScopeFailure remove([this] { RemoveTempFile(); });
  WriteAll(ABytes);
}

TSafeFileSave::~TSafeFileSave() {
  if (!FPublished) RemoveTempFile();
}

// Safe to call after Flush has already closed the handle, because FHandle is then -1.
void TSafeFileSave::RemoveTempFile() {
  if (FHandle >= 0) ::close(FHandle);
  FHandle = -1;
  ::unlink(FTempFileName.c_str());
}

// O_EXCL means an existing file is never opened or truncated. The file stays 0600 until Flush
// applies FMode. If all 16 names are taken, errno is set to EEXIST for the final error.
void TSafeFileSave::CreateTempFile(const std::string& AFolder, std::string_view ATempStem) {
  for (int attempt = 0; attempt < MaxTempNameAttempts; ++attempt) {
    std::string name = JoinPath(AFolder, std::string(ATempStem) + std::string(cSafeSaveTempMark) + RandomHexSuffix());
    FHandle = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (FHandle >= 0) {
      FTempFileName = std::move(name);
      return;
    }
    if (errno != EEXIST) RaiseLastOSError("Cannot create file " + name);
  }
  errno = EEXIST;
  RaiseLastOSError("Cannot create a temporary file in " + AFolder);
}

// write may store only part of the buffer, so the loop advances past what was written. EINTR
// retries, and a zero-byte write raises so the loop cannot spin forever.
void TSafeFileSave::WriteAll(std::string_view ABytes) {
  while (!ABytes.empty()) {
    const ssize_t written = ::write(FHandle, ABytes.data(), ABytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      RaiseLastOSError("Cannot write file " + FTempFileName);
    }
    if (written == 0) throw EStreamError("Stream write error");
    ABytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The mode stands for the access list of the file; a failure is retried once and then only logged.
void TSafeFileSave::Flush() {
  if (FFlushed) return;
  if (::fchmod(FHandle, FMode) != 0) {
    std::this_thread::sleep_for(ModeRetryDelay);
    if (::fchmod(FHandle, FMode) != 0)
      WriteError("SetNamedSecurityInfo " + FTempFileName + ": error " + std::to_string(errno));
  }
  // If the sync fails, the handle stays open; RemoveTempFile in the destructor or the construction
  // guard closes it.
  if (::fsync(FHandle) != 0) RaiseLastOSError("Cannot flush file " + FTempFileName);
  ::close(FHandle);
  FHandle = -1;
  FFlushed = true;
}

bool TSafeFileSave::MoveWithoutReplacing(const std::string& AFileName) {
  // RENAME_NOREPLACE refuses atomically when AFileName exists, so a file that appears at the same
  // moment is never overwritten.
  if (::renameat2(AT_FDCWD, FTempFileName.c_str(), AT_FDCWD, AFileName.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  // File systems without the no-replace rename get the same guarantee from link(), which never replaces.
  if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) return LinkAndUnlink(FTempFileName, AFileName);
  RaiseLastOSError("Cannot move " + FTempFileName + " to " + AFileName);
}

bool TSafeFileSave::PublishAs(const std::string& AFileName) {
  // This check comes first, so a second call raises without touching the already published file.
  if (FPublished) throw EInvalidOperation("File already saved as another name: " + AFileName);
  Flush();
  if (!MoveWithoutReplacing(AFileName)) return false;
  // Set right after the move so that the destructor no longer unlinks the temporary name and a
  // later folder-flush failure cannot undo the save.
  FPublished = true;
  try {
    FlushFolder(FolderOf(AFileName));
  } catch (const std::exception& E) {
    WriteError("SafeFileSave.FlushFolder " + AFileName, E);
  }
  return true;
}

bool SaveFileIfAbsent(const std::string& AFileName, std::string_view ABytes, mode_t AMode) {
  const std::size_t slash = AFileName.rfind('/');
  const std::string_view name =
      slash == std::string::npos ? std::string_view(AFileName) : std::string_view(AFileName).substr(slash + 1);
  // The temporary file takes the stem of the final name: "/data/report.bin" becomes
  // "/data/report.new-XXXXXX".
  TSafeFileSave save(FolderOf(AFileName), FileNameStem(name), ABytes, AMode);
  return save.PublishAs(AFileName);
}

std::string SaveNewFile(const std::string& AFolder, std::string_view ABytes, mode_t AMode,
                        const std::function<std::string()>& ABuildName, std::chrono::milliseconds ARetryDelay) {
  TSafeFileSave save(AFolder, cSaveNewFileTempStem, ABytes, AMode);
  // The file is flushed before the first name is built, so the name is taken only once the bytes
  // are on disk; PublishAs then skips its own flush.
  save.Flush();
  std::string name = ABuildName();
  // Each taken name costs one attempt: the hundredth refused name raises, so at most 100 names are
  // tried.
  for (int attempt = 1; !save.PublishAs(JoinPath(AFolder, name)); ++attempt) {
    if (attempt >= MaxFinalNameAttempts) {
      errno = EEXIST;
      RaiseLastOSError("No free file name in " + AFolder + " after " + name);
    }
    std::this_thread::sleep_for(ARetryDelay);
    name = ABuildName();
  }
  return name;
}

bool IsSafeSaveTempFileName(std::string_view AName) {
  constexpr std::size_t suffixLength = 6;
  const std::size_t mark = AName.rfind(cSafeSaveTempMark);
  // Only the last ".new-" counts, and exactly six characters must follow it: "report.new-0A1B2C"
  // passes, while "report.new-0A1B2" does not.
  if (mark == std::string_view::npos || AName.size() - mark - cSafeSaveTempMark.size() != suffixLength) return false;
  return std::all_of(AName.end() - suffixLength, AName.end(),
                     [](char ACh) { return std::isxdigit(static_cast<unsigned char>(ACh)); });
}

void RemoveStaleTempFiles(const std::string& AFolder, const std::vector<std::string>& AFileNames,
                          std::chrono::seconds AMinAge) {
  // Files changed after this moment are younger than AMinAge and are skipped, since their save may
  // still be running.
  const auto latest = std::filesystem::file_time_type::clock::now() - AMinAge;
  for (const std::string& name : AFileNames) {
    if (!IsSafeSaveTempFileName(name)) continue;
    const std::filesystem::path path = JoinPath(AFolder, name);
    std::error_code error;
    const auto changed = std::filesystem::last_write_time(path, error);
    // A file whose time cannot be read, for example one already gone, is skipped without a log
    // entry.
    if (error || changed > latest) continue;
    // remove returns false with no error for a file that has vanished since, so only an actual
    // removal is logged.
    if (std::filesystem::remove(path, error)) WriteLog("SafeFileSave.RemovedStale " + name);
    if (error) WriteError("SafeFileSave.RemoveStale " + name + ": " + error.message());
  }
}

}  // namespace nuvra
