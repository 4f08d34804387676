#pragma once
// Writing the data files of a table in the current format ("By columns v3"): one file for a period, or a
// base file and dated files split at given days. The worker only reads table files; tools and tests write
// them through these.

#include <string>
#include <vector>

#include "cuDatePeriod.h"
#include "cuDateTime.h"

namespace nuvra {

class TNuvraTable;

// The bytes of a "By columns v3" file (version number included) of ATable's records of APeriod (both
// bounds 0: every record). The table must be referenced.
std::string SaveTableFileBytes(TNuvraTable& ATable, const TDatePeriod& APeriod);

// Writes the table's data files into its data folder: the base file, and one file from each day of
// AFileStarts on, each holding the records of its period (TNuvraDataFile::Period). An existing file of the
// same name is not replaced: that fails with "Data file exists: <name>".
void SaveTableDataFiles(TNuvraTable& ATable, std::vector<TDateTime> AFileStarts);

}  // namespace nuvra
