// TNuvraTable: display names, the user-action log with its details texts, and trigger calls.

#include "cuLocalization.h"
#include "cuLog.h"
#include "unNuvraField.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"

namespace nuvra {

namespace {
// Appended after the new value when a field's remembered value has some text.
constexpr TLocalizedText cWasText = {"(was %1)", "(было %1)"};

// The create date and time are shown by the record itself, never as a change.
bool IsCreateDateTimeField(const TNuvraField* AField) {
  // These are the macro names that AddCreateDateTimeFields gives the create fields.
  return AField->Macro() == "CREATEDATE" || AField->Macro() == "CREATETIME";
}
// The remembered value as the field shows it; a list of identifiers as its comma text.
std::string OldValueText(TNuvraField* AField, const TVariant& AValue) {
  // An array is taken to be a list of identifiers and is shown as their comma text.
  if (!AValue.IsArray()) return AField->AsSummaryValue(AValue, {});
  return IDsToCommaText(VariantToIDs(AValue));
}
}  // namespace

// --- display names ----------------------------------------------------------------------------------------

std::string TNuvraTable::CurrentDisplayName() {
  if (HasOption(TNuvraTableOption::ntoSingleRecordTable)) return {};
  if (TNuvraField* field = DisplayNameField()) {
    std::string text = field->AsDisplayText();
    if (!text.empty()) return text;
  }
  // Used when there is no display-name field or its text is empty.
  return "ID " + Cur();
}

std::string TNuvraTable::DisplayNameByID(const TID& AID) {
  TNuvraTableReadGuard read(*this);
  // Returns an empty string when AID is not found.
  return Locate(AID) ? CurrentDisplayName() : std::string();
}

std::string TNuvraTable::DisplayNameByIDs(const TIDs& AIDs, std::string_view ASeparator) {
  std::string names;
  bool first = true;
  ForEachRead(AIDs, [&](bool&) {
    // The separator goes before every name except the first, so A and B with ", " give "A, B".
    if (!first) names += ASeparator;
    names += CurrentDisplayName();
    first = false;
  });
  return names;
}

// --- user-action log --------------------------------------------------------------------------------------

bool TNuvraTable::LoggingLocked() const {
  return FLoggingLockCount > 0 || (FDataBase != nullptr && FDataBase->LoggingLocked());
}

void TNuvraTable::UnlockLogging() {
  // An unbalanced unlock is logged and ignored, so the counter never goes below zero.
  if (FLoggingLockCount == 0) {
    LogMisuseWithClass(".UnlockLogging LoggingLockCount");
    return;
  }
  --FLoggingLockCount;
}

void TNuvraTable::UnlockLogging(int AAction, const TID& AChangedRecord, std::string_view ADetails) {
  UnlockLogging();
  LogUserAction(AAction, AChangedRecord, ADetails);
}

void TNuvraTable::LogUserAction(int AAction, const TID& AChangedRecord, std::string_view ADetails) {
  // Checks only this table's own lock counter, not the database's lock.
  if (FDataBase == nullptr || !FLogChanges || FLoggingLockCount > 0) return;
  FDataBase->LogUserAction(AAction, *this, AChangedRecord, ADetails);
}

void TNuvraTable::FormatChangeForLog(TNuvraField* AField, bool AIsEdit, std::string& ANewText, std::string& AOldText) {
  // Boolean fields give no text, so ChangeDetails writes only their caption.
  if (dynamic_cast<TNuvraBooleanField*>(AField) != nullptr) return;
  ANewText = AField->AsDisplayText();
  if (AIsEdit && AField->SavedValue()) AOldText = OldValueText(AField, *AField->SavedValue());
}

std::string TNuvraTable::ChangeDetails(const std::vector<TNuvraField*>& AFields, bool AIsEdit) {
  std::string details = CurrentDisplayName();
  const TNuvraField* displayNameField = DisplayNameField();
  for (TNuvraField* field : AFields) {
    if (!field->Active() || field == displayNameField || IsCreateDateTimeField(field) ||
        field->HasOption(TNuvraFieldOption::foNoLogChanges))
      continue;
    // For a new record, null fields and false booleans are left out, so only the values that were
    // set appear.
    if (!AIsEdit) {
      if (field->IsNull()) continue;
      if (dynamic_cast<TNuvraBooleanField*>(field) != nullptr && !field->AsVariant().AsBoolean()) continue;
    }
    std::string newText;
    std::string oldText;
    FormatChangeForLog(field, AIsEdit, newText, oldText);
    details += ", " + field->Caption();
    // The caption stands alone when there is no new text, as for booleans.
    if (newText.empty()) continue;
    details += ": " + newText;
    // Example: editing Price from 10 to 12 appends ", Price: 12 (was 10)".
    if (AIsEdit && !oldText.empty()) details += " " + FormatLocalizedText(cWasText, {oldText});
  }
  // With an empty display name, as in a single-record table, the details begin with ", ", which is
  // removed here.
  if (details.starts_with(", ")) details.erase(0, 2);
  return details;
}

// --- triggers ---------------------------------------------------------------------------------------------

void TNuvraTable::FillTriggerParams(TTriggerEventParams& AParams) { AParams.SetSource(this, Cur()); }

void TNuvraTable::CallTriggerFor(const TID& AID, int ATriggerEventID, int AProcessKind,
                                 const TFillTriggerParamsProc& AFillTriggerParamsProc) {
  TNuvraTableReadGuard read(*this);
  if (Locate(AID)) CallTriggerForCurrent(ATriggerEventID, AProcessKind, AFillTriggerParamsProc);
}

void TNuvraTable::CallTriggerForCurrent(int ATriggerEventID, int AProcessKind,
                                        const TFillTriggerParamsProc& AFillTriggerParamsProc) {
  // Without a trigger handler no parameters are built.
  if (TableTriggerHandler() == nullptr) return;
  TTriggerEventParams params;
  FillTriggerParams(params);
  // The caller's procedure runs after the table's own source has been set.
  if (AFillTriggerParamsProc) AFillTriggerParamsProc(params);
  CallTableTrigger(ATriggerEventID, AProcessKind, params);
}

}  // namespace nuvra
