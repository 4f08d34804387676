/*
 * Checks ProgramOutput, which runs a program with arguments under a time limit and returns its
 * whole standard output. It throws std::runtime_error with a message naming the program on a
 * nonzero exit, a killing signal, a program that cannot start (exit 127) or a run past the time
 * limit.
 */
#include "unProgramOutput.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace nuvra {
namespace {

using namespace std::chrono_literals;

TEST(ProgramOutput, AnswersTheWholeStandardOutput) {
  // 200000 bytes exceed what the pipe buffers, so the output must be read while the program is
  // still running.
  const std::string big(200000, 'x');  // more than a pipe holds, so the reading goes on while the program writes
  EXPECT_EQ(ProgramOutput("/bin/sh", {"-c", "printf 'a b\\n'; head -c 200000 /dev/zero | tr '\\0' x"}, 30s),
            "a b\n" + big);
}

TEST(ProgramOutput, FailuresAreErrors) {
  const struct {
    const char* Program;
    std::vector<std::string> Arguments;
    const char* Error;
  } cases[] = {
      {"/bin/sh", {"-c", "echo partial; exit 3"}, "/bin/sh ended with exit 3"},
      {"/bin/sh", {"-c", "kill -9 $$"}, "/bin/sh ended with signal 9"},
      {"/no/such/program", {}, "/no/such/program ended with exit 127"},
      {"/bin/sh", {"-c", "exec sleep 30"}, "/bin/sh did not end in time"},
  };
  for (const auto& c : cases) {
    try {
      // 300 ms is well below the 30 s sleep. Because of exec, the shell process itself is the one
      // still sleeping when time runs out.
      ProgramOutput(c.Program, c.Arguments, 300ms);
      ADD_FAILURE() << c.Error;
    } catch (const std::runtime_error& E) {
      EXPECT_EQ(std::string(E.what()), c.Error);
    }
  }
}

}  // namespace
}  // namespace nuvra
