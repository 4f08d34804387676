/*
 * Holds the checks and helpers the table-file readers call while reading a file. They check the
 * header, bound record counts and length-prefixed blocks against the bytes left in a TCodecReader,
 * and run the open-fill-post cycle of one record.
 */
#include "unTableFileLoadSteps.h"

#include <limits>

#include "cuKnot.h"
#include "cuScopeGuard.h"
#include "unNuvraField.h"
#include "unNuvraTable.h"
#include "unStoredFields.h"
#include "unTableFileErrors.h"
#include "unTableLoadingDataBase.h"

namespace nuvra {

std::vector<TNuvraField*> FindStoredFields(const TNuvraTable& ATable, const std::vector<std::string>& ANames) {
  std::vector<TNuvraField*> fields;
  fields.reserve(ANames.size());
  // Unknown or unstored names stay as null entries, so positions match the file's list of names.
  for (const std::string& name : ANames) fields.push_back(FindStoredField(ATable, name));
  return fields;
}

TAppVersion CheckFileHeader(TNuvraTable& ATable, const THeader& AHeader) {
  if (TTableDataBaseLink* dataBase = ATable.DataBase()) {
    const TID current = dataBase->DataBaseID();
    // When CheckFileDataBaseID keeps an identifier other than the current one, a loading database
    // adopts it.
    const std::string kept = CheckFileDataBaseID(AHeader.DataBaseID, current);
    if (kept != current)
      if (auto* loading = dynamic_cast<TTableLoadingDataBase*>(dataBase)) loading->AdoptDataBaseID(kept);
  }
  CheckRecordCount(AHeader.RecordCount);
  // The records of earlier files and of this one must still be counted by a record index.
  if (AHeader.RecordCount > std::numeric_limits<int>::max() - ATable.RecordCount()) RaiseTooManyRecords();
  return ParseAppVersion(AHeader.AppVersion);
}

void CheckRecordsBackedByData(const TCodecReader& AStream, std::int64_t ARecordCount) {
  constexpr std::int64_t cMaxInflateRatio = 1032;
  // e.g. 10 bytes left allow at most 10,320 records.
  if (ARecordCount > static_cast<std::int64_t>(AStream.Remaining()) * cMaxInflateRatio) RaiseInvalidFileStructure();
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

std::string_view ReadFixedLengthBlock(TCodecReader& AStream, bool AAllowEmpty) {
  const auto length = static_cast<std::int64_t>(AStream.ReadUInt64LE());
  // The unsigned length is cast to signed, so a value above the int64 range shows as negative and
  // fails.
  if (length < 0 || (length == 0 && !AAllowEmpty) || static_cast<std::uint64_t>(length) > AStream.Remaining())
    RaiseInvalidFileStructure();
  const auto size = static_cast<std::size_t>(length);
  return std::string_view(reinterpret_cast<const char*>(AStream.ReadBytes(size)), size);
}

std::string_view RemainingBytes(const TCodecReader& AStream) {
  return std::string_view(reinterpret_cast<const char*>(AStream.Position()), AStream.Remaining());
}

int LoadRecord(TNuvraTable& ATable, const TID& AID, const std::function<void()>& AFill) {
  if (ATable.HasOption(TNuvraTableOption::ntoSingleRecordTable)) {
    ATable.Edit();
  } else {
    ATable.AppendWithID(AID);
  }
  const int record = ATable.CurrentRecordIndex();
  // Cancels only when AFill or Post throws; the record index was taken before, while the record
  // was current.
  const TScopeFailure cancel([&] { ATable.Cancel(); });
  AFill();
  ATable.Post();
  return record;
}

}  // namespace nuvra
