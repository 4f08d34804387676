#include "BenchInstallation.h"

#include <unistd.h>

#include <fstream>

#include "AccountWriter.h"
#include "cuPaths.h"

namespace nuvra {

// The worker is the one built beside this program (app/ next to bench/); its poll interval stays the
// default, so the figures include no shortened polling.
TBenchInstallation::TBenchInstallation(const std::string& AName)
    : FRoot(std::filesystem::temp_directory_path() / (AName + "-" + std::to_string(::getpid()))) {
  std::filesystem::create_directories(FRoot / "accounts");
  const std::filesystem::path built =
      std::filesystem::path(ProgramFileName()).parent_path().parent_path() / "app" / "NuvraApartmentsPublic";
  std::filesystem::copy_file(built, Worker());
  std::ofstream(FRoot / "NuvraApartmentsPublic.ini") << "[Settings]\nDataBasePath=accounts\n";
}

TBenchInstallation::~TBenchInstallation() { std::filesystem::remove_all(FRoot); }

void TBenchInstallation::AddAccount(const std::string& AAccount, const TAccountDescription& ADescription) {
  WriteAccount(ADescription, (FRoot / "accounts" / AAccount).string());
}

}  // namespace nuvra
