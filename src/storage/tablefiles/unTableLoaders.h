#pragma once
// TTableLoaders: the loaders of a database's tables, one per table, made at its first use.

#include <memory>
#include <unordered_map>

#include "unNuvraTableLoading.h"

namespace nuvra {

// The loaders of tables. Ownership: owns the loaders; each is freed by Forget, once its table's fields are
// gone, or with the registry.
class TTableLoaders {
 public:
  // The loader of ATable, made now when it has none.
  TNuvraTableLoader& Of(TNuvraTable& ATable);
  // Frees the loader of ATable, if it has one.
  void Forget(const TNuvraTable& ATable);

 private:
  std::unordered_map<const TNuvraTable*, std::unique_ptr<TNuvraTableLoader>> FLoaders;
};

}  // namespace nuvra
