#pragma once
// THookInstallation: a process-wide hook (a provider, a sender, a source) installed for the lifetime of the
// object that owns the installation, so that no hook outlives what it refers to.

#include <utility>

namespace nuvra {

// Installs AHook through ASet at construction and installs an empty hook (THook{}) again at destruction.
// Ownership: the hook's setter holds the hook; the installation only decides how long.
template <class THook>
class THookInstallation {
 public:
  using TSetter = void (*)(THook);
  THookInstallation(TSetter ASet, THook AHook) : FSet(ASet) { FSet(std::move(AHook)); }
  ~THookInstallation() { FSet(THook{}); }
  THookInstallation(const THookInstallation&) = delete;
  THookInstallation& operator=(const THookInstallation&) = delete;

 private:
  TSetter FSet;
};

}  // namespace nuvra
