/*
 * Runs AWork inside one database transaction; when the work throws, the transaction is cancelled
 * and the standing worker replaced, and a save that fails replaces the worker too.
 */
#include "unWholeTransaction.h"

#include "cuException.h"
#include "cuScopeGuard.h"
#include "unBookingCartOrder.h"
#include "unNuvraDataBase.h"

namespace nuvra {

void RunInWholeTransaction(const std::function<void()>& AWork) {
  TNuvraDataBase* dataBase = NuvraDataBase();
  if (dataBase == nullptr) throw Exception("No database is open");
  dataBase->BeginTransaction(TNuvraTransactionPriority::ntpNormal);
  {
    // Guards only AWork, so a failure in EndTransaction does not cancel again.
    const TScopeFailure cancel([dataBase] {
      dataBase->CancelTransaction_ReadMe();
      ReplaceStandingWorker();
    });
    AWork();
  }
  const TScopeFailure unsaved([] { ReplaceStandingWorker(); });
  dataBase->EndTransaction();
}

}  // namespace nuvra
