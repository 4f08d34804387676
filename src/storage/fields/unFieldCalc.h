#pragma once
// The calculations of calculated fields: by event, aggregate, by formula and lookup. Each caches the value
// per record and marks the records it calculated in a Boolean column of its own.

#include <memory>
#include <string>
#include <vector>

#include "cuTypedColumns.h"
#include "unNuvraField.h"

namespace nuvra {

class TBooleanColumn;
class TFieldFormula;

// The calculation of one field. Ownership: owned by its field; frees its mark column.
class TNuvraCustomFieldCellCalc {
 public:
  explicit TNuvraCustomFieldCellCalc(TNuvraField& AField) : FField(AField) {}
  virtual ~TNuvraCustomFieldCellCalc();
  TNuvraCustomFieldCellCalc(const TNuvraCustomFieldCellCalc&) = delete;
  TNuvraCustomFieldCellCalc& operator=(const TNuvraCustomFieldCellCalc&) = delete;

  TNuvraField& Field() const { return FField; }
  bool Running() const { return FRunning; }
  // Inline, since every read of a calculated field asks it; a column calculated throughout answers without
  // looking at the record's mark.
  bool IsCalculated(int ARecordIndex) const {
    return FCalculated != nullptr && (FCalculated->IsAll(true) || FCalculated->GetValues(ARecordIndex));
  }
  void SetCalculated(int ARecordIndex, bool AValue);
  void ResetAll();
  // Calculates the current record (index ARecordIndex) unless it is marked or a calculation runs; the
  // table's notifications are held meanwhile.
  void CalculateCurrent(int ARecordIndex) {
    if (!FRunning && !IsCalculated(ARecordIndex)) CalculateUnmarkedCurrent(ARecordIndex);
  }
  // Calculates every record not yet marked.
  virtual void CalculateAll();

 protected:
  // Stores the value of the current record into the field.
  virtual void Calculate() = 0;
  // Runs AJob with the running flag set and the table's notifications held.
  template <class TJob>
  void RunGuarded(TJob AJob);

 private:
  void CalculateUnmarkedCurrent(int ARecordIndex);

  TNuvraField& FField;
  TBooleanColumn* FCalculated = nullptr;  // created on first use in the table's column store
  bool FRunning = false;
};

// Calculation by an event of the table: the field is cleared and the event computes the value.
class TNuvraFieldCalcByEvent final : public TNuvraCustomFieldCellCalc {
 public:
  TNuvraFieldCalcByEvent(TNuvraField& AField, TNuvraFieldCalcEvent AOnCalc, TNuvraFieldCalcEvent AOnCalcWholeColumn)
      : TNuvraCustomFieldCellCalc(AField),
        FOnCalc(std::move(AOnCalc)),
        FOnCalcWholeColumn(std::move(AOnCalcWholeColumn)) {}
  void CalculateAll() override;

 protected:
  void Calculate() override;

 private:
  TNuvraFieldCalcEvent FOnCalc;
  TNuvraFieldCalcEvent FOnCalcWholeColumn;
};

// The first non-null value among the source fields, in list order.
class TNuvraFieldAggregate final : public TNuvraCustomFieldCellCalc {
 public:
  TNuvraFieldAggregate(TNuvraField& AField, TNuvraFields ASourceFields, TNuvraField* ASetValueField)
      : TNuvraCustomFieldCellCalc(AField), FSourceFields(std::move(ASourceFields)), FSetValueField(ASetValueField) {}
  const TNuvraFields& SourceFields() const { return FSourceFields; }
  TNuvraField* SetValueField() const { return FSetValueField; }

 protected:
  void Calculate() override;

 private:
  TNuvraFields FSourceFields;
  TNuvraField* FSetValueField;
};

// The value computed by the formula language from the field's formula text.
class TNuvraFieldCalcByFormula final : public TNuvraCustomFieldCellCalc {
 public:
  TNuvraFieldCalcByFormula(TNuvraField& AField, std::string AFormulaText);
  ~TNuvraFieldCalcByFormula() override;
  const std::string& FormulaText() const { return FFormulaText; }

 protected:
  void Calculate() override;

 private:
  std::string FFormulaText;
  std::unique_ptr<TFieldFormula> FFormula;  // compiled on first use
};

// The value of a field of a referenced table, found through key fields. A single key holding several
// identifiers (a references field) gives the values of the records it refers to, in its order, joined by ", ".
class TNuvraFieldLookup final : public TNuvraCustomFieldCellCalc {
 public:
  TNuvraFieldLookup(TNuvraField& AField, TNuvraFields AOwnKeyFields, TNuvraField* ARefToValueField,
                    TNuvraFields ARefSearchFields);
  ~TNuvraFieldLookup() override;
  TNuvraFieldHost* RefTable() const;
  const TNuvraFields& OwnKeyFields() const { return FOwnKeyFields; }
  TNuvraField* RefToValueField() const { return FRefToValueField; }
  const TNuvraFields& RefSearchFields() const { return FRefSearchFields; }
  // Called when the referenced table goes first: the lookup finds nothing from then on.
  void ForgetRefTable();

 protected:
  void Calculate() override;

 private:
  int FindReferencedRecord();
  std::string JoinedValuesOf(const std::vector<TVariant>& AKeys);
  TNuvraFields FOwnKeyFields;
  TNuvraField* FRefToValueField;
  TNuvraFields FRefSearchFields;
};

}  // namespace nuvra
