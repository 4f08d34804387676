/*
 * Raises EOSError from the current errno, and names the class of any caught exception for answers
 * and logs.
 */
#include "cuException.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

namespace nuvra {

void RaiseLastOSError(const std::string& AContext) {
  // errno is copied first so the error code and the system text come from the same value.
  const int code = errno;
  throw EOSError(code, AContext + ": " + std::strerror(code));
}

std::string ExceptionClassName(const std::exception& E) {
  // The worker's own Exception is checked first, so its ClassName() wins.
  if (auto* own = dynamic_cast<const Exception*>(&E)) return own->ClassName();
  if (dynamic_cast<const std::bad_alloc*>(&E)) return "EOutOfMemory";
  if (dynamic_cast<const std::system_error*>(&E)) return "EOSError";
  return "Exception";
}

}  // namespace nuvra
