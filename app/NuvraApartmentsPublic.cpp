// The public web worker: started by the web front end for one account, it answers the query on its command
// line on standard output. With "--catalogue" it prints the commands it answers as JSON instead.

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cuCommandLine.h"
#include "cuException.h"
#include "cuLog.h"
#include "unCommandCatalogue.h"
#include "unNuvraBookingWebPublic2.h"
#include "unWeb.h"

namespace {

// The executor class this program answers queries with.
std::unique_ptr<nuvra::TCustomWebQuery> CreateQuery(const std::vector<std::string>& AParams) {
  return std::make_unique<nuvra::TNuvraBookingWebPublic2>(AParams);
}

void RunWorker(int argc, char* argv[]) {
  nuvra::SetCommandLine(argc, argv);
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--catalogue") {
    std::cout << nuvra::CommandCatalogueJson().dump(2) << std::endl;
    return;
  }
  nuvra::TWeb web(CreateQuery, std::move(arguments));
  web.Execute(std::cout);
}

}  // namespace

// An exception that escapes the worker is the answer's only line and an error line of the log; the process
// still ends normally.
int main(int argc, char* argv[]) {
  try {
    RunWorker(argc, argv);
  } catch (const std::exception& E) {
    std::cout << nuvra::ExceptionClassName(E) << ": " << E.what() << std::endl;
    nuvra::WriteError(E);
  }
  return 0;
}
