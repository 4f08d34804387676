#pragma once
// TFileLock: an exclusive lock of one file that processes share, on this machine or over a network file
// system, waited for a bounded time and released by the kernel when its holder dies, however it dies.

#include <chrono>
#include <memory>
#include <string>

namespace nuvra {

// Holds the lock of one file while it lives. The lock is an open file description lock (fcntl F_OFD_SETLK
// on the whole file): it belongs to this object's descriptor, so two objects of one process exclude each
// other as two processes do, and it ends when the descriptor is closed, by the destructor or the kernel.
class TFileLock {
 public:
  // How an attempt ended.
  enum class TOutcome { flAcquired, flBusy, flReadOnly };

  // Opens APath (created empty with mode 0664 when missing) and takes its lock, waiting at most AWait while
  // another holder keeps it (AWait 0: one attempt). AOutcome tells flBusy when the wait ran out and
  // flReadOnly when the file's file system is mounted read-only, where nothing can be changed and so
  // nothing needs a lock; both give nullptr. Any other failure raises std::system_error.
  static std::unique_ptr<TFileLock> Acquire(const std::string& APath, std::chrono::microseconds AWait,
                                            TOutcome& AOutcome);
  // Whether another description holds the lock of APath now; false when the file does not exist.
  static bool IsHeldElsewhere(const std::string& APath);

  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  explicit TFileLock(int AHandle) : FHandle(AHandle) {}

  int FHandle;
};

}  // namespace nuvra
