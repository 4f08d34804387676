#pragma once
// Scope guards: an action that runs when a scope is left, always (TScopeExit) or only when it is left by an
// exception (TScopeFailure), in place of a catch block that undoes and rethrows.

#include <exception>
#include <utility>

#include "cuLog.h"

namespace nuvra {

namespace scope_guard_detail {

// Runs AAction while an exception is already on its way out: a second failure cannot be raised from a
// destructor then, so it is logged and the first one goes on.
template <class TAction>
void RunWhileUnwinding(TAction& AAction) noexcept {
  try {
    AAction();
  } catch (const std::exception& E) {
    WriteError("ScopeGuard", E);
  } catch (...) {
    WriteError("ScopeGuard: unknown exception");
  }
}

}  // namespace scope_guard_detail

// Runs its action when the scope ends. On a normal end a failure of the action propagates; while an
// exception leaves the scope, the action's own failure is logged and the first exception goes on.
template <class TAction>
class TScopeExit {
 public:
  explicit TScopeExit(TAction AAction) : FAction(std::move(AAction)) {}
  ~TScopeExit() noexcept(false) {
    if (std::uncaught_exceptions() > FUncaught)
      scope_guard_detail::RunWhileUnwinding(FAction);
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
    if (std::uncaught_exceptions() > FUncaught) scope_guard_detail::RunWhileUnwinding(FAction);
  }
  TScopeFailure(const TScopeFailure&) = delete;
  TScopeFailure& operator=(const TScopeFailure&) = delete;

 private:
  TAction FAction;
  int FUncaught = std::uncaught_exceptions();
};

}  // namespace nuvra
