/*
 * Holds the arguments in one function-local vector, made on first use. SetCommandLine replaces it,
 * and ParamCount and ParamStr read it.
 */
#include "cuCommandLine.h"

#include <utility>

namespace nuvra {

namespace {

std::vector<std::string>& Arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

}  // namespace

void SetCommandLine(int AArgCount, const char* const* AArgs) {
  std::vector<std::string> arguments;
  // A null argument is kept as an empty string, so the indexes stay as main() gave them.
  for (int i = 0; i < AArgCount; ++i) arguments.emplace_back(AArgs[i] ? AArgs[i] : "");
  SetCommandLine(std::move(arguments));
}

void SetCommandLine(std::vector<std::string> AArguments) { Arguments() = std::move(AArguments); }

int ParamCount() {
  const auto count = static_cast<int>(Arguments().size());
  // The program's own entry is not counted; an empty list gives 0, not -1.
  return count > 0 ? count - 1 : 0;
}

std::string ParamStr(int AIndex) {
  const auto& arguments = Arguments();
  if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= arguments.size()) return {};
  return arguments[static_cast<std::size_t>(AIndex)];
}

}  // namespace nuvra
