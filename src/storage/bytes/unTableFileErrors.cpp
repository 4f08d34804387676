/*
 * Turns the reading errors of table files into exceptions: the header and database errors go
 * through RaiseLocalizedText, and the others are thrown as Exception with a fixed English text.
 */
#include "unTableFileErrors.h"

#include "cuException.h"

namespace nuvra {

void RaiseInvalidFileHeader() { RaiseLocalizedText(cInvalidFileHeaderText); }

void RaiseInvalidFileFormat() { throw Exception(cInvalidFileFormatText); }

void RaiseInvalidFileStructure() { throw Exception(cInvalidFileStructureText); }

void RaiseTooManyRecords() { throw Exception(cTooManyRecordsText); }

void RaiseInvalidDataBlockSize() { throw Exception(cInvalidDataBlockSizeText); }

void RaiseFileOfAnotherDataBase() { RaiseLocalizedText(cFileOfAnotherDataBaseText); }

void CheckRecordCount(std::int64_t ARecordCount) {
  if (ARecordCount < 0) RaiseInvalidFileStructure();
  // 2^31 is the first count beyond a 32-bit signed int, the type of the columns' record counts. A
  // negative count is rejected first, so it is never reported as too many.
  if (ARecordCount >= (std::int64_t(1) << 31)) RaiseTooManyRecords();
}

}  // namespace nuvra
