#pragma once
// Saving a file so that it appears whole or not at all and never replaces another: the bytes go to a
// temporary file in the target folder, are flushed to disk, and the file is then linked under its final name
// only when that name is free.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

// The mark of temporary files: ATempStem + ".new-" + six hexadecimal digits. No final name may end so.
inline constexpr std::string_view cSafeSaveTempMark = ".new-";

// One file being saved. The object owns its temporary file and removes it unless it was published.
class TSafeFileSave {
 public:
  // Writes ABytes into a new temporary file AFolder + "/" + ATempStem + ".new-XXXXXX" (a fresh suffix while
  // the name is taken). Raises EOSError or EStreamError when the file cannot be written.
  TSafeFileSave(const std::string& AFolder, std::string_view ATempStem, std::string_view ABytes, mode_t AMode);
  ~TSafeFileSave();
  TSafeFileSave(const TSafeFileSave&) = delete;
  TSafeFileSave& operator=(const TSafeFileSave&) = delete;

  const std::string& TempFileName() const { return FTempFileName; }

  // Gives the temporary file its mode and flushes it to disk (once); raises EOSError when it cannot.
  void Flush();
  // Flushes (when not done yet) and moves the temporary file to AFileName (in the same folder) unless a file
  // of that name exists; then flushes the folder. False, with the temporary file kept, when the name is
  // taken; other failures before the move raise EOSError. Once moved, the file is saved: a failed flush of
  // the folder is only logged, so that a caller never takes a published file for a failed save.
  bool PublishAs(const std::string& AFileName);

 private:
  void CreateTempFile(const std::string& AFolder, std::string_view ATempStem);
  void WriteAll(std::string_view ABytes);
  bool MoveWithoutReplacing(const std::string& AFileName);
  void RemoveTempFile();

  std::string FFolder;
  std::string FTempFileName;
  mode_t FMode;
  int FHandle = -1;
  bool FFlushed = false;
  bool FPublished = false;
};

// Saves ABytes into AFolder under the name ABuildName gives, through the temporary file "saving.new-XXXXXX".
// The name is asked for only once the bytes are flushed, just before the move, so names that carry the time of the save
// follow the order in which files appear in the folder as closely as the clock allows. While that name is taken, waits
// ARetryDelay and asks ABuildName again (a builder that includes the time then gives a new name). Returns the name
// used.
std::string SaveNewFile(const std::string& AFolder, std::string_view ABytes, mode_t AMode,
                        const std::function<std::string()>& ABuildName, std::chrono::milliseconds ARetryDelay);

// Saves ABytes as AFileName (the temporary file beside it) unless a file of that name exists: false then.
bool SaveFileIfAbsent(const std::string& AFileName, std::string_view ABytes, mode_t AMode);

// Whether AName is the name of a save's temporary file: anything + ".new-" + six hexadecimal digits.
bool IsSafeSaveTempFileName(std::string_view AName);

// Removes the temporary files of saves that never ended (a saver killed before its move) from AFolder:
// those of AFileNames (names in that folder) that carry the temporary mark and whose last change is at least
// AMinAge old, so that no save still under way loses its file. Failures are logged, never raised.
void RemoveStaleTempFiles(const std::string& AFolder, const std::vector<std::string>& AFileNames,
                          std::chrono::seconds AMinAge);

// AFileName with its last extension (from the last "." after the last "/") removed.
std::string_view FileNameStem(std::string_view AFileName);

}  // namespace nuvra
