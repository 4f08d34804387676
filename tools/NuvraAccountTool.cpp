// NuvraAccountTool: writes, extends and shows account folders with the worker's own storage code, for the
// people who run and support accounts and for tests and benchmarks.
//
//   NuvraAccountTool write DESCRIPTION.json FOLDER
//   NuvraAccountTool append FOLDER TRANSACTION.json
//   NuvraAccountTool list FOLDER
//   NuvraAccountTool dump FOLDER TABLE [FIELD ...]

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "AccountDescription.h"
#include "AccountDump.h"
#include "AccountListing.h"
#include "AccountTransaction.h"
#include "AccountWriter.h"
#include "cuLocalization.h"
#include "unApplicationSession.h"
#include "unDomainSchema.h"

namespace nuvra {

namespace {

constexpr int cFailed = 1;
constexpr int cUsage = 2;

int Usage() {
  std::cerr << "usage:\n"
               "  NuvraAccountTool write DESCRIPTION.json FOLDER   write a new account folder from a description\n"
               "  NuvraAccountTool append FOLDER TRANSACTION.json  append one transaction file\n"
               "  NuvraAccountTool list FOLDER                     list the data files and transaction files\n"
               "  NuvraAccountTool dump FOLDER TABLE [FIELD ...]   print a table's records as JSON: the stored\n"
               "                                                   fields, or the fields named (calculated too)\n";
  return cUsage;
}

int Run(const std::vector<std::string>& AArguments) {
  const std::string command = AArguments.empty() ? std::string() : AArguments[0];
  if (command == "write" && AArguments.size() == 3) {
    WriteAccount(ParseAccountDescription(ReadJsonFile(AArguments[1])), AArguments[2]);
    std::cout << "Written " << AArguments[2] << "\n";
    return EXIT_SUCCESS;
  }
  if (command == "append" && AArguments.size() == 3) {
    const std::string name = AppendTransaction(AArguments[1], ReadJsonFile(AArguments[2]));
    std::cout << (name.empty() ? std::string("Nothing changed, no transaction file written") : "Saved " + name) << "\n";
    return EXIT_SUCCESS;
  }
  if (command == "list" && AArguments.size() == 2)
    return ListAccount(AArguments[1], std::cout, std::cerr) == 0 ? EXIT_SUCCESS : cFailed;
  if (command == "dump" && AArguments.size() >= 3) {
    const std::vector<std::string> fields(AArguments.begin() + 3, AArguments.end());
    std::cout << DumpTable(AArguments[1], AArguments[2], nullptr, fields).dump(2) << "\n";
    return EXIT_SUCCESS;
  }
  return Usage();
}

}  // namespace

}  // namespace nuvra

int main(int argc, char** argv) {
  try {
    nuvra::RegisterDomainSchema();
    nuvra::TApplicationSession session;
    // Transaction files name the program that wrote them; the worker's say "WEB".
    session.SetMachineID("TOOL");
    // The tool's own messages are English, so the storage engine's texts are too.
    nuvra::Localization().SetActiveLanguage(nuvra::cLanguageEnglish);
    return nuvra::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& E) {
    std::cerr << "NuvraAccountTool: " << E.what() << "\n";
    return nuvra::cFailed;
  }
}
