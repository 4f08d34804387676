#pragma once
// Runs a program as a real child process for a test: arguments, extra environment and working folder in,
// standard output, standard error and exit code out, with a time limit.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace nuvra::test {

// What a finished child left behind.
struct TProcessResult {
  std::string Stdout;
  std::string Stderr;
  int ExitCode = -1;      // the exit status, or -1 when the child ended by a signal
  bool TimedOut = false;  // the child was killed after the time limit
};

// Lines of a text, split at "\n" with a "\r" before it removed; no empty last line for a final "\n".
inline std::vector<std::string> SplitLines(const std::string& AText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < AText.size()) {
    std::size_t end = AText.find('\n', start);
    if (end == std::string::npos) end = AText.size();
    std::string line = AText.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Runs AProgram with AArguments in AWorkingFolder (the current one when empty). AEnvironment holds entries
// "NAME=value" that replace or add to the test's own environment; a bare "NAME" removes that variable. The
// child is killed after ATimeoutMs.
inline TProcessResult RunProcess(const std::string& AProgram, const std::vector<std::string>& AArguments,
                                 const std::vector<std::string>& AEnvironment = {},
                                 const std::string& AWorkingFolder = {}, int ATimeoutMs = 30000) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  for (const std::string& change : AEnvironment) {
    const std::string name = change.substr(0, change.find('='));
    std::erase_if(environment, [&](const std::string& AEntry) { return AEntry.starts_with(name + "="); });
    if (change.find('=') != std::string::npos) environment.push_back(change);
  }
  std::vector<char*> argv{const_cast<char*>(AProgram.c_str())};
  for (const auto& argument : AArguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int outPipe[2], errPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  if (!AWorkingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, AWorkingFolder.c_str());
  pid_t pid = -1;
  const int spawnError = ::posix_spawn(&pid, AProgram.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (spawnError != 0) {
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    throw std::runtime_error("cannot start " + AProgram + ": " + std::strerror(spawnError));
  }

  TProcessResult result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeoutMs);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.Stdout, &result.Stderr};
  int openPipes = 2;
  while (openPipes > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.TimedOut = true;
      ::kill(pid, SIGKILL);
      break;
    }
    if (::poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --openPipes;
      }
    }
  }
  for (auto& fd : fds)
    if (fd.fd >= 0) ::close(fd.fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace nuvra::test
