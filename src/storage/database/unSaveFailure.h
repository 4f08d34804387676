#pragma once
// ESaveFailed: the answer of a change that could not be saved into the account's folder, in the process's
// language and without the server's paths, which stay in the log.

#include <exception>

#include "cuException.h"

namespace nuvra {

// A change that did not reach the disk: nothing of it was saved.
class ESaveFailed : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "ESaveFailed"; }
};

// Logs ACause (which may name paths) and raises ESaveFailed with the text of its system error: a full disk,
// a read-only folder, or another failure named by the system's text alone. Every text begins with "The
// change was not saved" / "Изменение не сохранено".
[[noreturn]] void RaiseSaveFailed(const std::exception& ACause);

}  // namespace nuvra
