/*
 * Carries out the table's column-list and record operations. Each record change is passed to every
 * column, then the record count is updated and RecordsChanged runs once. Operations made of
 * several steps use the Do* helpers for each step. They work on a copy of the selection flags that
 * is reordered in step with the records, so later steps still see which records are selected.
 */
#include "cuTable.h"

#include <algorithm>
#include <numeric>

#include "cuObjectColumns.h"
#include "cuStringColumns.h"
#include "cuTypedColumns.h"

namespace nuvra {

namespace {

// The selection flags of the table's records, moved along with the records by the operations that reorder
// them, so that a selection column works whether or not it belongs to the table.
std::vector<std::uint8_t> SelectionOf(const TBooleanColumn& ASelectionColumn, int ARecordCount) {
  // Records past the end of the selection column count as not selected.
  std::vector<std::uint8_t> selected(ARecordCount, 0);
  const int known = std::min(ARecordCount, ASelectionColumn.Count());
  for (int index = 0; index < known; ++index) selected[index] = ASelectionColumn.GetValues(index);
  return selected;
}

// Mirrors a move of one record: the flag at ACurIndex goes to ANewIndex and the flags between
// shift one place toward the gap, e.g. cur 1, new 3 turns a b c d into a c d b.
void MoveFlag(std::vector<std::uint8_t>& AFlags, int ACurIndex, int ANewIndex) {
  if (ACurIndex < ANewIndex) {
    std::rotate(AFlags.begin() + ACurIndex, AFlags.begin() + ACurIndex + 1, AFlags.begin() + ANewIndex + 1);
  } else {
    std::rotate(AFlags.begin() + ANewIndex, AFlags.begin() + ACurIndex, AFlags.begin() + ACurIndex + 1);
  }
}

}  // namespace

// The loop ends only because deleting a column takes it out of FColumns; the columns go last
// first.
TTable::~TTable() {
  while (!FColumns.empty()) delete FColumns.back();
}

void TTable::SetRecordCount(int ACount) {
  if (ACount > FRecordCount) {
    AddRecords(ACount - FRecordCount);
  } else if (ACount < FRecordCount) {
    // A negative ACount counts as 0, so every record is deleted.
    DeleteRecords(std::max(ACount, 0), FRecordCount - std::max(ACount, 0));
  }
}

template <class TKind, class... TArgs>
TKind* TTable::CreateColumn(TArgs&&... AArgs) {
  auto* column = new TKind(std::forward<TArgs>(AArgs)...);
  column->SetTable(this);
  return column;
}

TBooleanColumn* TTable::AddBooleanColumn() { return CreateColumn<TBooleanColumn>(); }
TIntegerColumn* TTable::AddIntegerColumn() { return CreateColumn<TIntegerColumn>(); }
TFloatColumn* TTable::AddFloatColumn() { return CreateColumn<TFloatColumn>(); }
TCurrencyColumn* TTable::AddCurrencyColumn() { return CreateColumn<TCurrencyColumn>(); }
TDateTimeColumn* TTable::AddDateTimeColumn() { return CreateColumn<TDateTimeColumn>(); }
TStringColumn* TTable::AddStringColumn() { return CreateColumn<TStringColumn>(); }
TDuplicatedStringColumn* TTable::AddDuplicatedStringColumn() { return CreateColumn<TDuplicatedStringColumn>(); }
TPackedStringColumn* TTable::AddPackedStringColumn() { return CreateColumn<TPackedStringColumn>(); }
TObjectColumn* TTable::AddObjectColumn() { return CreateColumn<TObjectColumn>(); }
TVariantColumn* TTable::AddVariantColumn() { return CreateColumn<TVariantColumn>(); }

TVirtualColumn* TTable::AddVirtualColumn(TGetValueByIndexEvent AOnGetValue, TSetValueByIndexEvent AOnSetValue) {
  return CreateColumn<TVirtualColumn>(std::move(AOnGetValue), std::move(AOnSetValue));
}

void TTable::AppendColumn(TColumn* AColumn) {
  FColumns.push_back(AColumn);
  ColumnsChanged();
}

void TTable::RemoveColumn(TColumn* AColumn) {
  const auto found = std::find(FColumns.begin(), FColumns.end(), AColumn);
  if (found == FColumns.end()) return;
  FColumns.erase(found);
  ColumnsChanged();
}

int TTable::IndexOfColumn(const TColumn* AColumn) const {
  const auto found = std::find(FColumns.begin(), FColumns.end(), AColumn);
  return found == FColumns.end() ? -1 : static_cast<int>(found - FColumns.begin());
}

void TTable::MoveColumn(TColumn* AColumn, int AIndex) {
  const int current = IndexOfColumn(AColumn);
  const int target = std::clamp(AIndex, 0, ColumnCount() - 1);
  if (current < 0 || current == target) return;
  FColumns.erase(FColumns.begin() + current);
  FColumns.insert(FColumns.begin() + target, AColumn);
  ColumnsChanged();
}

int TTable::AddRecords(int ACount) {
  const int first = FRecordCount;
  if (ACount <= 0) return first;
  for (TColumn* column : FColumns) column->AddValues(ACount);
  FRecordCount += ACount;
  RecordsChanged();
  return first;
}

void TTable::InsertRecords(int ARecordIndex, int ACount) {
  if (ACount <= 0) return;
  for (TColumn* column : FColumns) column->InsertValues(ARecordIndex, ACount);
  FRecordCount += ACount;
  RecordsChanged();
}

void TTable::DoDeleteRecords(int ARecordIndex, int ACount) {
  // Deleting every record clears each column's values instead of deleting a range. Emptying the
  // table also resets the threshold that TrimStorage checks.
  if (ACount == FRecordCount) {
    for (TColumn* column : FColumns) column->ClearValues();
  } else {
    for (TColumn* column : FColumns) column->DeleteValues(ARecordIndex, ACount);
  }
  FRecordCount -= ACount;
  if (FRecordCount == 0) FTrimmedRecordCount = 0;
}

void TTable::DeleteRecords(int ARecordIndex, int ACount) {
  if (ACount <= 0) return;
  DoDeleteRecords(ARecordIndex, ACount);
  RecordsChanged();
}

void TTable::DeleteRecords(const TBooleanColumn& ASelectionColumn) {
  const std::vector<std::uint8_t> selected = SelectionOf(ASelectionColumn, FRecordCount);
  // From the last record to the first, each run of selected records in one call.
  int index = FRecordCount - 1;
  while (index >= 0) {
    if (!selected[index]) {
      --index;
      continue;
    }
    // Walks back to the start of the run. Deleting from the end keeps the lower indices, and the
    // flags still to check, valid. E.g. selected 1, 2 and 4 give two calls: (4, 1), then (1, 2).
    int first = index;
    while (first > 0 && selected[first - 1]) --first;
    DoDeleteRecords(first, index - first + 1);
    index = first - 1;
  }
  // Runs once, even when nothing was selected.
  RecordsChanged();
}

bool TTable::TrimStorage() {
  // Trims only once the count has at least doubled: after a trim at 1000 records, nothing is
  // trimmed until there are 2000. After emptying, the threshold is 0, so any non-empty table
  // trims.
  if (FRecordCount == 0 || FRecordCount < 2 * FTrimmedRecordCount) return false;
  for (TColumn* column : FColumns) column->TrimStorage();
  FTrimmedRecordCount = FRecordCount;
  return true;
}

// The columns go first, so ClearRecords reaches no column and only resets the count.
void TTable::Clear() {
  while (!FColumns.empty()) delete FColumns.back();
  ClearRecords();
}

void TTable::DoExchangeRecords(int AIndex1, int AIndex2) {
  for (TColumn* column : FColumns) column->ExchangeValues(AIndex1, AIndex2);
}

void TTable::DoMoveRecord(int ACurIndex, int ANewIndex) {
  for (TColumn* column : FColumns) column->MoveValue(ACurIndex, ANewIndex);
}

void TTable::ExchangeRecords(int AIndex1, int AIndex2) {
  if (AIndex1 == AIndex2) return;
  DoExchangeRecords(AIndex1, AIndex2);
  RecordsChanged();
}

void TTable::MoveRecord(int ACurIndex, int ANewIndex) {
  if (ACurIndex == ANewIndex) return;
  DoMoveRecord(ACurIndex, ANewIndex);
  RecordsChanged();
}

void TTable::MoveRecordsTo(const TBooleanColumn& ASelectionColumn, int ARecordIndex) {
  std::vector<std::uint8_t> selected = SelectionOf(ASelectionColumn, FRecordCount);
  // The target may equal RecordCount, which gathers the selection at the end.
  const int target = std::clamp(ARecordIndex, 0, FRecordCount);
  const auto move = [&](int ACurIndex, int ANewIndex) {
    if (ACurIndex == ANewIndex) return;
    DoMoveRecord(ACurIndex, ANewIndex);
    MoveFlag(selected, ACurIndex, ANewIndex);
  };
  // Selected records before the target move down to it, nearest first.
  int slot = target - 1;
  // Each selected record moves just below the ones already moved, and the records between shift
  // down, so the lower indices still to check keep their records. E.g. target 3 with records 0 and
  // 2 selected: 2 stays and 0 moves to 1, giving 1 0 2 3 4.
  for (int index = target - 1; index >= 0; --index) {
    if (selected[index]) move(index, slot--);
  }
  // Selected records from the target on move up to the gathering point, one after another.
  int gather = target;
  // Each selected record moves back to gather; only records from gather up to it shift, so the
  // indices still ahead keep their records.
  for (int index = target; index < FRecordCount; ++index) {
    if (selected[index]) move(index, gather++);
  }
  RecordsChanged();
}

void TTable::MoveRecordsUpDown(const TBooleanColumn& ASelectionColumn, bool AUp) {
  std::vector<std::uint8_t> selected = SelectionOf(ASelectionColumn, FRecordCount);
  const auto exchange = [&](int AIndex1, int AIndex2) {
    DoExchangeRecords(AIndex1, AIndex2);
    std::swap(selected[AIndex1], selected[AIndex2]);
  };
  if (AUp) {
    // Going upward, a block moves one record at a time: flags 0 1 1 become 1 0 1, then 1 1 0. A
    // block already at index 0 has no unselected record above it and stays.
    for (int index = 1; index < FRecordCount; ++index) {
      if (selected[index] && !selected[index - 1]) exchange(index, index - 1);
    }
  } else {
    for (int index = FRecordCount - 2; index >= 0; --index) {
      if (selected[index] && !selected[index + 1]) exchange(index, index + 1);
    }
  }
  RecordsChanged();
}

void TTable::SortRecords(const TCompareRecordsFunc& ACompare) {
  if (FRecordCount <= 1) return;
  // The wanted order is computed first, comparing records at their original places; then whole records are
  // exchanged into it, each exchange putting one record in its final place.
  std::vector<int> order(FRecordCount);
  std::iota(order.begin(), order.end(), 0);
  // The comparison sees records at their original indices, since nothing has moved yet;
  // stable_sort keeps equal records in their original order.
  std::stable_sort(order.begin(), order.end(), [&](int A, int B) { return ACompare(A, B) < 0; });
  std::vector<int> recordAt(FRecordCount);
  std::vector<int> placeOf(FRecordCount);
  std::iota(recordAt.begin(), recordAt.end(), 0);
  std::iota(placeOf.begin(), placeOf.end(), 0);
  // recordAt maps a place to the original record now there, and placeOf is its inverse. Each step
  // exchanges the wanted record into place and notes where the displaced one went, so at most
  // RecordCount - 1 exchanges are made. E.g. order 2 0 1: exchanging 0 and 2 gives 2 1 0, then
  // exchanging 1 and 2 gives 2 0 1.
  for (int place = 0; place < FRecordCount; ++place) {
    const int wanted = order[place];
    const int from = placeOf[wanted];
    if (from == place) continue;
    DoExchangeRecords(place, from);
    const int displaced = recordAt[place];
    recordAt[from] = displaced;
    placeOf[displaced] = from;
    recordAt[place] = wanted;
    placeOf[wanted] = place;
  }
  RecordsChanged();
}

}  // namespace nuvra
