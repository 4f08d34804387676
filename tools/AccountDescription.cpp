/*
 * Turns a parsed JSON account description into a TAccountDescription, checking its structure as it
 * goes. Every fault raises an Exception through RaiseAt, and the message begins with the place of
 * the faulty value, such as "tables[1].records[0].ID". ParseAccountDescription checks the
 * top-level keys and reads "encrypt" before "dataBaseID", because the identifier is refused unless
 * encryption is on. It then gathers tables in a fixed order: "gen", "generalValues", then each
 * entry of "tables", parsed by ParseTable with ParseRecords and ParseFileStarts. A final pass
 * rejects a table name described twice, and ReadJsonFile supplies the JSON from a file.
 */
#include "AccountDescription.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "AccountFieldValues.h"
#include "cuException.h"

namespace nuvra {

namespace {

using json = nlohmann::json;

// Returns the member AKey of an object. When it is absent, the error is placed at APlace, the
// object that should hold it, and the message quotes the key.
const json& Member(const json& AObject, const std::string& APlace, const char* AKey) {
  if (!AObject.contains(AKey)) RaiseAt(APlace, std::string("\"") + AKey + "\" is missing");
  return AObject.at(AKey);
}

// Keeps each record's JSON object as it is and gives it its own place "APlace[i]". Field values
// are not checked here; only that each record is an object and that an "ID", when present, is a
// non-empty string.
std::vector<TRecordDescription> ParseRecords(const json& ARecords, const std::string& APlace) {
  if (!ARecords.is_array()) RaiseAt(APlace, "not an array of records");
  std::vector<TRecordDescription> records;
  for (std::size_t i = 0; i < ARecords.size(); ++i) {
    const std::string place = APlace + "[" + std::to_string(i) + "]";
    if (!ARecords[i].is_object()) RaiseAt(place, "not an object of field values");
    // An ID of 5 or "" fails here; a record without an ID is accepted.
    if (ARecords[i].contains("ID") && (!ARecords[i]["ID"].is_string() || ARecords[i]["ID"].get<std::string>().empty()))
      RaiseAt(place + ".ID", "not a non-empty text " + ARecords[i]["ID"].dump());
    records.push_back({place, ARecords[i]});
  }
  return records;
}

// The dates keep the given order; they are neither sorted nor checked for duplicates here.
std::vector<TDateTime> ParseFileStarts(const json& AStarts, const std::string& APlace) {
  if (!AStarts.is_array()) RaiseAt(APlace, "not an array of dates");
  std::vector<TDateTime> starts;
  for (std::size_t i = 0; i < AStarts.size(); ++i) {
    try {
      starts.push_back(ParseJsonDate(AStarts[i]));
    } catch (const Exception& E) {
      RaiseAt(APlace + "[" + std::to_string(i) + "]", E.what());
    }
    // Reached only after a successful push, since RaiseAt never returns, so back() is the date
    // just parsed.
    CheckFileStart(starts.back(), APlace + "[" + std::to_string(i) + "]");
  }
  return starts;
}

// Only "name" is required; the other members stay empty or nullopt when absent.
TTableDescription ParseTable(const json& ATable, const std::string& APlace) {
  CheckObjectKeys(ATable, APlace, {"name", "records", "maxRecordsPerFile", "fileStarts"});
  TTableDescription table;
  table.Place = APlace;
  const json& name = Member(ATable, APlace, "name");
  if (!name.is_string()) RaiseAt(APlace + ".name", "not a text " + name.dump());
  table.Name = name.get<std::string>();
  if (ATable.contains("records")) table.Records = ParseRecords(ATable["records"], APlace + ".records");
  if (ATable.contains("maxRecordsPerFile")) {
    const json& max = ATable["maxRecordsPerFile"];
    // The bounds are checked on the 64-bit value before narrowing to int, so 0, -3 or 5000000000
    // are rejected instead of wrapping, while 1000000000 fits.
    if (!max.is_number_integer() || max.get<std::int64_t>() < 1 || max.get<std::int64_t>() > 1000000000)
      RaiseAt(APlace + ".maxRecordsPerFile", "not a positive whole number " + max.dump());
    table.MaxRecordsPerFile = max.get<int>();
  }
  if (ATable.contains("fileStarts")) {
    // "maxRecordsPerFile" is read first so that its presence is known here; the two ways of
    // splitting data files exclude each other.
    if (table.MaxRecordsPerFile) RaiseAt(APlace, "give either \"maxRecordsPerFile\" or \"fileStarts\", not both");
    table.FileStarts = ParseFileStarts(ATable["fileStarts"], APlace + ".fileStarts");
  }
  return table;
}

// The "gen" object as the one record of the table "Gen".
TTableDescription GenTable(const json& AGen) {
  // The object is kept whole as the one record, at place "gen"; its fields are not checked here.
  if (!AGen.is_object()) RaiseAt("gen", "not an object of field values");
  // Members in declaration order: Place, Name, Records, MaxRecordsPerFile, FileStarts.
  return {"gen", "Gen", {{"gen", AGen}}, std::nullopt, std::nullopt};
}

// The "generalValues" object (key -> text) as records of the table "GeneralValues".
TTableDescription GeneralValuesTable(const json& AValues) {
  if (!AValues.is_object()) RaiseAt("generalValues", "not an object of keys and texts");
  TTableDescription table{"generalValues", "GeneralValues", {}, std::nullopt, std::nullopt};
  // Each pair becomes a record whose ID is the key, e.g. {"Currency": "EUR"} gives {"ID":
  // "Currency", "Value": "EUR"} at place "generalValues.Currency".
  for (const auto& [key, value] : AValues.items()) {
    const std::string place = "generalValues." + key;
    if (key.empty()) RaiseAt("generalValues", "an empty key");
    if (!value.is_string()) RaiseAt(place, "not a text " + value.dump());
    table.Records.push_back({place, json{{"ID", key}, {"Value", value}}});
  }
  return table;
}

// Because "Gen" and "GeneralValues" come first in the list, a "tables" entry with one of those
// names is the one reported, at its own place.
void CheckTablesDescribedOnce(const std::vector<TTableDescription>& ATables) {
  std::set<std::string> names;
  for (const TTableDescription& table : ATables)
    if (!names.insert(table.Name).second) RaiseAt(table.Place, "the table \"" + table.Name + "\" is described twice");
}

}  // namespace

void RaiseAt(const std::string& APlace, const std::string& AMessage) { throw Exception(APlace + ": " + AMessage); }

void CheckFileStart(TDateTime AStart, const std::string& APlace) {
  if (AStart < cFirstFileStart)
    RaiseAt(APlace, "a data file cannot start on " + FormatJsonDate(AStart) + " (data files start on " +
                        FormatJsonDate(cFirstFileStart) + " or later)");
}

// Unknown keys are reported with their full path, e.g. "tables[0].colour: unknown key", or the key
// alone at the top level. Missing keys are not checked here.
void CheckObjectKeys(const json& AObject, const std::string& APlace, const std::vector<std::string>& AKeys) {
  if (!AObject.is_object()) RaiseAt(APlace, "not an object");
  for (const auto& [key, value] : AObject.items())
    if (std::find(AKeys.begin(), AKeys.end(), key) == AKeys.end())
      RaiseAt(APlace.empty() ? key : APlace + "." + key, "unknown key");
}

TAccountDescription ParseAccountDescription(const json& ADescription) {
  // Checked here with its own message, because CheckObjectKeys would report the empty top-level
  // place as ": not an object".
  if (!ADescription.is_object()) throw Exception("the description is not a JSON object");
  CheckObjectKeys(ADescription, {}, {"dataBaseID", "encrypt", "gen", "generalValues", "tables"});
  TAccountDescription account;
  if (ADescription.contains("encrypt")) {
    const json& encrypt = ADescription["encrypt"];
    if (!encrypt.is_boolean()) RaiseAt("encrypt", "not true or false " + encrypt.dump());
    account.Encrypt = encrypt.get<bool>();
  }
  if (ADescription.contains("dataBaseID")) {
    const json& id = ADescription["dataBaseID"];
    if (!id.is_string() || id.get<std::string>().empty()) RaiseAt("dataBaseID", "not a non-empty text " + id.dump());
    // The identifier is the key of encrypted table files; plain files are written without one.
    if (!account.Encrypt) RaiseAt("dataBaseID", "plain table files carry no database identifier (it is their key)");
    account.DataBaseID = id.get<std::string>();
  }
  // Gen and GeneralValues are added before the "tables" entries, which fixes the table order.
  if (ADescription.contains("gen")) account.Tables.push_back(GenTable(ADescription["gen"]));
  if (ADescription.contains("generalValues"))
    account.Tables.push_back(GeneralValuesTable(ADescription["generalValues"]));
  if (ADescription.contains("tables")) {
    const json& tables = ADescription["tables"];
    if (!tables.is_array()) RaiseAt("tables", "not an array of tables");
    for (std::size_t i = 0; i < tables.size(); ++i)
      account.Tables.push_back(ParseTable(tables[i], "tables[" + std::to_string(i) + "]"));
  }
  CheckTablesDescribedOnce(account.Tables);
  return account;
}

json ReadJsonFile(const std::string& AFileName) {
  // Binary mode hands the bytes to the parser unchanged. Parse errors are raised again with the
  // file name; other exceptions pass through.
  std::ifstream in(AFileName, std::ios::binary);
  if (!in) throw Exception(AFileName + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return json::parse(text.str());
  } catch (const json::parse_error& E) {
    throw Exception(AFileName + ": not valid JSON: " + E.what());
  }
}

}  // namespace nuvra
