/*
 * Keeps one process-wide trigger handler, read and replaced through TableTriggerHandler and
 * SetTableTriggerHandler; CallTableTrigger forwards each event only while one is set.
 */
#include "unTableTriggers.h"

namespace nuvra {

namespace {
// A function-local static, so the pointer is nullptr before any call.
TTableTriggerHandler*& InstalledHandler() {
  static TTableTriggerHandler* handler = nullptr;
  return handler;
}
}  // namespace

TTableTriggerHandler* TableTriggerHandler() { return InstalledHandler(); }

void SetTableTriggerHandler(TTableTriggerHandler* AHandler) { InstalledHandler() = AHandler; }

void CallTableTrigger(int ATriggerEventID, int AProcessKind, TTriggerEventParams& AParams) {
  if (TTableTriggerHandler* handler = InstalledHandler()) handler->CallTrigger(ATriggerEventID, AProcessKind, AParams);
}

}  // namespace nuvra
