#pragma once
// The transaction scope of the open database: a change stored whole or not at all, in one transaction file.

#include <functional>

namespace nuvra {

// Runs AWork inside one transaction of the open database: the transaction is ended (its file saved) when
// AWork returns, and cancelled when AWork raises, so nothing of a failed change is stored. When AWork or the
// save fails, the tables in memory may differ from the files: the database marks them so, and a standing
// worker asks to be replaced after its query.
void RunInWholeTransaction(const std::function<void()>& AWork);

}  // namespace nuvra
