#pragma once
// Scope guards: an action that runs when a scope is left, always (TScopeExit) or only when it is left by an
// exception (TScopeFailure), in place of a catch block that undoes and rethrows.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "cuLog.h"

namespace nuvra {

// Runs AAction where a failure must not be raised (a destructor, an exception already on its way out): a
// failure is logged as an error line under AWhere followed by AOperation (the text is built only then) and
// goes no further.
template <class TAction>
void RunOrLog(std::string_view AWhere, std::string_view AOperation, TAction&& AAction) noexcept {
  try {
    AAction();
  } catch (const std::exception& E) {
    WriteError(std::string(AWhere) + std::string(AOperation), E);
  } catch (...) {
    WriteError(std::string(AWhere) + std::string(AOperation) + ": unknown exception");
  }
}

// Runs its action when the scope ends. On a normal end a failure of the action propagates; while an
// exception leaves the scope, the action's own failure is logged and the first exception goes on.
template <class TAction>
class TScopeExit {
 public:
  explicit TScopeExit(TAction AAction) : FAction(std::move(AAction)) {}
  ~TScopeExit() noexcept(false) {
    if (std::uncaught_exceptions() > FUncaught)
      RunOrLog("ScopeGuard", "", FAction);
    else
      FAction();
  }
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

 private:
  TAction FAction;
  int FUncaught = std::uncaught_exceptions();
};

// Runs its action only when the scope is left by an exception (the undo of a step that did not complete);
// a failure of the action is logged and the first exception goes on.
template <class TAction>
class TScopeFailure {
 public:
  explicit TScopeFailure(TAction AAction) : FAction(std::move(AAction)) {}
  ~TScopeFailure() {
    if (std::uncaught_exceptions() > FUncaught) RunOrLog("ScopeGuard", "", FAction);
  }
  TScopeFailure(const TScopeFailure&) = delete;
  TScopeFailure& operator=(const TScopeFailure&) = delete;

 private:
  TAction FAction;
  int FUncaught = std::uncaught_exceptions();
};

}  // namespace nuvra
