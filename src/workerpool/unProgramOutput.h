#pragma once
// ProgramOutput: what a program run to its end writes on its standard output.

#include <chrono>
#include <string>
#include <vector>

namespace nuvra {

// Runs AProgram with AArguments and answers its standard output once it has ended with exit status 0;
// throws std::runtime_error when it cannot be started, fails, or has not ended within ATimeout (it is
// killed then).
std::string ProgramOutput(const std::string& AProgram, const std::vector<std::string>& AArguments,
                          std::chrono::milliseconds ATimeout);

}  // namespace nuvra
