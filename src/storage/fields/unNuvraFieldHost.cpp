/*
 * Saves the host's current record index and locks its notifications; on destruction restores that
 * index and unlocks without sending the pending changes.
 */
#include "unNuvraFieldHost.h"

#include "cuScopeGuard.h"

namespace nuvra {

TNuvraTableQuietVisit::TNuvraTableQuietVisit(TNuvraFieldHost& AHost)
    : FHost(AHost), FSavedIndex(AHost.CurrentRecordIndex()) {
  FHost.LockNotifies();
}

TNuvraTableQuietVisit::~TNuvraTableQuietVisit() {
  RunOrLog(FHost.TableName(), ".QuietVisit", [this] {
    FHost.SetCurrentRecordIndex(FSavedIndex);
    FHost.UnlockNotifies(false);
  });
}

}  // namespace nuvra
