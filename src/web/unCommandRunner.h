#pragma once
// The command runner: answers one query, or several commands named by "commands=" combined into one answer.

#include <string>
#include <vector>

#include "unCustomWebQuery.h"

namespace nuvra {

// Runs the query AParams with executors made by AQueryClass and fills AResult with the answer lines: the
// status line ("OK" or the error text) first, then the result lines. With a parameter "commands=A,B,..."
// every named command runs with "command=" + its name and its own "A."-prefixed parameters, and the answer
// is "OK" plus one "<Result>...</Result>" line holding each command's result element renamed after it; the
// first failing command's error line replaces the whole answer.
void RunCommands(const TCustomWebQueryClass& AQueryClass, const std::vector<std::string>& AParams,
                 std::vector<std::string>& AResult);

}  // namespace nuvra
