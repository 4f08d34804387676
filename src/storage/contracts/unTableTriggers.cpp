#include "unTableTriggers.h"

namespace nuvra {

namespace {
TTableTriggerHandler*& InstalledHandler() {
  static TTableTriggerHandler* handler = nullptr;
  return handler;
}
}  // namespace

TTableTriggerHandler* TableTriggerHandler() { return InstalledHandler(); }

void SetTableTriggerHandler(TTableTriggerHandler* AHandler) { InstalledHandler() = AHandler; }

}  // namespace nuvra
