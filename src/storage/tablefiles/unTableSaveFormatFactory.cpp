/*
 * Maps a stored format version number to a new save format object for ATable. An unknown version
 * gives nullptr, so every caller must check the result.
 */
#include "unTableSaveFormat.h"

namespace nuvra {

std::unique_ptr<TNuvraTableSaveFormat> CreateTableSaveFormat(std::int64_t AVersion, TNuvraTable& ATable) {
  switch (AVersion) {
    case cByColumnsV3FormatVersion: return CreateByColumnsV3TableSaveFormat(ATable);
    case cByRowsFormatVersion: return CreateByRowsTableSaveFormat(ATable);
    case cByColumnsFormatVersion: return CreateByColumnsTableSaveFormat(ATable);
    case cByColumnsV2FormatVersion: return CreateByColumnsV2TableSaveFormat(ATable);
    default: return nullptr;
  }
}

}  // namespace nuvra
