#pragma once
// TTable: the in-memory column store under every data table. A record is a position common to all columns;
// adding, inserting, deleting and reordering records is broadcast to every column.

#include <functional>
#include <vector>

#include "cuColumn.h"
#include "cuVariantColumns.h"

namespace nuvra {

class TBooleanColumn;
class TIntegerColumn;
class TFloatColumn;
class TCurrencyColumn;
class TDateTimeColumn;
class TStringColumn;
class TDuplicatedStringColumn;
class TPackedStringColumn;
class TObjectColumn;
class TVariantColumn;

// Compares the records at two indices: negative, zero or positive.
using TCompareRecordsFunc = std::function<int(int AIndex1, int AIndex2)>;

// A list of columns holding the same number of values. Ownership: the table owns its columns and frees
// them, last first, when it goes.
class TTable {
 public:
  TTable() = default;
  virtual ~TTable();
  TTable(const TTable&) = delete;
  TTable& operator=(const TTable&) = delete;

  int RecordCount() const { return FRecordCount; }
  // Adds records at the end or deletes them from the end.
  void SetRecordCount(int ACount);
  int ColumnCount() const { return static_cast<int>(FColumns.size()); }
  TColumn* Columns(int AIndex) const { return FColumns[AIndex]; }

  // Each creates a column holding RecordCount default values, attaches it and returns it.
  TBooleanColumn* AddBooleanColumn();
  TIntegerColumn* AddIntegerColumn();
  TFloatColumn* AddFloatColumn();
  TCurrencyColumn* AddCurrencyColumn();
  TDateTimeColumn* AddDateTimeColumn();
  TStringColumn* AddStringColumn();
  TDuplicatedStringColumn* AddDuplicatedStringColumn();
  TPackedStringColumn* AddPackedStringColumn();
  TObjectColumn* AddObjectColumn();
  TVariantColumn* AddVariantColumn();
  TVirtualColumn* AddVirtualColumn(TGetValueByIndexEvent AOnGetValue, TSetValueByIndexEvent AOnSetValue);

  // Record operations. Counts <= 0 do nothing; indices are the caller's to keep in range.
  int AddRecord() { return AddRecords(1); }
  int AddRecords(int ACount);  // the index of the first new record
  void InsertRecord(int ARecordIndex) { InsertRecords(ARecordIndex, 1); }
  void InsertRecords(int ARecordIndex, int ACount);
  void DeleteRecord(int ARecordIndex) { DeleteRecords(ARecordIndex, 1); }
  // Deleting every record drops the storage of every column.
  void DeleteRecords(int ARecordIndex, int ACount);
  // Deletes every record whose selection value is True.
  void DeleteRecords(const TBooleanColumn& ASelectionColumn);
  void ClearRecords() { DeleteRecords(0, FRecordCount); }
  // Frees every column, then deletes every record.
  void Clear();
  void ExchangeRecords(int AIndex1, int AIndex2);
  void MoveRecord(int ACurIndex, int ANewIndex);
  // Gathers the selected records, in their order, before the record at ARecordIndex (0 .. RecordCount).
  void MoveRecordsTo(const TBooleanColumn& ASelectionColumn, int ARecordIndex);
  // Moves every block of selected records one place up (towards 0) or down.
  void MoveRecordsUpDown(const TBooleanColumn& ASelectionColumn, bool AUp);
  // Reorders the records by ACompare; equal records may change their order.
  void SortRecords(const TCompareRecordsFunc& ACompare);
  // Frees the spare capacity of every column's storage once the records have at least doubled since the
  // last trim (or since the table was emptied), so that trimming after each load costs O(1) per record
  // however often a few records are loaded into a large table.
  // Answers whether it trimmed.
  bool TrimStorage();

 protected:
  // Run after the column list changed and after records were added, inserted, deleted or reordered.
  virtual void ColumnsChanged() {}
  virtual void RecordsChanged() {}

 private:
  friend class TColumn;
  template <class TKind, class... TArgs>
  TKind* CreateColumn(TArgs&&... AArgs);
  void AppendColumn(TColumn* AColumn);
  void RemoveColumn(TColumn* AColumn);
  int IndexOfColumn(const TColumn* AColumn) const;
  void MoveColumn(TColumn* AColumn, int AIndex);

  // The record operations without RecordsChanged, for the operations made of several steps.
  void DoDeleteRecords(int ARecordIndex, int ACount);
  void DoExchangeRecords(int AIndex1, int AIndex2);
  void DoMoveRecord(int ACurIndex, int ANewIndex);

  std::vector<TColumn*> FColumns;  // owned
  int FRecordCount = 0;
  int FTrimmedRecordCount = 0;  // the record count at the last trim, 0 once the table was emptied
};

}  // namespace nuvra
