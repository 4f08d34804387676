#include "cuFileLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

namespace nuvra {

namespace {

// The waits between two attempts grow from the first to the longest: a lock held for a save (milliseconds)
// is taken soon after it is released, and a long wait costs few attempts.
constexpr std::chrono::microseconds cFirstPause{200};
constexpr std::chrono::microseconds cLongestPause{10000};

flock WholeFileLock(short AType) {
  flock lock{};
  lock.l_type = AType;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  lock.l_pid = 0;
  return lock;
}

[[noreturn]] void RaiseErrno(const std::string& AContext) {
  throw std::system_error(errno, std::generic_category(), AContext);
}

// True when the lock was taken, false when another description holds it.
bool TryLock(int AHandle, const std::string& APath) {
  flock lock = WholeFileLock(F_WRLCK);
  if (::fcntl(AHandle, F_OFD_SETLK, &lock) == 0) return true;
  if (errno == EAGAIN || errno == EACCES || errno == EINTR) return false;
  RaiseErrno("Cannot lock " + APath);
}

// The file opened for writing (a write lock needs it), with the group's rights kept whatever the umask, so
// that every program of the group may take the lock; -1 with errno EROFS on a read-only file system.
int OpenLockFile(const std::string& APath) {
  const int handle = ::open(APath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0664);
  if (handle < 0) {
    if (errno == EROFS) return -1;
    RaiseErrno("Cannot open " + APath);
  }
  struct stat status {};
  if (::fstat(handle, &status) == 0 && (status.st_mode & 0660) != 0660) ::fchmod(handle, status.st_mode | 0660);
  return handle;
}

}  // namespace

std::unique_ptr<TFileLock> TFileLock::Acquire(const std::string& APath, std::chrono::microseconds AWait,
                                              TOutcome& AOutcome) {
  const int handle = OpenLockFile(APath);
  if (handle < 0) {
    AOutcome = TOutcome::flReadOnly;
    return nullptr;
  }
  std::unique_ptr<TFileLock> result(new TFileLock(handle));
  const auto deadline = std::chrono::steady_clock::now() + AWait;
  std::chrono::microseconds pause = cFirstPause;
  while (!TryLock(handle, APath)) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      AOutcome = TOutcome::flBusy;
      return nullptr;
    }
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, cLongestPause);
  }
  AOutcome = TOutcome::flAcquired;
  return result;
}

bool TFileLock::IsHeldElsewhere(const std::string& APath) {
  const int handle = ::open(APath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (handle < 0) return false;
  flock lock = WholeFileLock(F_WRLCK);
  const bool asked = ::fcntl(handle, F_OFD_GETLK, &lock) == 0;
  ::close(handle);
  return asked && lock.l_type != F_UNLCK;
}

TFileLock::~TFileLock() { ::close(FHandle); }

}  // namespace nuvra
