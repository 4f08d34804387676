// The worker program without a turn to write per command, the peer of the worker in WriteLockBench: the same
// libraries and the worker's own executor, except that no command asks for the turn. So that its saves do not
// take the account's write lock either (a save outside a turn takes it for itself), it takes the lock once at
// its start and holds it while it lives: a command then costs what it cost before commands took turns. Only
// for benchmarks: another process that wants to change the same account waits in vain while it runs.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cuCommandLine.h"
#include "unAccountWriteLock.h"
#include "unNuvraBookingWebPublic2.h"
#include "unNuvraDataBase.h"
#include "unWeb.h"

namespace {

// The worker's executor whose commands never ask for the turn to write.
class TUnlockedBookingWebPublic2 : public nuvra::TNuvraBookingWebPublic2 {
 public:
  using TNuvraBookingWebPublic2::TNuvraBookingWebPublic2;

 protected:
  bool CommandWrites(const std::string&) const override { return false; }
};

std::unique_ptr<nuvra::TCustomWebQuery> CreateQuery(const std::vector<std::string>& AParams) {
  return std::make_unique<TUnlockedBookingWebPublic2>(AParams);
}

// Takes the account's write lock for the rest of the process, when the database is open.
void HoldWriteLockForLife(const nuvra::TWeb& AWeb) {
  if (nuvra::TNuvraDataBase* dataBase = AWeb.DataBase(); dataBase != nullptr && dataBase->WriteLock() != nullptr)
    dataBase->WriteLock()->Acquire();
}

}  // namespace

int main(int argc, char* argv[]) {
  nuvra::SetCommandLine(argc, argv);
  nuvra::TWeb web(CreateQuery, std::vector<std::string>(argv + 1, argv + argc));
  HoldWriteLockForLife(web);
  web.Execute(std::cout);
  return 0;
}
