/*
 * Keeps one loader per table, keyed by the table's address and created at the first request.
 */
#include "unTableLoaders.h"

namespace nuvra {

TNuvraTableLoader& TTableLoaders::Of(TNuvraTable& ATable) {
  std::unique_ptr<TNuvraTableLoader>& loader = FLoaders[&ATable];
  if (!loader) loader = std::make_unique<TNuvraTableLoader>(ATable);
  return *loader;
}

void TTableLoaders::Forget(const TNuvraTable& ATable) { FLoaders.erase(&ATable); }

}  // namespace nuvra
