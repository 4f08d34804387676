/*
 * Takes and drops the account write lock: Acquire gets the file lock within the wait and marks it
 * held, and Release drops it and clears the mark.
 */
#include "unAccountWriteLock.h"

#include <system_error>

#include "cuFileLock.h"
#include "cuLocalization.h"
#include "cuLog.h"
#include "unSaveFailure.h"

namespace nuvra {

namespace {

constexpr TLocalizedText cAccountBusy = {"The account is busy, please try again in a few seconds",
                                         "Учетная запись занята, повторите попытку через несколько секунд"};

}  // namespace

void RaiseAccountBusy() { throw EAccountBusy(GetLocalizedText(cAccountBusy)); }

TAccountWriteLock::TAccountWriteLock(std::string ADataPath, std::chrono::microseconds AWait)
    : FDataPath(std::move(ADataPath)), FWait(AWait) {}

TAccountWriteLock::~TAccountWriteLock() = default;

bool TAccountWriteLock::Acquire() {
  // A second Acquire while held returns false and changes nothing.
  if (FHeld) return false;
  // Counts as busy until TFileLock::Acquire reports otherwise.
  TFileLock::TOutcome outcome = TFileLock::TOutcome::flBusy;
  try {
    FLock = TFileLock::Acquire(FileName(), FWait, outcome);
  } catch (const std::system_error& E) {
    // A failure to open or lock the file becomes a save failure.
    RaiseSaveFailed(E);
  }
  if (outcome == TFileLock::TOutcome::flBusy) {
    WriteError("WriteLock.Busy");
    RaiseAccountBusy();
  }
  // A read-only folder also counts as held, so the caller may go on.
  WriteLog(outcome == TFileLock::TOutcome::flReadOnly ? "WriteLock.ReadOnlyFolder" : "WriteLock.Acquired");
  FHeld = true;
  return true;
}

void TAccountWriteLock::Release() {
  if (!FHeld) return;
  FLock.reset();
  FHeld = false;
  WriteLog("WriteLock.Released");
}

}  // namespace nuvra
