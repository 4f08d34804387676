// A worker program for the standing-worker tests: the real TWeb with an executor that answers "Echo" with
// its parameters, so a test can check that every query arrives intact. "started=FILE" creates FILE when the
// command begins (so a test knows the query is being served), "sleep=MS" makes the command take that long,
// "repeat=N" adds N bytes to the answer, "needterminate=1" asks to be replaced.

#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "cuCommandLine.h"
#include "cuKnot.h"
#include "unCustomWebQuery.h"
#include "unWeb.h"

namespace nuvra {
namespace {

// Answers "Echo" with one sub-knot "P" per parameter, in order; other names go to the base.
class TEchoQuery : public TCustomWebQuery {
 public:
  using TCustomWebQuery::TCustomWebQuery;

 protected:
  void ExecuteCommand(const std::string& ACommand, TKnot& AKnot, std::vector<std::string>& AResult) override {
    if (ACommand != "Echo") return TCustomWebQuery::ExecuteCommand(ACommand, AKnot, AResult);
    if (const std::string started = ParamByName("started"); !started.empty()) std::ofstream{started};
    for (const std::string& param : AllCommandLineParams()) AKnot.AddKnot("P")->WriteStr("V", param);
    if (const std::string ms = ParamByName("sleep"); !ms.empty())
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(ms)));
    if (const std::string bytes = ParamByName("repeat"); !bytes.empty())
      AKnot.WriteStr("Filler", std::string(std::stoul(bytes), 'x'));
    if (ParamByName("needterminate") == "1") CurrentWeb()->SetNeedTerminate(true);
  }
};

}  // namespace
}  // namespace nuvra

int main(int argc, char* argv[]) {
  nuvra::SetCommandLine(argc, argv);
  nuvra::TWeb web([](const std::vector<std::string>& AParams) { return std::make_unique<nuvra::TEchoQuery>(AParams); },
                  std::vector<std::string>(argv + 1, argv + argc));
  web.Execute(std::cout);
  return 0;
}
