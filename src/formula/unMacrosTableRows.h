#pragma once
// Row sources whose rows are records of a table: TCustomTableMacroRows (values, field names and sums from
// the table's macros) and TTableMacroRows (over a list of identifiers).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cuID.h"
#include "unMacros.h"
#include "unMacrosRows.h"

namespace nuvra {

class TNuvraField;
class TNuvraTable;

// Rows that are records of GetTable(). A row's values are the macros the table adds for the row's record
// (kept while that record stays current); the field names are those the table adds for its first record.
class TCustomTableMacroRows : public TMacroRows {
 public:
  ~TCustomTableMacroRows() override;

  // A read on the table for the time of the replacement.
  void BeginReplacing() override;
  TMacroCellRules EndReplacing() override;
  // Whether the table has an active, readable field of that macro name with foFooterSummary.
  bool CanSumm(std::string_view AFieldName) override;
  void GetFieldNames(std::vector<std::string>& AFieldNames, std::vector<std::string>* ACaptions) override;
  // The total of the field over all rows, written as the field's summary text.
  std::string GetSumm(std::string_view AFieldName) override;
  std::string GetValue(std::string_view AFieldName) override;

  // Adds APrefix + the name of every macro that is neither a row macro nor deprecated which ATable adds for
  // its first record (and its description as caption).
  void GetTableFieldNames(TNuvraTable& ATable, std::string_view APrefix, std::vector<std::string>* ACaptions,
                          std::vector<std::string>& AFieldNames);
  virtual TNuvraTable& GetTable() = 0;
  // The value of the first macro named AFieldName that is not a row macro, for the current row's record;
  // false when the row has no record or there is no such macro.
  bool GetTableValue(std::string_view AFieldName, std::string& AValue);

 protected:
  // Whether the current row's record is the table's current record.
  virtual bool CurrentRowLocated() = 0;
  // The target and fill mode of the set this source serves (general and everything without one).
  TMacrosTarget OwnerTarget() const;
  TMacrosFillMode OwnerFillMode() const;

 private:
  TMacros& CachedMacros();
  TNuvraField* SummField(std::string_view AFieldName);

  TNuvraTable* FCachedForTable = nullptr;
  TID FCachedForRecord;
  std::unique_ptr<TMacros> FCachedMacros;
};

// Rows that are the records of a list of identifiers of a table; an identifier whose record is gone gives a
// row with only the row numbers. Ownership: the table belongs to the database.
class TTableMacroRows : public TCustomTableMacroRows {
 public:
  // Create: the rows are AIDs.
  TTableMacroRows(TNuvraTable& ATable, TIDs AIDs);
  // CreateCur: the rows are what AOnGetRecords gives for ARecordsOwner, asked at the first BeginReplacing or
  // field-name request, and not at all in the definition mode.
  static std::unique_ptr<TTableMacroRows> CreateCur(TNuvraTable& ATable, TID ARecordsOwner,
                                                    TMacroRecordsProc AOnGetRecords);

  void BeginReplacing() override;
  bool Eof() override;
  void First() override;
  void GetFieldNames(std::vector<std::string>& AFieldNames, std::vector<std::string>* ACaptions) override;
  void Next() override;
  TNuvraTable& GetTable() override { return FTable; }

 protected:
  bool CurrentRowLocated() override { return FRecordLocated; }

 private:
  void NeedRecords();
  void LocateCurrentRow();

  TNuvraTable& FTable;
  TMacroRecordsProc FOnGetRecords;
  TID FRecordsOwner;
  TIDs FIDs;
  bool FRecordLocated = false;
};

}  // namespace nuvra
