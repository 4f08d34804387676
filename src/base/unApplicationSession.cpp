/*
 * Registers each constructed session as the one ApplicationSession() returns.
 */
#include "unApplicationSession.h"

namespace nuvra {

namespace {
TApplicationSession* GApplicationSession = nullptr;
}  // namespace

TApplicationSession::TApplicationSession() : FStartDateTime(Now()) { GApplicationSession = this; }

TApplicationSession::~TApplicationSession() {
  // Clears the pointer only when no later session has replaced it.
  if (GApplicationSession == this) GApplicationSession = nullptr;
}

TApplicationSession* ApplicationSession() { return GApplicationSession; }

}  // namespace nuvra
