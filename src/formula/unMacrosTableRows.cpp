/*
 * Gives row sources whose rows are table records. A row's values come from a macro set that the
 * table fills for its current record; that set is cached per table and record. Sums walk every row
 * and add the field's value. Field names come from a definition-mode set filled for the table's
 * first record. TTableMacroRows walks an identifier list, locating each record, and CreateCur
 * fetches that list lazily, once. BeginReplacing and EndReplacing bracket a table read.
 */
#include "unMacrosTableRows.h"

#include "unNuvraField.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"

namespace nuvra {

namespace {

// ATotal with the current value of AField added: numbers add up (empty plus empty stays empty), a Boolean
// counts when true.
TVariant AddToTotal(const TVariant& ATotal, TNuvraField& AField) {
  const TVariant value = AField.AsVariant();
  // SummaryKind 2 counts the true values, starting a null total at 0; for example, true, false,
  // true gives 2.
  if (AField.SummaryKind() == 2) return (ATotal.IsNull() ? 0 : ATotal.AsInteger()) + (value.AsBoolean() ? 1 : 0);
  // Any other summary kind, or a non-numeric value, leaves the total unchanged.
  if (AField.SummaryKind() != 1 || !value.IsNumeric()) return ATotal;
  // The first numeric value becomes the total and keeps its own type.
  if (ATotal.IsNull()) return value;
  // The current value's type decides the arithmetic, and the total is converted to that type.
  switch (value.VarType()) {
    case TVarType::vtCurrency: return ATotal.AsCurrency() + value.AsCurrency();
    case TVarType::vtInteger: return ATotal.AsInteger() + value.AsInteger();
    default: return ATotal.AsFloat() + value.AsFloat();
  }
}

// The first macro named AName that is not a row macro, or nullptr.
TMacro* FindValueMacro(TMacros& AMacros, std::string_view AName) {
  TMacro* first = AMacros.Find(AName);
  // When Find returns a row macro, the items are scanned for a same-named macro without rows.
  if (first == nullptr || first->Rows() == nullptr) return first;
  for (const std::unique_ptr<TMacro>& macro : AMacros.Items())
    if (macro->Name() == AName && macro->Rows() == nullptr) return macro.get();
  return nullptr;
}

}  // namespace

// --- TCustomTableMacroRows -----------------------------------------------------------------------------------

TCustomTableMacroRows::~TCustomTableMacroRows() = default;

// The read begun here is ended by EndReplacing.
void TCustomTableMacroRows::BeginReplacing() { GetTable().BeginRead(); }

TMacroCellRules TCustomTableMacroRows::EndReplacing() {
  GetTable().EndRead();
  return {};
}

TNuvraField* TCustomTableMacroRows::SummField(std::string_view AFieldName) {
  TNuvraTable& table = GetTable();
  for (int i = 0; i < table.FieldCount(); ++i) {
    TNuvraField* field = table.Fields(i);
    // A field qualifies only if its macro name matches and it is active, readable by the user and
    // marked foFooterSummary.
    if (field->Macro() == AFieldName && field->Active() && field->UserHasReadAccess() &&
        field->HasOption(TNuvraFieldOption::foFooterSummary))
      return field;
  }
  return nullptr;
}

bool TCustomTableMacroRows::CanSumm(std::string_view AFieldName) { return SummField(AFieldName) != nullptr; }

std::string TCustomTableMacroRows::GetSumm(std::string_view AFieldName) {
  TNuvraField* field = SummField(AFieldName);
  if (field == nullptr) return {};
  TVariant total;
  // This walk moves the source's current row to its end. Rows whose record was not located add
  // nothing.
  for (First(); !Eof(); Next())
    if (CurrentRowLocated()) total = AddToTotal(total, *field);
  // With no rows the total stays null and is passed to AsSummaryValue as null.
  return field->AsSummaryValue(total, {});
}

void TCustomTableMacroRows::GetFieldNames(std::vector<std::string>& AFieldNames, std::vector<std::string>* ACaptions) {
  TMacroRows::GetFieldNames(AFieldNames, ACaptions);
  GetTableFieldNames(GetTable(), {}, ACaptions, AFieldNames);
}

void TCustomTableMacroRows::GetTableFieldNames(TNuvraTable& ATable, std::string_view APrefix,
                                               std::vector<std::string>* ACaptions,
                                               std::vector<std::string>& AFieldNames) {
  // The set is built in definition mode, so its macros give "" values and only their names and
  // descriptions are used.
  TMacros names(OwnerTarget(), TMacrosFillMode::mfmDefine, true);
  {
    const TNuvraTableReadGuard read(ATable);
    // First is called only on a non-empty table; for an empty one, the set is filled for whatever
    // record is current.
    if (!ATable.IsEmpty()) ATable.First();
    ATable.CurrentFillMacros(names);
  }
  for (const std::unique_ptr<TMacro>& macro : names.Items()) {
    if (macro->Rows() != nullptr || macro->Options().Contains(TMacroOption::moDeprecated)) continue;
    AFieldNames.push_back(std::string(APrefix) + macro->Name());
    if (ACaptions != nullptr) ACaptions->push_back(macro->Description());
  }
}

std::string TCustomTableMacroRows::GetValue(std::string_view AFieldName) {
  std::string value;
  // A table macro takes precedence over the base row-number fields, so a table macro named "#"
  // would hide the row number.
  return GetTableValue(AFieldName, value) ? value : TMacroRows::GetValue(AFieldName);
}

bool TCustomTableMacroRows::GetTableValue(std::string_view AFieldName, std::string& AValue) {
  if (!CurrentRowLocated()) return false;
  TMacro* macro = FindValueMacro(CachedMacros(), AFieldName);
  if (macro == nullptr) return false;
  AValue = macro->GetValue();
  return true;
}

TMacros& TCustomTableMacroRows::CachedMacros() {
  TNuvraTable& table = GetTable();
  // The set is rebuilt when there is none yet, when the table changed, or when the table's current
  // record moved. Stepping to another row therefore refills it.
  if (FCachedMacros == nullptr || FCachedForTable != &table || FCachedForRecord != table.Cur()) {
    FCachedMacros = std::make_unique<TMacros>(OwnerTarget(), OwnerFillMode());
    // The owner's amount settings are copied so that moCurrToText values read as they do in the
    // owner's set.
    if (const TMacros* owner = OwnerMacros()) FCachedMacros->SetAmountSettings(owner->AmountSettings());
    table.CurrentFillMacros(*FCachedMacros);
    FCachedForTable = &table;
    FCachedForRecord = table.Cur();
  }
  return *FCachedMacros;
}

TMacrosTarget TCustomTableMacroRows::OwnerTarget() const {
  const TMacros* owner = OwnerMacros();
  // A source with no owning set uses the general target and the fill mode mfmAll.
  return owner != nullptr ? owner->Target() : TMacrosTarget::mtGeneral;
}

TMacrosFillMode TCustomTableMacroRows::OwnerFillMode() const {
  const TMacros* owner = OwnerMacros();
  return owner != nullptr ? owner->FillMode() : TMacrosFillMode::mfmAll;
}

// --- TTableMacroRows -----------------------------------------------------------------------------------------

TTableMacroRows::TTableMacroRows(TNuvraTable& ATable, TIDs AIDs) : FTable(ATable), FIDs(std::move(AIDs)) {}

std::unique_ptr<TTableMacroRows> TTableMacroRows::CreateCur(TNuvraTable& ATable, TID ARecordsOwner,
                                                            TMacroRecordsProc AOnGetRecords) {
  auto rows = std::make_unique<TTableMacroRows>(ATable, TIDs());
  rows->FRecordsOwner = std::move(ARecordsOwner);
  rows->FOnGetRecords = std::move(AOnGetRecords);
  return rows;
}

void TTableMacroRows::NeedRecords() {
  if (!FOnGetRecords) return;
  // The procedure is moved out and cleared before it is called, so the records are requested at
  // most once. In definition mode the list stays empty and there are no rows.
  const TMacroRecordsProc onGetRecords = std::move(FOnGetRecords);
  FOnGetRecords = nullptr;
  if (OwnerFillMode() != TMacrosFillMode::mfmDefine) FIDs = onGetRecords(FRecordsOwner);
}

void TTableMacroRows::BeginReplacing() {
  NeedRecords();
  TCustomTableMacroRows::BeginReplacing();
}

void TTableMacroRows::GetFieldNames(std::vector<std::string>& AFieldNames, std::vector<std::string>* ACaptions) {
  NeedRecords();
  TCustomTableMacroRows::GetFieldNames(AFieldNames, ACaptions);
}

// A negative index, or one at or past the list's end, counts as Eof.
bool TTableMacroRows::Eof() { return FIndex < 0 || static_cast<std::size_t>(FIndex) >= FIDs.size(); }

void TTableMacroRows::First() {
  TCustomTableMacroRows::First();
  LocateCurrentRow();
}

void TTableMacroRows::Next() {
  TCustomTableMacroRows::Next();
  LocateCurrentRow();
}

void TTableMacroRows::LocateCurrentRow() {
  // The Eof test keeps the index inside FIDs. A record that cannot be located leaves
  // FRecordLocated false, so that row gives only the row numbers.
  FRecordLocated = !Eof() && FTable.Locate(FIDs[static_cast<std::size_t>(FIndex)]);
}

}  // namespace nuvra
