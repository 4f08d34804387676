/*
 * Starts a program as a child with fork and execv and follows it with non-blocking waitpid calls.
 * Running reaps the child once and keeps its status for WaitForExit and ExitText; the destructor
 * kills a child still running.
 */
#include "unWorkerProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <system_error>
#include <thread>

namespace nuvra {

TWorkerProcess::TWorkerProcess(const std::string& AProgram, const std::vector<std::string>& AArguments, int AOutput) {
  // argv is built before fork and points into the caller's strings, which live until execv.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(AProgram.c_str()));
  for (const auto& argument : AArguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  FPid = ::fork();
  if (FPid < 0) throw std::system_error(errno, std::system_category(), "fork");
  if (FPid == 0) {
    // The worker starts clean of what its parent set up for itself: no blocked signals, default actions,
    // and none of the parent's files or sockets.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    // After dup2 the descriptor also sits above stderr, so close_range removes that copy as well.
    if (AOutput != -1 && AOutput != STDOUT_FILENO) ::dup2(AOutput, STDOUT_FILENO);
    ::close_range(3, ~0U, 0);
    ::execv(AProgram.c_str(), argv.data());
    ::_exit(127);
  }
}

TWorkerProcess::~TWorkerProcess() {
  if (Running()) {
    ::kill(FPid, SIGKILL);
    WaitForExit(5000);
  }
}

bool TWorkerProcess::Running() {
  if (FEnded) return false;
  // WNOHANG answers 0 while the child runs; once reaped, FEnded keeps waitpid from being called
  // again for that pid.
  if (::waitpid(FPid, &FStatus, WNOHANG) == FPid) FEnded = true;
  return !FEnded;
}

bool TWorkerProcess::WaitForExit(int ATimeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
  while (Running()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Polls every 2 ms; a timeout of 0 checks exactly once.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::string TWorkerProcess::ExitText() const {
  if (!FEnded) return "running";
  if (WIFEXITED(FStatus)) return "exit " + std::to_string(WEXITSTATUS(FStatus));
  if (WIFSIGNALED(FStatus)) return "signal " + std::to_string(WTERMSIG(FStatus));
  return "ended";
}

}  // namespace nuvra
