#pragma once
// What tests of the worker object run inside the test program need: the settings file the worker reads next
// to the program, and the base query class as its executor.

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "cuPaths.h"
#include "unCustomWebQuery.h"

namespace nuvra::test {

// The settings file of this test program, written for one test and removed afterwards. The file sits next to
// the program, so every case of the program shares it; ctest runs those cases as parallel processes, so the
// object holds an exclusive lock on a companion file while the settings stand, and cases take turns.
class TProgramSettings {
 public:
  explicit TProgramSettings(const std::string& AText)
      : FFileName(ChangeFileExt(ProgramFileName(), ".ini")), FLock(LockSettingsOf(FFileName)) {
    std::ofstream(FFileName, std::ios::binary) << AText;
  }
  ~TProgramSettings() {
    std::filesystem::remove(FFileName);
    ::close(FLock);  // closing the descriptor releases the lock
  }
  TProgramSettings(const TProgramSettings&) = delete;
  TProgramSettings& operator=(const TProgramSettings&) = delete;

 private:
  // Waits for the lock of the settings file AFileName; returns its open descriptor.
  static int LockSettingsOf(const std::string& AFileName) {
    const int lock = ::open((AFileName + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0) throw std::runtime_error("cannot open the lock of " + AFileName);
    if (::flock(lock, LOCK_EX) != 0) {
      ::close(lock);
      throw std::runtime_error("cannot lock " + AFileName);
    }
    return lock;
  }

  std::string FFileName;
  int FLock;
};

// The executor class of a worker that knows no command of its own.
inline TCustomWebQueryClass BaseQueryClass() {
  return [](const std::vector<std::string>& AParams) { return std::make_unique<TCustomWebQuery>(AParams); };
}

}  // namespace nuvra::test
