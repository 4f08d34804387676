// A worker program for the standing-worker refresh tests: the real TWeb over an account with the test table
// "Tests", held referenced for the whole run as the worker's own tables are. "Bump" adds "by=N" (default 3)
// to the count of the record "counter" through the table, creating the record first, so the worker saves a
// transaction file whose edit is a ".Difference"; "Show" answers with the count.

#include <iostream>

#include "TestTable.h"
#include "cuCommandLine.h"
#include "cuKnot.h"
#include "unCustomWebQuery.h"
#include "unDomainSchema.h"
#include "unNuvraDataBase.h"
#include "unTableRegistry.h"
#include "unTableSchema.h"
#include "unWeb.h"

namespace nuvra {
namespace {

constexpr std::string_view cCounterID = "counter";

TNuvraTable* GTestsVar = nullptr;

void RegisterTestsTable() {
  RegisterDomainSchema();
  TNuvraTableDescriptors& registry = TableDescriptors();
  TNuvraTableClass& tests = registry.DefineClass("TTestTable");
  tests.SetCreateFunc(
      [](const TNuvraTableClass&, const TNuvraTableDescriptor& ADescriptor, TTableDataBaseLink* ADataBase) {
        return std::make_unique<test::TTestTable>(ADataBase, ADescriptor.Options());
      });
  registry.Add(&GTestsVar, tests, "T", "Tests");
}

class TCounterQuery : public TCustomWebQuery {
 public:
  using TCustomWebQuery::TCustomWebQuery;

 protected:
  void ExecuteCommand(const std::string& ACommand, TKnot& AKnot, std::vector<std::string>& AResult) override {
    auto& tests = static_cast<test::TTestTable&>(*GTestsVar);
    if (ACommand == "Bump") {
      const std::string by = ParamByName("by");
      Bump(tests, by.empty() ? 3 : std::stoi(by));
    } else if (ACommand != "Show") {
      return TCustomWebQuery::ExecuteCommand(ACommand, AKnot, AResult);
    }
    AKnot.WriteStr("Count", tests.Locate(std::string(cCounterID)) ? tests.Count->AsDisplayText() : "missing");
  }
  // "Bump" changes the account, so it takes the worker's turn to write.
  bool CommandWrites(const std::string& ACommand) const override { return ACommand == "Bump"; }

 private:
  static void Bump(test::TTestTable& ATests, int ABy) {
    if (ATests.Locate(std::string(cCounterID))) {
      ATests.Edit();
      ATests.Count->SetValue(ATests.Count->Value() + ABy);
    } else {
      ATests.AppendWithID(std::string(cCounterID));
      ATests.Name->SetValue("Counter");
      ATests.Count->SetValue(ABy);
    }
    ATests.Post();
  }
};

}  // namespace
}  // namespace nuvra

int main(int argc, char* argv[]) {
  nuvra::SetCommandLine(argc, argv);
  nuvra::RegisterTestsTable();
  nuvra::TWeb web(
      [](const std::vector<std::string>& AParams) { return std::make_unique<nuvra::TCounterQuery>(AParams); },
      std::vector<std::string>(argv + 1, argv + argc));
  nuvra::TNuvraTable* tests = web.DataBase() != nullptr ? nuvra::GTestsVar : nullptr;
  if (tests != nullptr) tests->AddRef();
  web.Execute(std::cout);
  if (tests != nullptr) tests->Release();
  return 0;
}
