/*
 * Counts open connections per address under one mutex. Enter adds one unless the address is capped
 * and full; Leave removes one and drops the entry at zero. Every Leave must therefore follow a
 * successful Enter for the same address.
 */
#include "unConnectionCount.h"

#include <algorithm>

namespace nuvra {

TConnectionCount::TConnectionCount(std::size_t AMaxPerAddress, std::vector<std::string> AUncappedAddresses)
    : FMaxPerAddress(AMaxPerAddress), FUncappedAddresses(std::move(AUncappedAddresses)) {}

bool TConnectionCount::Enter(const std::string& AAddress) {
  // The uncapped list is constant, so it is searched before taking the lock.
  const bool capped =
      std::find(FUncappedAddresses.begin(), FUncappedAddresses.end(), AAddress) == FUncappedAddresses.end();
  const std::lock_guard lock(FMutex);
  std::size_t& open = FOpen[AAddress];
  if (capped && open >= FMaxPerAddress) return false;
  ++open;
  return true;
}

void TConnectionCount::Leave(const std::string& AAddress) {
  const std::lock_guard lock(FMutex);
  const auto found = FOpen.find(AAddress);
  if (--found->second == 0) FOpen.erase(found);
}

}  // namespace nuvra
