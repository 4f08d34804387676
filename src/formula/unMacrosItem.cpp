/*
 * TMacro holds a fixed value or computes one lazily from a record. SetRecordField and
 * SetRecordValueProc mark the value as unknown. The first GetValue then locates the record under a
 * table read, formats it once and keeps the result. Options select the text: an amount in words,
 * hours, minutes, or the field's display text.
 */
#include "unMacrosItem.h"

#include "cuLog.h"
#include "unMacros.h"
#include "unMacrosRows.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"

namespace nuvra {

// Walks from the value object's owning macro to that macro's set; with no owner there is no set.
TMacros* TMacroValueObject::OwnerMacros() const { return FOwner != nullptr ? &FOwner->Owner() : nullptr; }

TMacro::TMacro(TMacros& AOwner, std::string AName, std::string ADescription, std::string ADescriptionsPath,
               TMacroOptions AOptions)
    : FOwner(AOwner),
      FName(std::move(AName)),
      FDescription(std::move(ADescription)),
      FDescriptionsPath(std::move(ADescriptionsPath)),
      FOptions(AOptions) {}

TMacro::~TMacro() = default;

std::string TMacro::GetMacroName() const { return "{" + FName + "}"; }

void TMacro::SetValueObject(std::unique_ptr<TMacroValueObject> AValueObject) {
  FValueObject = std::move(AValueObject);
  // Sets the back link that lets the value object reach its macro and, through OwnerMacros, its
  // set.
  if (FValueObject != nullptr) FValueObject->SetOwner(this);
}

TMacroRows* TMacro::Rows() const { return dynamic_cast<TMacroRows*>(FValueObject.get()); }

bool TMacro::IsPicture() const { return dynamic_cast<TMacroPictureValueObject*>(FValueObject.get()) != nullptr; }

// If ComputeValue throws, FValueKnown stays false, so the next call computes again.
const std::string& TMacro::GetValue() {
  if (FValueKnown) return FValue;
  try {
    FValue = ComputeValue();
  } catch (const std::exception& E) {
    WriteError("MacroItem.GetValue " + FName, E);
    throw;
  }
  FValueKnown = true;
  // After success the table, field and procedure are dropped, so the record is never read again
  // for this value.
  FRecordTable = nullptr;
  FRecordField = nullptr;
  FRecordValueProc = nullptr;
  return FValue;
}

void TMacro::SetValue(std::string AValue) {
  FValue = std::move(AValue);
  FValueKnown = true;
}

void TMacro::SetRecordField(TNuvraField& AField, TID ARecord) {
  FRecordTable = AField.GetTable();
  FRecordField = &AField;
  FRecord = std::move(ARecord);
  FValueKnown = false;
}

void TMacro::SetRecordValueProc(TNuvraTable& ATable, TID ARecord, TMacroRecordValueProc AProc) {
  FRecordTable = &ATable;
  FRecordValueProc = std::move(AProc);
  FRecord = std::move(ARecord);
  FValueKnown = false;
}

std::string TMacro::ComputeValue() {
  // In definition mode no table is read and the value is "".
  if (FOwner.FillMode() == TMacrosFillMode::mfmDefine) return {};
  // A record field takes precedence over a value procedure.
  if (FRecordField != nullptr) return ValueOfRecord([this] { return FieldText(*FRecordField); });
  return ValueOfRecord(FRecordValueProc);
}

std::string TMacro::ValueOfRecord(const std::function<std::string()>& AText) {
  const TNuvraTableReadGuard read(*FRecordTable);
  // A record that cannot be located gives "".
  return FRecordTable->Locate(FRecord) ? AText() : std::string();
}

std::string TMacro::FieldText(TNuvraField& AField) const {
  // moCurrToText is checked before the time options, and a null amount counts as 0.
  if (FOptions.Contains(TMacroOption::moCurrToText)) {
    const TVariant amount = AField.AsVariant();
    return MacroAmountInWords(amount.IsNull() ? 0.0 : amount.AsFloat(), FOwner.AmountSettings());
  }
  const bool hours = FOptions.Contains(TMacroOption::moTimeHours);
  if (hours || FOptions.Contains(TMacroOption::moTimeMinutes)) {
    if (AField.IsNull()) return {};
    auto* time = dynamic_cast<TNuvraCustomDateTimeField*>(&AField);
    // A custom date-time field gives its local value; any other field gives its variant's
    // date-time.
    const TDateTime value = time != nullptr ? time->LocalValue() : AField.AsVariant().AsDateTime();
    // "hh" formats the hours and "nn" the minutes.
    return FormatDateTime(hours ? "hh" : "nn", value);
  }
  return AField.AsDisplayText({TNuvraDisplayValueOption::dvoMacroValue});
}

}  // namespace nuvra
