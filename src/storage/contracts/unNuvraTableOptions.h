#pragma once
// The options of a data table (TNuvraTableOptions) and the kinds of change a table notifies.

#include <cstdint>

#include "unEnumSet.h"

namespace nuvra {

enum class TNuvraTableOption : std::uint8_t {
  ntoAllowTune,
  ntoUseMarksTable,
  ntoUsePrevMarks,
  ntoArchiving,
  ntoRecordsOwning,
  ntoAllowImport,
  ntoAttachedFiles,
  ntoNoDataBaseDependent,
  ntoNoCancel,
  ntoAutoAppendByEditingTransactions,
  ntoUseInFacadeSearch,
  ntoShowFacadeSearchFilterButton,
  ntoSingleRecordTable,
  ntoSmallDictionary,
  ntoForceTreeDotLines,
  ntoForceAllowUniteSelectedRecords,
  ntoEditByUniForm,
  ntoDoNotEncrypt,
  ntoLoadFirst,
};
using TNuvraTableOptions = TEnumSet<TNuvraTableOption, 19>;

// What changed in a table; member i is bit 2^i of the notification (ntcLayout 1 ... ntcState 64).
enum class TNuvraTableChange : std::uint8_t {
  ntcLayout,
  ntcFieldAttribs,
  ntcRecordCount,
  ntcCurrentIndex,
  ntcCurrentRecordData,
  ntcData,
  ntcState,
};
using TNuvraTableChanges = TEnumSet<TNuvraTableChange, 7>;

enum class TNuvraTableLocateOption : std::uint8_t {
  ntloRaiseException,
  ntloNoChangeCurrentRecordIndex,
  ntloFromCurrent
};
using TNuvraTableLocateOptions = TEnumSet<TNuvraTableLocateOption, 3>;

}  // namespace nuvra
