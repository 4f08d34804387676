#pragma once
// TMarksTable: the marks that the records of one table can carry (colour, bold, italic, priority, automatic
// marks by formula, marks switched on for new records).

#include <cstdint>
#include <optional>

#include "unNuvraTablePeriodRecords.h"

namespace nuvra {

class TNuvraBooleanField;
class TNuvraColorField;
class TNuvraEnumField;
class TNuvraFormulaField;
class TNuvraIntegerField;

// The colour value meaning "no colour".
inline constexpr std::int32_t cMarkNoColor = 536870911;

// The display style the marks of a record give; each Has flag says whether some mark set that part.
struct TMarksStyle {
  std::int32_t Color = cMarkNoColor;
  bool Bold = false;
  bool Italic = false;
  bool HasColor = false;
  bool HasBold = false;
  bool HasItalic = false;
};

// The marks of a marked table, given to it by a marks factory (unMarksTableFactory.h). Ownership: an
// in-memory one (no database, no files, no transactions) belongs to the factory that made it; a registered
// one (a table of the database with files and transactions) belongs to the database, which sets and unsets
// its owner.
class TMarksTable : public TNuvraTableWithNamedPeriodRecords {
 public:
  static constexpr int cKindManual = 0;
  static constexpr int cKindAutomatic = 1;

  // The in-memory marks of AOwnerTable.
  explicit TMarksTable(TNuvraTable& AOwnerTable);
  // A registered marks table of ADataBase; the database gives it to its owner (SetOwnerTable).
  TMarksTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
              TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TMarksTable"; }
  // The marked table; nullptr only for a registered marks table whose owner does not exist yet.
  TNuvraTable* OwnerTable() const { return FOwnerTable; }
  void SetOwnerTable(TNuvraTable* AOwnerTable) { FOwnerTable = AOwnerTable; }
  // The marks are read and changed under the rights of the marked table's access item.
  void UserDefined() override;

  TNuvraEnumField* Kind() const { return FKind; }
  TNuvraColorField* Color() const { return FColor; }
  TNuvraBooleanField* Bold() const { return FBold; }
  TNuvraBooleanField* Italic() const { return FItalic; }
  TNuvraIntegerField* Priority() const { return FPriority; }
  TNuvraBooleanField* EnabledForNewRecords() const { return FEnabledForNewRecords; }
  TNuvraFormulaField* Formula() const { return FFormula; }
  TNuvraRefsField* WriteAccessWithMark() const { return FWriteAccessWithMark; }
  TNuvraRefsField* WriteAccessWithoutMark() const { return FWriteAccessWithoutMark; }

  // Some mark is automatic; kept until the marks change.
  bool HasAutomaticMarks();
  // Some manual mark, actual on AActualOnDate (its "ActualTo" empty or not before it) when that is not 0.
  bool HasManualMarks(TDateTime AActualOnDate = 0);
  // The style of AMarks among the marks actual on today's date: per part the mark of highest priority wins;
  // a later mark only with a strictly greater priority.
  TMarksStyle GetMarksStyle(const TIDs& AMarks);
  // The marks switched on for new records among those actual on ADate, in table order.
  TIDs MarksEnabledForNewRecords(TDateTime ADate);
  // AMarks with each automatic mark added when its formula is true for the owner's current record, removed
  // otherwise. A formula that does not compile counts as false; one whose evaluation fails counts as false
  // and is logged.
  TIDs WithAutomaticMarksForCurrent(const TIDs& AMarks);
  // The names of AMarks that exist, joined with ", ".
  std::string NamesOf(const TIDs& AMarks);

 protected:
  void DataChanged() override;

 private:
  bool AnyMarkOfKind(int AKind, TDateTime AActualOnDate);
  // Whether the formula of the current mark is true for the owner's current record.
  bool CheckCurrentAutomaticMarkForCurrent();

  TNuvraTable* FOwnerTable;
  TNuvraEnumField* FKind = nullptr;
  TNuvraColorField* FColor = nullptr;
  TNuvraBooleanField* FBold = nullptr;
  TNuvraBooleanField* FItalic = nullptr;
  TNuvraIntegerField* FPriority = nullptr;
  TNuvraBooleanField* FEnabledForNewRecords = nullptr;
  TNuvraFormulaField* FFormula = nullptr;
  TNuvraRefsField* FWriteAccessWithMark = nullptr;
  TNuvraRefsField* FWriteAccessWithoutMark = nullptr;
  std::optional<bool> FHasAutomaticMarks;
};

}  // namespace nuvra
