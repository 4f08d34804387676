/*
 * Shared steps for loading a table file: choosing which named fields are stored, checking a file
 * header against the table, parsing a text header, and adding or editing one record per loaded row
 * with a fill callback.
 */
#include "unTableFileLoadSteps.h"

#include "cuKnot.h"
#include "unNuvraField.h"
#include "unNuvraTable.h"
#include "unTableFileErrors.h"

namespace nuvra {

bool IsStoredField(const TNuvraField& AField) {
  return AField.IsDataField() && !AField.HasOption(TNuvraFieldOption::foNoStore);
}

std::vector<TNuvraField*> FindStoredFields(const TNuvraTable& ATable, const std::vector<std::string>& ANames) {
  std::vector<TNuvraField*> fields;
  fields.reserve(ANames.size());
  for (const std::string& name : ANames) {
    TNuvraField* field = ATable.FindField(name);
    // A missing or non-stored field keeps its slot as nullptr, so index i of the result always
    // matches ANames[i].
    fields.push_back(field != nullptr && IsStoredField(*field) ? field : nullptr);
  }
  return fields;
}

TAppVersion CheckFileHeader(const TNuvraTable& ATable, const THeader& AHeader) {
  // The file's database ID is checked only when the table is linked to a database.
  if (const TTableDataBaseLink* dataBase = ATable.DataBase())
    CheckFileDataBaseID(AHeader.DataBaseID, dataBase->DataBaseID());
  CheckRecordCount(AHeader.RecordCount);
  return ParseAppVersion(AHeader.AppVersion);
}

THeader HeaderFromKnotText(std::string_view AText) {
  TKnot knot;
  knot.SetAsText(AText);
  if (knot.IsInvalidStructure()) RaiseInvalidFileStructure();
  THeader header;
  header.DataBaseID = knot.ReadStr("DataBaseID");
  header.AppVersion = knot.ReadStr("AppVersion");
  header.Fields = knot.ReadStr("Fields");
  return header;
}

std::string_view RemainingBytes(const TCodecReader& AStream) {
  // Gives a view of the unread bytes. It does not advance the stream and stays valid only as long
  // as the stream's buffer does.
  return std::string_view(reinterpret_cast<const char*>(AStream.Position()), AStream.Remaining());
}

int LoadRecord(TNuvraTable& ATable, const TID& AID, const std::function<void()>& AFill) {
  // A single-record table edits its one record instead of appending a new record with AID.
  if (ATable.HasOption(TNuvraTableOption::ntoSingleRecordTable)) {
    ATable.Edit();
  } else {
    ATable.AppendWithID(AID);
  }
  // The index is taken before filling. On any failure the edit or append is cancelled and the
  // error is rethrown, so no half-filled record is posted.
  const int record = ATable.CurrentRecordIndex();
  try {
    AFill();
    ATable.Post();
  } catch (...) {
    ATable.Cancel();
    throw;
  }
  return record;
}

}  // namespace nuvra
