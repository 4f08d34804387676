/*
 * Puts gathered record indices in ascending order with duplicates removed, choosing a sort for
 * sparse input and a bitmap over the whole table otherwise.
 */
#include "unAscendingRecords.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace nuvra {

std::vector<int> AscendingOnce(std::vector<int> ARecords, int ARecordCount) {
  // Example: with 100000 records, fewer than 97 indices are sorted; with fewer than 1024 records
  // the limit is 0, so the bitmap path always runs there.
  if (ARecords.size() < static_cast<std::size_t>(ARecordCount) / 1024) {
    std::ranges::sort(ARecords);
    ARecords.erase(std::unique(ARecords.begin(), ARecords.end()), ARecords.end());
    return ARecords;
  }
  std::vector<std::uint64_t> found((static_cast<std::size_t>(ARecordCount) + 63) / 64);
  for (const int record : ARecords) found[record / 64] |= std::uint64_t{1} << (record % 64);
  ARecords.clear();
  // Each step clears the lowest set bit; with word 1 holding bits 0 and 2, this yields 64 and 66.
  // A record found twice sets one bit, so it comes out once.
  for (std::size_t word = 0; word < found.size(); ++word)
    for (std::uint64_t bits = found[word]; bits != 0; bits &= bits - 1)
      ARecords.push_back(static_cast<int>(word * 64) + std::countr_zero(bits));
  return ARecords;
}

}  // namespace nuvra
