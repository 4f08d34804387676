#pragma once
// TAccountWriteLock: the turn of one process to change an account. Every process of ours that changes an
// account holds it from the refresh that brings its memory up to date, through its checks, to the saved
// transaction file, so that no check runs on memory older than another process's last save.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "cuException.h"

namespace nuvra {

class TFileLock;

// Raised when another process kept the account's lock past the wait; the query changed nothing.
class EAccountBusy : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EAccountBusy"; }
};

// The lock of one account's data folder: an exclusive lock on the file "AccountWriters.lock" in it, which
// the product's other programs neither read nor lock (they do not take part in this turn). The kernel
// releases it when its process dies. On a read-only mount nothing can be saved, so no lock is taken there
// and holding the turn needs nothing more. Ownership: owns the lock while held.
class TAccountWriteLock {
 public:
  static constexpr std::string_view cFileName = "AccountWriters.lock";

  // ADataPath: the folder of the transaction files, with a trailing "/"; AWait: how long Acquire waits.
  TAccountWriteLock(std::string ADataPath, std::chrono::microseconds AWait);
  ~TAccountWriteLock();
  TAccountWriteLock(const TAccountWriteLock&) = delete;
  TAccountWriteLock& operator=(const TAccountWriteLock&) = delete;

  // Takes the lock unless it is held, waiting at most the wait; past it raises EAccountBusy with
  // "The account is busy, please try again in a few seconds" (in the process's language). True when this
  // call took it. Raises ESaveFailed when the lock file cannot be opened or locked (a full disk, say).
  bool Acquire();
  // Releases the lock when held.
  void Release();
  // Whether this process has the turn (on a read-only mount, without a lock).
  bool Held() const { return FHeld; }

  std::chrono::microseconds Wait() const { return FWait; }
  std::string FileName() const { return FDataPath + std::string(cFileName); }

 private:
  std::string FDataPath;
  std::chrono::microseconds FWait;
  std::unique_ptr<TFileLock> FLock;
  bool FHeld = false;
};

// Raises EAccountBusy with "The account is busy, please try again in a few seconds" (in the process's
// language): the answer of a change that could not have its turn.
[[noreturn]] void RaiseAccountBusy();

}  // namespace nuvra
