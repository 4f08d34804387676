// A worker program for the standing-worker consistency and memory tests: the real TWeb over an account with
// the test table "Tests". "Bump" adds "by=N" (default 3) to the count of the record "id=" (default "counter"),
// creating the record first, so the worker saves transaction files whose edits are ".Difference"s, and
// answers with the new count. "Digest" loads every table of the database and answers one line per table:
// "<name> <records> <hash>", the hash (FNV-1a, 64 bits) taken over each record's identifier and the text of
// each stored field's value, in record order; the tables it loaded stay referenced for the rest of the run,
// as a worker keeps its own tables, so a standing worker brings them up to date at each refresh. Run with
// "command=Digest" on its command line, it shows what a fresh worker loads from the folder.

#include <cstdint>
#include <iostream>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "AccountFieldValues.h"
#include "TestTable.h"
#include "cuCommandLine.h"
#include "cuKnot.h"
#include "unByColumnsV3TableSaveFormat.h"
#include "unCustomWebQuery.h"
#include "unDomainSchema.h"
#include "unNuvraDataBase.h"
#include "unNuvraIDField.h"
#include "unNuvraTableGuards.h"
#include "unStoredFields.h"
#include "unTableRegistry.h"
#include "unTableSchema.h"
#include "unWeb.h"

namespace nuvra {
namespace {

TNuvraTable* GTestsVar = nullptr;
TNuvraDataBase* GDataBase = nullptr;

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

// FNV-1a over texts, each followed by a zero byte so that the boundaries between them count.
class TTextHash {
 public:
  void Add(std::string_view AText) {
    for (const unsigned char c : AText) Mix(c);
    Mix(0);
  }
  std::uint64_t Value() const { return FValue; }

 private:
  void Mix(unsigned char AByte) { FValue = (FValue ^ AByte) * 1099511628211ull; }
  std::uint64_t FValue = 14695981039346656037ull;
};

// "<name> <records> <hash>" of a referenced table. The identifier of a single-record table's record is left
// out: each process makes that record with an identifier of its own.
std::string TableDigestLine(TNuvraTable& ATable) {
  const std::vector<TNuvraField*> fields = StoredFields(ATable);
  const bool identified = !ATable.HasOption(TNuvraTableOption::ntoSingleRecordTable);
  TTextHash hash;
  int records = 0;
  ATable.ForEachRead([&](bool&) {
    ++records;
    if (identified) hash.Add(ATable.Cur());
    for (TNuvraField* field : fields)
      if (field != ATable.ID()) hash.Add(FieldToJson(*field).dump());
  });
  return fmt::format("{} {} {:016x}", ATable.TableName(), records, hash.Value());
}

// The references the digests took, held until the program ends.
std::vector<std::unique_ptr<TNuvraTableReference>>& DigestedTables() {
  static std::vector<std::unique_ptr<TNuvraTableReference>> references;
  return references;
}

// Loads every table not referenced yet (a failure leaves it for the next digest) and lists the digest lines.
void DigestTables(TNuvraDataBase& ADataBase, std::vector<std::string>& AResult) {
  auto& references = DigestedTables();
  for (int i = static_cast<int>(references.size()); i < ADataBase.TableCount(); ++i)
    references.push_back(std::make_unique<TNuvraTableReference>(*ADataBase.Tables(i)));
  for (int i = 0; i < ADataBase.TableCount(); ++i) AResult.push_back(TableDigestLine(*ADataBase.Tables(i)));
}

// Adds ABy to the count of the record AID, creating it first; returns the new count.
int Bump(test::TTestTable& ATests, const std::string& AID, int ABy) {
  if (ATests.Locate(AID)) {
    ATests.Edit();
    ATests.Count->SetValue(ATests.Count->Value() + ABy);
  } else {
    ATests.AppendWithID(AID);
    ATests.Name->SetValue(AID);
    ATests.Count->SetValue(ABy);
  }
  ATests.Post();
  return ATests.Count->Value();
}

class TDigestQuery : public TCustomWebQuery {
 public:
  using TCustomWebQuery::TCustomWebQuery;

 protected:
  void ExecuteCommand(const std::string& ACommand, TKnot& AKnot, std::vector<std::string>& AResult) override {
    if (ACommand == "Digest") return DigestTables(*GDataBase, AResult);
    if (ACommand != "Bump") return TCustomWebQuery::ExecuteCommand(ACommand, AKnot, AResult);
    const std::string id = ParamByName("id");
    const std::string by = ParamByName("by");
    const TNuvraTableReference tests(*GTestsVar);
    AKnot.WriteInt("Count", Bump(static_cast<test::TTestTable&>(*GTestsVar), id.empty() ? "counter" : id,
                                 by.empty() ? 3 : std::stoi(by)));
  }
  // "Bump" changes the account, so it takes the worker's turn to write.
  bool CommandWrites(const std::string& ACommand) const override { return ACommand == "Bump"; }
};

}  // namespace
}  // namespace nuvra

int main(int argc, char* argv[]) {
  nuvra::SetCommandLine(argc, argv);
  nuvra::RegisterTestsTable();
  nuvra::TWeb web(
      [](const std::vector<std::string>& AParams) { return std::make_unique<nuvra::TDigestQuery>(AParams); },
      std::vector<std::string>(argv + 1, argv + argc));
  nuvra::GDataBase = web.DataBase();
  web.Execute(std::cout);
  nuvra::DigestedTables().clear();
  return 0;
}
