#include "BenchInstallation.h"

#include <unistd.h>

#include <fstream>

#include "AccountWriter.h"
#include "cuPaths.h"

namespace nuvra {

namespace {

// The build folder of this benchmark program, which holds app/ and bench/.
std::filesystem::path BuildFolder() { return std::filesystem::path(ProgramFileName()).parent_path().parent_path(); }

}  // namespace

// The worker is the one built beside this program (app/ next to bench/); its poll interval stays the
// default, so the figures include no shortened polling.
TBenchInstallation::TBenchInstallation(const std::string& AName)
    : FRoot(std::filesystem::temp_directory_path() / (AName + "-" + std::to_string(::getpid()))) {
  std::filesystem::create_directories(FRoot / "accounts");
  InstallProgram(BuildFolder() / "app" / "NuvraApartmentsPublic");
}

TBenchInstallation::~TBenchInstallation() { std::filesystem::remove_all(FRoot); }

void TBenchInstallation::AddAccount(const std::string& AAccount, const TAccountDescription& ADescription) {
  WriteAccount(ADescription, (FRoot / "accounts" / AAccount).string());
}

std::string TBenchInstallation::AddBenchWorker(const std::string& AProgram) {
  return InstallProgram(BuildFolder() / "bench" / AProgram);
}

// A worker reads the settings file named after its program, next to it.
std::string TBenchInstallation::InstallProgram(const std::filesystem::path& ABuilt) {
  const std::filesystem::path installed = FRoot / ABuilt.filename();
  std::filesystem::copy_file(ABuilt, installed);
  std::ofstream(std::filesystem::path(installed).replace_extension(".ini")) << "[Settings]\nDataBasePath=accounts\n";
  return installed.string();
}

}  // namespace nuvra
