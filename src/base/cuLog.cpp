#include "cuLog.h"

// Until the log file unit lands, logging is off: every call does nothing, as it does without a log.
namespace nuvra {

void WriteLog(std::string_view) {}
void WriteWarning(std::string_view) {}
void WriteError(std::string_view) {}

}  // namespace nuvra
