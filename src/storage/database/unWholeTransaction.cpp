/*
 * Brackets one piece of work in a transaction of the open database, which EndTransaction saves on
 * success.
 */
#include "unWholeTransaction.h"

#include "cuException.h"
#include "cuScopeGuard.h"
#include "unNuvraDataBase.h"

namespace nuvra {

void RunInWholeTransaction(const std::function<void()>& AWork) {
  TNuvraDataBase* dataBase = NuvraDataBase();
  if (dataBase == nullptr) throw Exception("No database is open");
  dataBase->BeginTransaction(TNuvraTransactionPriority::ntpNormal);
  {
    // Runs only when AWork raises. The tables are already changed in memory, so after the cancel
    // they are marked as differing from the files.
    const TScopeFailure cancel([dataBase] {
      dataBase->CancelTransaction_ReadMe();
      dataBase->MarkTablesDiffer();
    });
    AWork();
  }
  dataBase->EndTransaction();
}

}  // namespace nuvra
