#pragma once
// The floor of loading stored data: reading the files from disk and opening (decrypting) and inflating each
// of their blocks, or decoding a transaction file, while keeping nothing. What any loader of the same bytes
// must spend at least; the benchmarks show their figures beside it.

#include <cstdint>
#include <string>
#include <vector>

namespace nuvra {
class TNuvraTable;
}

namespace nuvra::bench {

// The paths of ATable's data files in its data folder, oldest period first.
std::vector<std::string> DataFilePaths(TNuvraTable& ATable);

// Reads the "By columns v3" table file AFileName and opens and inflates its header and field blocks.
// Returns the bytes of plaintext the blocks held, so that the work cannot be left out.
std::int64_t ReadAndInflateTableFile(const std::string& AFileName);

// The same for every file of AFileNames; the total plaintext bytes.
std::int64_t ReadAndInflateTableFiles(const std::vector<std::string>& AFileNames);

// Reads and decodes the transaction file AFileName into a document; the number of its actions.
int ReadAndDecodeTransactionFile(const std::string& AFileName);

}  // namespace nuvra::bench
