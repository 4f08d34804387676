#pragma once
// TNuvraField: one column of a data table. It stores one typed value per record in the table's column
// store and reads and writes the value of the table's current record through the value protocol:
// deferred data is decoded and calculations run before a read; a write marks the field modified, resets
// the cached values of its dependants and reports the change to the table.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cuColumnBlocks.h"
#include "cuID.h"
#include "cuKnot.h"
#include "cuVariant.h"
#include "unNuvraDataCell.h"
#include "unNuvraFieldOptions.h"

namespace nuvra {

class TTable;
class TNuvraBooleanField;
class TNuvraCustomFieldCellCalc;
class TNuvraFieldCalcByEvent;
class TNuvraFieldCalcByFormula;
class TNuvraFieldAggregate;
class TNuvraFieldLookup;
class TNuvraStringField;
class TNuvraField;

// Column data of a field read from a file but not decoded yet. Owned by the field, which decodes it
// before the first access to its values.
class TNuvraFieldDeferredData {
 public:
  virtual ~TNuvraFieldDeferredData() = default;
  // Stores the decoded values into AField's columns.
  virtual void DecodeInto(TNuvraField& AField) = 0;
};

// Computes the value of the current record of AField (a calculation by event).
using TNuvraFieldCalcEvent = std::function<void(TNuvraField& AField)>;

// The base of every field kind. Ownership: a field is a sub-node of its table or compound cell; it owns its
// calculation and deferred data, and frees the columns it created in the table's column store.
class TNuvraField : public TNuvraCustomDataCell {
 public:
  // CreateEx: registers the field with its table as a data field and reports ntcLayout; with foUseOverrider
  // also creates the hidden Boolean overrider field.
  TNuvraField(TNuvraCustomFieldsContainer* AOwner, std::string_view AFieldName, std::string_view ACaption,
              TNuvraFieldOptions AOptions);
  ~TNuvraField() override;

  // --- description ---
  const std::string& FieldName() const { return FFieldName; }
  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string_view AValue) { FCaption = AValue; }
  const std::string& Description() const { return FDescription; }
  void SetDescription(std::string_view AValue) { FDescription = AValue; }
  const std::string& ControlCaption() const { return FControlCaption; }
  void SetControlCaption(std::string_view AValue) { FControlCaption = AValue; }
  const std::string& Measure() const { return FMeasure; }
  void SetMeasure(std::string_view AValue) { FMeasure = AValue; }
  const std::string& Macro() const { return FMacro; }
  void SetMacro(std::string_view AValue) { FMacro = AValue; }
  const std::string& CustomMacroDescriptionsPath() const { return FCustomMacroDescriptionsPath; }
  void SetCustomMacroDescriptionsPath(std::string_view AValue) { FCustomMacroDescriptionsPath = AValue; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int AValue) { FImageIndex = AValue; }
  TNuvraFieldOptions Options() const { return FOptions; }
  void SetOptions(TNuvraFieldOptions AValue) { FOptions = AValue; }
  bool HasOption(TNuvraFieldOption AOption) const { return FOptions.Contains(AOption); }
  bool ReadOnly() const { return HasOption(TNuvraFieldOption::foReadOnly); }
  bool Required() const { return HasOption(TNuvraFieldOption::foRequired); }
  bool IsDataField() const { return FIsDataField; }
  bool Modified() const { return FModified; }
  void SetModified(bool AValue) { FModified = AValue; }
  int FieldIndex() const;
  // A text naming the kind ("Integer", "String", ...).
  virtual std::string FieldType() const = 0;
  // foAlignLeft, foAlignCenter or foAlignRight, else the kind's own alignment.
  TNuvraAlignment Alignment() const;
  const std::optional<TVariant>& NewRecordDefaultValue() const { return FNewRecordDefaultValue; }
  void SetNewRecordDefaultValue(std::optional<TVariant> AValue) { FNewRecordDefaultValue = std::move(AValue); }
  TNuvraStringField* AdditValuesField() const { return FAdditValuesField; }
  void SetAdditValuesField(TNuvraStringField* AField) { FAdditValuesField = AField; }
  TNuvraBooleanField* Overrider() const { return FOverrider; }
  // The value remembered while a record is edited (for Cancel and the difference form).
  const std::optional<TVariant>& SavedValue() const { return FSavedValue; }
  void SetSavedValue(std::optional<TVariant> AValue) { FSavedValue = std::move(AValue); }

  // --- value of the current record ---
  TVariant AsVariant() { return GetAsVariant(); }
  virtual TVariant GetAsVariant() = 0;
  virtual void SetAsVariant(const TVariant& AValue) = 0;
  // GetAsVariant, masked with foPassword.
  virtual TVariant GetAsDisplayVariant();
  virtual void SetAsDisplayVariant(const TVariant& AValue) { SetAsVariant(AValue); }
  virtual TVariant GetAsOleVariant() { return GetAsVariant(); }
  virtual void SetAsOleVariant(const TVariant& AValue) { SetAsVariant(AValue); }
  virtual TVariant GetAsFormulaValue() { return GetAsVariant(); }
  // 0: no summary, 1: a number, 2: a count of True values.
  virtual int SummaryKind() const { return 0; }
  // Whether the current record holds the same value as the record at ARecordIndex (False for an index
  // outside the table).
  bool ValueEqualsRecord(int ARecordIndex);
  // Copies the value of the record at ARecordIndex into the current record (an index outside the table is
  // logged and ignored).
  void CopyValueFromRecord(int ARecordIndex);
  virtual std::string AsDisplayText(TNuvraDisplayValueOptions AOptions = {});
  virtual std::string AsSortValue();
  virtual std::string AsSummaryValue(const TVariant& AValue, TNuvraDisplayValueOptions AOptions);
  // The table and identifiers a reference field points to; False for other kinds.
  virtual bool GetLink(TNuvraTable*& ARefTo, TIDs& AIDs);
  // The first record index >= AFromIndex holding AValue; -1 when none.
  virtual int IndexOf(const TVariant& AValue, int AFromIndex) = 0;
  // Knot forms under the field name. Malformed values never raise.
  virtual void LoadValue(const TKnot& AKnot) = 0;
  virtual void SaveValue(TKnot& AKnot) = 0;
  // Adds the parameter field name + ".Difference" to the value. Kinds that cannot add (texts, dates, flags)
  // leave the value alone: the action holds no value of theirs under the field name, and reading one
  // would clear it.
  virtual void LoadValueDifference(const TKnot&) {}
  virtual void SaveValueDifference(TKnot& AKnot, const TVariant& APrevValue);
  // Column blocks of table files. SaveColumnValues writes the records flagged in ARecordsToSave (every
  // record when nullptr, else one flag per record); dictionary kinds extend the field's text table AStrings
  // through ATextIndex. LoadColumnValues reads one block and stores its entries into records ABeginIndex
  // onward: without a mask there must be ARecordCount entries, with one as many as the mask has flags
  // ("Invalid data block size" otherwise), and entries whose flag is 0 are skipped.
  virtual void SaveColumnValues(TCodecWriter& AStream, const TBooleanArray* ARecordsToSave, TTextIndex& ATextIndex,
                                TTextArray& AStrings) = 0;
  virtual void LoadColumnValues(int ABeginIndex, int ARecordCount, const TBooleanArray* ARecordsToLoad,
                                const TTextArray& AStrings, TCodecReader& AStream) = 0;
  // A column block of a "By columns" file, read into one variant per entry (Null for an entry without a
  // value) and not stored; at most AMaxCount entries. Text entries of dictionary kinds refer to AStrings.
  virtual std::vector<TVariant> ExtractColumnValues(TCodecReader& AStream, const TTextArray& AStrings,
                                                    std::size_t AMaxCount) = 0;
  // One value of a "By rows" record: reads the payload that the value code ACode announces and stores the
  // value into the current record; text positions refer to AStrings (unRowValueCodes.h).
  virtual void ReadValue(TCodecReader& AStream, std::uint8_t ACode, const TTextArray& AStrings) = 0;
  // The value of another record, the current record left as it was.
  TVariant VariantAtRecord(int ARecordIndex);

  // --- compound protocol ---
  void Copy(TNuvraCustomDataCell& ASource) override;
  void HideTheField() override { FOptions.Include(TNuvraFieldOption::foHidden); }

  // --- calculations ---
  TNuvraCustomFieldCellCalc* Calc() const { return FCalc.get(); }
  TNuvraFieldCalcByEvent* CalcByEvent() const;
  TNuvraFieldCalcByFormula* CalcByFormula() const;
  TNuvraFieldAggregate* Aggregate() const;
  TNuvraFieldLookup* Lookup() const;
  // The field becomes a dependant of each source; on access it is cleared and AOnCalc computes the value.
  void InitCalcByEvent(const std::vector<TNuvraField*>& ADependentOnFields, TNuvraFieldCalcEvent AOnCalc,
                       TNuvraFieldCalcEvent AOnCalcWholeColumn = {});
  void InitCalcByFormula(std::string_view AFormulaText);
  // The value is the first non-null value of ASourceFields; ASetValueField takes writes of string fields.
  void InitAggregate(const std::vector<TNuvraField*>& ASourceFields, TNuvraField* ASetValueField);
  // The value of ARefToValueField in the record of its table whose ARefSearchFields equal AOwnKeyFields.
  void InitLookup(const std::vector<TNuvraField*>& AOwnKeyFields, TNuvraField* ARefToValueField,
                  const std::vector<TNuvraField*>& ARefSearchFields);
  const std::vector<TNuvraField*>& DependentFields() const { return FDependentFields; }
  void AddDependentField(TNuvraField* AField);
  void RemoveDependentField(TNuvraField* AField);
  // Clears the calculated mark of the current record here and in the dependants; reports the change.
  void ResetCurValueCalculated();
  void ResetAllValuesCalculated();
  // Calculates every record of the column before a whole-column operation.
  void BeforeAllValuesAccess();

  // --- deferred column data ---
  bool HasDeferredData() const { return FDeferredData != nullptr; }
  void SetDeferredData(std::unique_ptr<TNuvraFieldDeferredData> AData) { FDeferredData = std::move(AData); }
  void DecodeDeferredData();

 protected:
  virtual TNuvraAlignment DefaultAlignment() const { return TNuvraAlignment::taLeftJustify; }
  // ValueEqualsRecord and CopyValueFromRecord of the kind, for a record index inside the table.
  virtual bool DoValueEqualsRecord(int ARecordIndex) = 0;
  virtual void DoCopyValueFromRecord(int ARecordIndex) = 0;
  // The value protocol; each returns the current record index (-1: no current record or one outside the
  // table, logged).
  int BeforeValueAccess();
  // The current record index, or -1 (logged with AOperation) when it is not a record of the table.
  int CheckedCurrentRecord(std::string_view AOperation) const;
  int ValueChanging();
  void ValueChanged();
  // Whether a calculation of this field is running (its writes are not user changes).
  bool CalculationRunning() const;
  // Whether a write of the current record is to go to the aggregate's set-value field instead.
  TNuvraField* AggregateRedirect() const;
  TTable& ColumnStore() const;
  // Logs "<table>.<field><ASuffix>" as an error line.
  void LogMisuse(std::string_view ASuffix) const;
  // Reading a numeric, date or time knot value: the parameter's text, or nothing when absent or empty.
  std::optional<std::string> KnotText(const TKnot& AKnot) const;
  // What LoadValue does when the knot holds no value: 0 with foRequired, the default while inserting,
  // otherwise null. ASetZero stores the zero value.
  void LoadMissingValue(const std::function<void()>& ASetZero);
  // The records SaveColumnValues writes, in order.
  std::vector<int> RecordsToSave(const TBooleanArray* ARecordsToSave) const;
  // The most entries a block read by LoadColumnValues may hold.
  static std::size_t MaxBlockEntries(int ARecordCount, const TBooleanArray* ARecordsToLoad);
  // Checks the entry count and the target records, then calls AStore(entry index, record index) for each
  // kept entry.
  void ForEachLoadedEntry(std::size_t AEntryCount, int ABeginIndex, int ARecordCount,
                          const TBooleanArray* ARecordsToLoad, const std::function<void(std::size_t, int)>& AStore);
  // The field's own knot name of the difference form.
  std::string DifferenceName() const { return FFieldName + ".Difference"; }

 private:
  void SetCalc(std::unique_ptr<TNuvraCustomFieldCellCalc> ACalc);
  void ResetDependantsCalculated(int ARecordIndex, int ADepth);
  void CreateOverrider();

  TNuvraFieldOptions FOptions;
  std::string FFieldName;
  std::string FCaption;
  std::string FDescription;
  std::string FControlCaption;
  std::optional<TVariant> FNewRecordDefaultValue;
  std::unique_ptr<TNuvraCustomFieldCellCalc> FCalc;
  std::vector<TNuvraField*> FDependentFields;
  int FImageIndex = -1;
  std::string FMeasure;
  std::string FMacro;
  std::string FCustomMacroDescriptionsPath;
  bool FIsDataField = true;
  TNuvraStringField* FAdditValuesField = nullptr;
  TNuvraBooleanField* FOverrider = nullptr;
  std::optional<TVariant> FSavedValue;
  bool FModified = false;
  std::unique_ptr<TNuvraFieldDeferredData> FDeferredData;
};

using TNuvraFields = std::vector<TNuvraField*>;

}  // namespace nuvra
