#pragma once
// TBenchInstallation: a copy of the built worker program with its settings file and an accounts folder, in a
// temporary folder removed at the end, for the benchmarks that drive real standing workers.

#include <filesystem>
#include <string>

#include "AccountDescription.h"

namespace nuvra {

class TBenchInstallation {
 public:
  // AName names the temporary folder (with the process id).
  explicit TBenchInstallation(const std::string& AName);
  ~TBenchInstallation();
  TBenchInstallation(const TBenchInstallation&) = delete;
  TBenchInstallation& operator=(const TBenchInstallation&) = delete;

  // Writes the account folder AAccount from ADescription.
  void AddAccount(const std::string& AAccount, const TAccountDescription& ADescription);
  // Installs the worker program AProgram built among the benchmarks (bench/), with the same settings as the
  // worker, for a benchmark that compares the worker with a variant of it; returns its path.
  std::string AddBenchWorker(const std::string& AProgram);
  std::string Worker() const { return (FRoot / "NuvraApartmentsPublic").string(); }
  std::string Accounts() const { return (FRoot / "accounts").string(); }

 private:
  // Copies the built program ABuilt into the installation and writes its settings file; returns its path.
  std::string InstallProgram(const std::filesystem::path& ABuilt);

  std::filesystem::path FRoot;
};

}  // namespace nuvra
