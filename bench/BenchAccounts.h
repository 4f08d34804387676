#pragma once
// The generated accounts a benchmark program runs over: the sub-folders "r<RECORDS>" of the folder given as
// --accounts=FOLDER (as scripts/bench lays them out), or, without that argument, accounts of the default
// sizes generated into a temporary folder for the run and removed afterwards.

#include <cstdint>
#include <string>
#include <vector>

namespace nuvra::bench {

// One generated account: its name (the sub-folder's name, usable as "db="), folder and size.
struct TBenchAccount {
  std::string Name;
  std::string Folder;  // ends with "/"
  std::int64_t RecordCount = 0;
};

// Ownership: owns the temporary folder of the accounts it generated.
class TBenchAccounts {
 public:
  // Takes "--accounts=FOLDER" out of the arguments (before the benchmark library reads them); without it
  // generates one account of each of ADefaultSizes. Installs the generator's wide table class either way.
  TBenchAccounts(int& AArgc, char** AArgv, const std::vector<std::int64_t>& ADefaultSizes);
  ~TBenchAccounts();
  TBenchAccounts(const TBenchAccounts&) = delete;
  TBenchAccounts& operator=(const TBenchAccounts&) = delete;

  // The folder that holds the accounts (the worker's "DataBasePath"), with a trailing "/".
  const std::string& Root() const { return FRoot; }
  // Ordered by size.
  const std::vector<TBenchAccount>& Items() const { return FItems; }

  // The name of the folder of a generated account of ARecordCount records.
  static std::string AccountName(std::int64_t ARecordCount);

 private:
  void FindAccounts();

  std::string FRoot;
  bool FGenerated = false;
  std::vector<TBenchAccount> FItems;
};

}  // namespace nuvra::bench
