#pragma once
// TWorkerProcess: a worker program started as a child process, as a front end starts one per account.

#include <sys/types.h>
#include <string>
#include <vector>

namespace nuvra {

// Owns one child process; the destructor kills it when it still runs.
class TWorkerProcess {
 public:
  // With AOutput not -1 the child's standard output is that descriptor (the caller keeps and closes it).
  TWorkerProcess(const std::string& AProgram, const std::vector<std::string>& AArguments, int AOutput = -1);
  ~TWorkerProcess();
  TWorkerProcess(const TWorkerProcess&) = delete;
  TWorkerProcess& operator=(const TWorkerProcess&) = delete;

  // True while the child runs; reaps it once it has ended.
  bool Running();
  // Waits up to ATimeoutMs for the child to end; true when it has ended.
  bool WaitForExit(int ATimeoutMs);
  // The exit status text once ended: "exit N" or "signal N".
  std::string ExitText() const;
  pid_t Pid() const { return FPid; }

 private:
  pid_t FPid = -1;
  bool FEnded = false;
  int FStatus = 0;
};

}  // namespace nuvra
