#pragma once
// The transaction files an account folder holds, counted for tests that check what a command saved.

#include <cstddef>
#include <filesystem>

namespace nuvra::test {

// The files with the ".ts" extension directly in AFolder.
inline std::size_t TransactionFileCount(const std::filesystem::path& AFolder) {
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(AFolder))
    count += entry.path().extension() == ".ts" ? 1 : 0;
  return count;
}

}  // namespace nuvra::test
