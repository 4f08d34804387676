// Sends arbitrary requests to the client commands of the public API: the first input byte chooses the
// command and the browser user, every further line is a parameter (see ClientRequestFuzzInput.h). The
// public API's executor answers in-process, run as the worker runs a query, over one account that keeps what
// the requests store. Every request must be answered with exactly one status line first, whatever it holds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ClientRequestFuzzAccount.h"
#include "ClientRequestFuzzInput.h"

namespace nuvra::fuzz {

namespace {

// A status line is one line: an error text with a line break would be read as further answer lines.
void CheckStatusLine(const std::vector<std::string>& AAnswer) {
  if (AAnswer.empty() || AAnswer[0].find_first_of("\r\n") != std::string::npos) std::abort();
}

}  // namespace

}  // namespace nuvra::fuzz

// The account keeps what requests store, so a request that stores something ends with more allocations than
// frees, and libFuzzer would then run it again and scan the whole heap for leaks, halving the executions. The
// target leaves leaks to LeakSanitizer's check at the end of the run, which fails the run just as well; a
// "-detect_leaks=" on the command line still decides.
extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv) {
  static char noLeakCheckPerInput[] = "-detect_leaks=0";
  static std::vector<char*> arguments(*AArgv, *AArgv + *AArgc);
  arguments.insert(arguments.begin() + 1, noLeakCheckPerInput);
  arguments.push_back(nullptr);
  *AArgc = static_cast<int>(arguments.size()) - 1;
  *AArgv = arguments.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  using namespace nuvra::fuzz;
  static TClientRequestFuzzAccount account;
  const std::string_view input(reinterpret_cast<const char*>(AData), ASize);
  CheckStatusLine(account.Answer(DecodeClientRequest(input)));
  return 0;
}
