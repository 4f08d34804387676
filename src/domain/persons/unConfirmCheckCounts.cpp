#include "unConfirmCheckCounts.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "cuException.h"
#include "cuScopeGuard.h"
#include "unSaveFailure.h"

namespace nuvra {

namespace {

constexpr const char* cFileName = "ConfirmCodeGuesses.txt";
constexpr const char* cLockName = "ConfirmCodeGuesses.lock";

}  // namespace

std::string TConfirmCheckCounts::FileName() const { return FFolder + "/" + cFileName; }

int TConfirmCheckCounts::Count(const TID& ACode) const {
  const TCounts counts = FFolder.empty() ? FMemory : Read();
  const auto found = counts.find(ACode);
  return found == counts.end() ? 0 : found->second;
}

void TConfirmCheckCounts::AddWrongGuess(const TID& ACode, const TIDs& AKeptCodes) {
  Change([&](TCounts& ACounts) {
    std::erase_if(ACounts, [&](const auto& AEntry) {
      return AEntry.first != ACode && std::ranges::find(AKeptCodes, AEntry.first) == AKeptCodes.end();
    });
    ++ACounts[ACode];
  });
}

void TConfirmCheckCounts::Forget(const TID& ACode) {
  if (Count(ACode) == 0) return;
  Change([&](TCounts& ACounts) { ACounts.erase(ACode); });
}

void TConfirmCheckCounts::Change(const std::function<void(TCounts&)>& AChange) {
  if (FFolder.empty()) return AChange(FMemory);
  // A count that could not be written is not counted: the check answers the failure, never its result.
  try {
    ChangeFile(AChange);
  } catch (const EOSError& E) {
    RaiseSaveFailed(E);
  }
}

void TConfirmCheckCounts::ChangeFile(const std::function<void(TCounts&)>& AChange) {
  const std::string lockName = FFolder + "/" + cLockName;
  const int lock = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock < 0) throw EOSError(errno, "Cannot open " + lockName);
  const TScopeExit closeLock([lock] { ::close(lock); });
  if (::flock(lock, LOCK_EX) != 0) throw EOSError(errno, "Cannot lock " + lockName);
  TCounts counts = Read();
  AChange(counts);
  Write(counts);
}

// A line that does not read is skipped: a damaged file loses counts, never the worker.
TConfirmCheckCounts::TCounts TConfirmCheckCounts::Read() const {
  TCounts counts;
  std::ifstream in(FileName());
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    TID code;
    int count = 0;
    if (words >> code >> count && count > 0) counts[code] = count;
  }
  return counts;
}

// The new text goes beside the file and replaces it by a rename, so a reader sees the old counts or the new;
// a text that could not be written whole is removed again.
void TConfirmCheckCounts::Write(const TCounts& ACounts) const {
  const std::string temporary = FileName() + ".new";
  const TScopeFailure removeTemporary([&temporary] { std::remove(temporary.c_str()); });
  {
    std::ofstream out(temporary, std::ios::trunc);
    for (const auto& [code, count] : ACounts) out << code << ' ' << count << '\n';
    if (!out.flush()) throw EOSError(errno, "Cannot write " + temporary);
  }
  if (std::rename(temporary.c_str(), FileName().c_str()) != 0) throw EOSError(errno, "Cannot replace " + FileName());
}

}  // namespace nuvra
