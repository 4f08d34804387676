#pragma once
// The JSON description of an account that NuvraAccountTool writes: the database identifier, whether the
// table files are encrypted, the "Gen" record, the general values and the records of registered tables,
// each with the place it was described at, so that every error names that place.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "cuDateTime.h"

namespace nuvra {

// One record: its place in the description ("tables[2].records[5]") and its fields (field name -> value,
// "ID" included when given).
struct TRecordDescription {
  std::string Place;
  nlohmann::json Fields;
};

// The records of one table and how its data files are split: at the given first days, or by at most
// MaxRecordsPerFile records per file (the table's own limit when neither is given).
struct TTableDescription {
  std::string Place;
  std::string Name;
  std::vector<TRecordDescription> Records;
  std::optional<int> MaxRecordsPerFile;
  std::optional<std::vector<TDateTime>> FileStarts;
};

// A whole account. The "gen" record and the general values become the tables "Gen" and "GeneralValues".
struct TAccountDescription {
  // Empty: a new identifier is made for an encrypted account; a plain one has none.
  std::string DataBaseID;
  bool Encrypt = true;
  std::vector<TTableDescription> Tables;
};

// Reads the description; a structural fault raises Exception naming its place
// ("tables[1].fileStarts[0]: not a date (yyyy-mm-dd) \"2024-13-01\"").
TAccountDescription ParseAccountDescription(const nlohmann::json& ADescription);

// The JSON text of the file AFileName; a missing file or invalid JSON raises Exception naming the file.
nlohmann::json ReadJsonFile(const std::string& AFileName);

// Raises Exception "<APlace>: <AMessage>".
[[noreturn]] void RaiseAt(const std::string& APlace, const std::string& AMessage);

// The first day a dated data file may start, 1900-01-01: a file's period ends the day before the next file
// starts, and a period bound of 0 stands for an open end, so an earlier start would leave two files open and
// their records would load twice.
inline constexpr TDateTime cFirstFileStart = 2;
// Raises Exception naming APlace when a dated data file would start on AStart, before cFirstFileStart.
void CheckFileStart(TDateTime AStart, const std::string& APlace);

// Checks that AObject (found at APlace; empty for the top level) is an object whose keys are all among AKeys.
void CheckObjectKeys(const nlohmann::json& AObject, const std::string& APlace, const std::vector<std::string>& AKeys);

}  // namespace nuvra
