/*
 * Runs a program as a child whose standard output is a pipe, collects all it writes and returns
 * that text only when the program ends with status 0. Reading and waiting for the exit share one
 * deadline, fixed at the start.
 */
#include "unProgramOutput.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "cuScopeGuard.h"
#include "unWorkerProcess.h"

namespace nuvra {

namespace {

// Reads AInput until its end; false when ADeadline passes first.
bool ReadUntilEnd(int AInput, std::chrono::steady_clock::time_point ADeadline, std::string& AText) {
  std::array<char, 65536> buffer{};
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(ADeadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Waits at most the time left; an interrupted poll (EINTR) falls through and the loop
    // recomputes the time left.
    pollfd waiting{AInput, POLLIN, 0};
    if (::poll(&waiting, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
      throw std::system_error(errno, std::system_category(), "poll");
    if (waiting.revents == 0) continue;
    const ssize_t count = ::read(AInput, buffer.data(), buffer.size());
    // Zero bytes means end of file: every write end of the pipe is closed, normally because the
    // child ended.
    if (count == 0) return true;
    if (count < 0 && errno != EINTR) throw std::system_error(errno, std::system_category(), "read");
    if (count > 0) AText.append(buffer.data(), static_cast<std::size_t>(count));
  }
}

}  // namespace

std::string ProgramOutput(const std::string& AProgram, const std::vector<std::string>& AArguments,
                          std::chrono::milliseconds ATimeout) {
  const auto deadline = std::chrono::steady_clock::now() + ATimeout;
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::system_category(), "pipe");
  const TScopeExit closeInput([&ends] { ::close(ends[0]); });
  std::unique_ptr<TWorkerProcess> process;
  {
    // Closing the parent's write end lets the read see end of file once the child ends; with it
    // open, reading would last until the deadline.
    const TScopeExit closeOutput([&ends] { ::close(ends[1]); });  // the child's copy stays open alone
    process = std::make_unique<TWorkerProcess>(AProgram, AArguments, ends[1]);
  }
  std::string text;
  if (!ReadUntilEnd(ends[0], deadline, text)) throw std::runtime_error(AProgram + " did not end in time");
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // Time already used up is clamped to 0, which still checks once whether the child has ended.
  if (!process->WaitForExit(static_cast<int>(std::max<std::int64_t>(left.count(), 0))))
    throw std::runtime_error(AProgram + " did not end in time");
  // Any exception from here on destroys process, whose destructor kills a child still running.
  if (process->ExitText() != "exit 0") throw std::runtime_error(AProgram + " ended with " + process->ExitText());
  return text;
}

}  // namespace nuvra
