#include "cuItfObject.h"

#include <optional>

namespace nuvra {

void TItfObject::RegisterListener(const TItfNotifyEvent& AListener) { FListeners.push_back(AListener); }

void TItfObject::UnregisterListener(const TItfNotifyEvent& AListener) {
  const std::intptr_t index = LastIndexOfListener(AListener);
  if (index >= 0) FListeners.erase(FListeners.begin() + index);
}

std::intptr_t TItfObject::LastIndexOfListener(const TItfNotifyEvent& AListener) const {
  for (auto i = static_cast<std::intptr_t>(FListeners.size()) - 1; i >= 0; --i)
    if (FListeners[static_cast<std::size_t>(i)] == AListener) return i;
  return -1;
}

// The walk goes from the last listener to the first. A listener may change the list while it is called;
// the walk then finds its place again by the listener just called, or else by the last listener that was
// confirmed still in place, so that the listeners below are each called once.
void TItfObject::Notify(std::intptr_t ANotify, std::intptr_t AParam1, std::intptr_t AParam2) {
  std::optional<TItfNotifyEvent> lastConfirmed;
  auto index = static_cast<std::intptr_t>(FListeners.size()) - 1;
  while (index >= 0) {
    // A copy: the list may grow or shrink during the call.
    const TItfNotifyEvent called = FListeners[static_cast<std::size_t>(index)];
    called(this, ANotify, AParam1, AParam2);
    if (index == 0) break;
    if (index < static_cast<std::intptr_t>(FListeners.size()) &&
        FListeners[static_cast<std::size_t>(index)] == called) {
      lastConfirmed = called;
      --index;
      continue;
    }
    const std::intptr_t found = LastIndexOfListener(called);
    if (found >= 0) {
      index = found - 1;
    } else if (lastConfirmed) {
      const std::intptr_t confirmedAt = LastIndexOfListener(*lastConfirmed);
      if (confirmedAt < 0) break;
      index = confirmedAt - 1;
    } else {
      index = static_cast<std::intptr_t>(FListeners.size()) - 1;
    }
  }
}

}  // namespace nuvra
