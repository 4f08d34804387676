#pragma once
// What tests of the worker object run inside the test program need: the settings file the worker reads next
// to the program, and the base query class as its executor.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cuPaths.h"
#include "unCustomWebQuery.h"

namespace nuvra::test {

// The settings file of this test program, written for one test and removed afterwards.
class TProgramSettings {
 public:
  explicit TProgramSettings(const std::string& AText) : FFileName(ChangeFileExt(ProgramFileName(), ".ini")) {
    std::ofstream(FFileName, std::ios::binary) << AText;
  }
  ~TProgramSettings() { std::filesystem::remove(FFileName); }
  TProgramSettings(const TProgramSettings&) = delete;
  TProgramSettings& operator=(const TProgramSettings&) = delete;

 private:
  std::string FFileName;
};

// The executor class of a worker that knows no command of its own.
inline TCustomWebQueryClass BaseQueryClass() {
  return [](const std::vector<std::string>& AParams) { return std::make_unique<TCustomWebQuery>(AParams); };
}

}  // namespace nuvra::test
