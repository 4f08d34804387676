#pragma once
// Generates large synthetic accounts for the benchmarks with the project's own writers: the settings tables
// through the database, every other registered table as table files, the large ones split into dated files,
// and single edits saved as transaction files. The same size and seed always give the same records.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra::bench {

// The API key written into the "Gen" record of every generated account.
inline constexpr std::string_view cBenchApiKey = "bench-api-key";

// The tables that hold most records of a generated account; each is a wide table of the generator's own
// class (see InstallWideTableClass).
const std::vector<std::string>& LargeTableNames();

// Gives the large tables the generator's wide class (TWideTable) in the process-wide table registry, so
// that besides the standard fields of their options they carry a realistic mix of fields. Call it before
// the first database is created in the process; a process that reads the files without it skips these
// fields. Calling it again changes nothing.
void InstallWideTableClass();

// What a generated account looks like on disk.
struct TGeneratedAccount {
  std::int64_t RecordCount = 0;  // records outside the settings tables
  int TableCount = 0;            // tables with at least one record
  int FileCount = 0;             // table files written
  std::int64_t ByteCount = 0;    // bytes of those files
};

// Writes an account into AFolder, which must not exist or be empty: "Gen" (with cBenchApiKey) and
// "GeneralValues" as in any account whatever the size ("WebBooking" empty); ARecordCount records in the
// other tables, of which the large tables share nine tenths, every other table at least one record.
// Installs the wide class first.
TGeneratedAccount GenerateAccount(const std::string& AFolder, std::int64_t ARecordCount, std::uint32_t ASeed = 1);

// The identifier of record ARecordIndex of the generated table with the char name ACharName.
std::string GeneratedRecordID(std::string_view ACharName, std::int64_t ARecordIndex);

// Saves one transaction file into the account's data folder ADataFolder, as another program sharing the
// folder would: an edit of the "Name" of record ARecordIndex of the large table ATableName. AVersion makes
// every edit a real change. Returns the file's name without folder.
std::string SaveNameEditTransaction(const std::string& ADataFolder, std::string_view ADataBaseID,
                                    std::string_view ATableName, std::int64_t ARecordIndex, int AVersion);

}  // namespace nuvra::bench
