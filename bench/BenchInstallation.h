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
  std::string Worker() const { return (FRoot / "NuvraApartmentsPublic").string(); }
  std::string Accounts() const { return (FRoot / "accounts").string(); }

 private:
  std::filesystem::path FRoot;
};

}  // namespace nuvra
