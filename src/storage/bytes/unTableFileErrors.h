#pragma once
// The error texts of reading table files, raised as Exception with the system's own wording.

#include <cstdint>

#include "cuLocalization.h"

namespace nuvra {

constexpr TLocalizedText cInvalidFileHeaderText{"Invalid file header", "Неверный заголовок файла"};
constexpr TLocalizedText cFileOfAnotherDataBaseText{"File belongs to another database",
                                                    "Файл принадлежит другой базе данных"};
constexpr const char* cInvalidFileFormatText = "Invalid file format";
constexpr const char* cInvalidFileStructureText = "Invalid file structure";
constexpr const char* cTooManyRecordsText = "Too many records";
constexpr const char* cInvalidDataBlockSizeText = "Invalid data block size";

// A version number at the start of a file that names no known format (localized).
[[noreturn]] void RaiseInvalidFileHeader();
// A content identifier asked of a file in another format.
[[noreturn]] void RaiseInvalidFileFormat();
// A length or count outside the data, a block length out of range, data left over where a format ends.
[[noreturn]] void RaiseInvalidFileStructure();
[[noreturn]] void RaiseTooManyRecords();
// A column block whose entry count does not match the records it is read into.
[[noreturn]] void RaiseInvalidDataBlockSize();
// A file whose header names another database (localized).
[[noreturn]] void RaiseFileOfAnotherDataBase();

// Checks the record count of a file header: below 0 is "Invalid file structure", 2^31 or more
// "Too many records".
void CheckRecordCount(std::int64_t ARecordCount);

}  // namespace nuvra
