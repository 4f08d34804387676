#pragma once
// Steps the table-file readers share: the stored fields a file names, the checks of a file's header, the
// header knot of the two oldest formats, and the per-record loading of those formats.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cuCodecStream.h"
#include "cuID.h"
#include "unStoredFields.h"
#include "unTableFileHeader.h"

namespace nuvra {

class TNuvraField;
class TNuvraTable;

// For each name, the stored field of ATable of that name (FindStoredField), or null when the table has none.
std::vector<TNuvraField*> FindStoredFields(const TNuvraTable& ATable, const std::vector<std::string>& ANames);

// The checks every reader makes once the header is read: the database identifier (CheckFileDataBaseID
// against the table's database, which adopts the file's identifier when it has none) and the record count
// (CheckRecordCount, and "Too many records" when the table's records and the file's together would pass the
// largest record index); gives the version of the writing application.
TAppVersion CheckFileHeader(TNuvraTable& ATable, const THeader& AHeader);

// Fails with "Invalid file structure" when the ARecordCount records a file appends at once cannot be backed by
// the AStream bytes left: zlib inflates a byte into at most 1032, and every record takes at least one byte of
// the identifier column.
void CheckRecordsBackedByData(const TCodecReader& AStream, std::int64_t ARecordCount);

// The header knot text of "By columns" and "By rows" files, with the parameters "DataBaseID",
// "AppVersion" and "Fields"; text that is not a knot fails with "Invalid file structure". The record count
// is not part of the knot and stays 0.
THeader HeaderFromKnotText(std::string_view AText);

// The next field block of the two column formats before "By columns v3": an 8-byte signed length and that many
// bytes (a view into AStream's buffer). A negative length, a length beyond the data and, unless
// AAllowEmpty, the length 0 fail with "Invalid file structure".
std::string_view ReadFixedLengthBlock(TCodecReader& AStream, bool AAllowEmpty);

// The bytes of AStream from its position to its end (a view into its buffer).
std::string_view RemainingBytes(const TCodecReader& AStream);

// Loads one record of the two oldest formats: opens it (AppendWithID of AID, or Edit of the one record of
// a single-record table), lets AFill set its values and posts it. A record that fails is cancelled and the
// error propagates. Gives the index of the record.
int LoadRecord(TNuvraTable& ATable, const TID& AID, const std::function<void()>& AFill);

}  // namespace nuvra
