#pragma once
// The listing of an account folder: its data files with format, period, record count and content
// identifier, and its transaction files with their sizes; damaged files are marked with the reading error.

#include <ostream>
#include <string>

namespace nuvra {

// Writes the listing of the account folder AFolder to AOut, one line per file. Every file is read as the
// worker reads it (a transaction file also against the database identifier the data files name); one that
// cannot be read is listed with the reason, and the reason is also written to AErrors naming the file.
// Returns the number of such files. A missing folder raises Exception naming it.
int ListAccount(const std::string& AFolder, std::ostream& AOut, std::ostream& AErrors);

}  // namespace nuvra
