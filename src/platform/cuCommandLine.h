#pragma once
// The process's command-line arguments, kept process-wide: main() stores them once at start-up and any
// unit reads them with ParamCount and ParamStr.

#include <string>
#include <vector>

namespace nuvra {

// Stores the arguments as main() receives them; argument 0 is the program as it was started.
void SetCommandLine(int AArgCount, const char* const* AArgs);
// Stores the arguments from a list whose first element stands for the program.
void SetCommandLine(std::vector<std::string> AArguments);

// The number of arguments after the program (0 before SetCommandLine).
int ParamCount();
// Argument AIndex: 0 is the program, 1 .. ParamCount() the arguments; empty for any other index.
std::string ParamStr(int AIndex);

}  // namespace nuvra
