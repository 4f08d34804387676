#pragma once
// AscendingOnce: the record indices an index gathered, put in record order, each once.

#include <vector>

namespace nuvra {

// ARecords, records of a table of ARecordCount (an index may find a record more than once), ascending and
// each once: sorted when they are few, else gathered through a bit per record of the table.
std::vector<int> AscendingOnce(std::vector<int> ARecords, int ARecordCount);

}  // namespace nuvra
