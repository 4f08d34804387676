#pragma once
// Writes an account folder from its description with the worker's own table-file writer: the records of
// each described table go into its data files (a base file and dated files), nothing else is written.

#include <string>

#include "AccountDescription.h"

namespace nuvra {

class TNuvraTableDescriptors;

// Writes the account into AFolder, which must not exist or be empty, and whose parent folder must exist.
// Everything is written into a temporary sibling folder that is renamed into place at the end, so a failure
// leaves nothing behind. The tables are those of ARegistry (the process-wide registry when nullptr).
// Errors raise Exception naming their place in the description or the folder.
void WriteAccount(const TAccountDescription& ADescription, const std::string& AFolder,
                  TNuvraTableDescriptors* ARegistry = nullptr);

}  // namespace nuvra
