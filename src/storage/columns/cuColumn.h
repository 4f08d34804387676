#pragma once
// TColumn: the abstract base of every column kind of the in-memory column store. A column holds one value
// per record of its table; the table broadcasts every record operation to all of its columns.

namespace nuvra {

class TTable;

// One value per record. Ownership: an attached column is owned by its table; deleting a column (by the
// table or by a field that created it) detaches it first. A detached column belongs to whoever detached it.
class TColumn {
 public:
  TColumn() = default;
  virtual ~TColumn();
  TColumn(const TColumn&) = delete;
  TColumn& operator=(const TColumn&) = delete;

  TTable* Table() const { return FTable; }
  // Attaches to ATable (brought to its record count and appended to its columns) or, with nullptr, detaches.
  void SetTable(TTable* ATable);
  int Count() const { return FCount; }
  // The position in the table's column list, -1 when detached.
  int ColumnIndex() const;
  void SetColumnIndex(int AIndex);

  // Whether the column spends memory on its values; false while every value is the default.
  virtual bool HasStorage() const = 0;
  // Frees the spare capacity its storage keeps for growth (once a table is loaded); the values stay.
  virtual void TrimStorage() {}

  // Record operations; the table calls them on every column. Indices are not validated: callers keep
  // 0 <= index < Count. The base versions only adjust the count.
  virtual void AddValues(int ACount);
  virtual void ClearValues();
  virtual void DeleteValues(int AIndex, int ACount);
  virtual void ExchangeValues(int AIndex1, int AIndex2) = 0;
  virtual void InsertValues(int AIndex, int ACount);
  virtual void MoveValue(int ACurIndex, int ANewIndex) = 0;

 protected:
  int FCount = 0;

 private:
  void MatchRecordCount(int ARecordCount);
  TTable* FTable = nullptr;
};

}  // namespace nuvra
