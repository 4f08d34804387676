/*
 * Keeps a column's attachment to a table and its record count in step. Attaching resizes the
 * column to the table's record count before the table lists it. Detaching clears the back-pointer
 * before the table removes it. The base record operations only track the count.
 */
#include "cuColumn.h"

#include "cuTable.h"

namespace nuvra {

TColumn::~TColumn() { SetTable(nullptr); }

void TColumn::SetTable(TTable* ATable) {
  if (ATable == FTable) return;
  if (FTable != nullptr) {
    TTable* old = FTable;
    // Cleared before RemoveColumn, so if the table calls back into SetTable(nullptr), that call
    // sees no table and returns at once.
    FTable = nullptr;
    old->RemoveColumn(this);
  }
  if (ATable != nullptr) {
    // Resized while still detached, so the table only ever lists columns that match its record
    // count.
    MatchRecordCount(ATable->RecordCount());
    FTable = ATable;
    ATable->AppendColumn(this);
  }
}

void TColumn::MatchRecordCount(int ARecordCount) {
  if (FCount < ARecordCount) {
    AddValues(ARecordCount - FCount);
  } else if (FCount > ARecordCount) {
    // Shrinking to zero goes through ClearValues, so lazy columns free their storage instead of
    // erasing every cell.
    if (ARecordCount == 0)
      ClearValues();
    else
      DeleteValues(ARecordCount, FCount - ARecordCount);
  }
}

int TColumn::ColumnIndex() const { return FTable == nullptr ? -1 : FTable->IndexOfColumn(this); }

void TColumn::SetColumnIndex(int AIndex) {
  if (FTable != nullptr) FTable->MoveColumn(this, AIndex);
}

void TColumn::AddValues(int ACount) { FCount += ACount; }

void TColumn::ClearValues() { FCount = 0; }

void TColumn::DeleteValues(int AIndex, int ACount) { FCount -= ACount; }

void TColumn::InsertValues(int AIndex, int ACount) { FCount += ACount; }

}  // namespace nuvra
