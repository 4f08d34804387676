/*
 * Implements the date-and-time pair by delegating to its two sub-fields. Reading combines the date
 * and the time, writing splits a moment into whole days and a fraction, and 0 stands for empty.
 * Conversion to local time applies only when the date field carries the universal-time option.
 */
#include "unDateTimeGroup.h"

#include "cuText.h"
#include "unNuvraFieldFactories.h"

namespace nuvra {

TNuvraDateTimeFields::TNuvraDateTimeFields(TNuvraCustomFieldsContainer* AOwner, std::string_view ANamePrefix,
                                           std::string_view ADateCaption, std::string_view ATimeCaption,
                                           TNuvraFieldOptions AOptions, TNuvraFieldOptions ADateIncludeOptions,
                                           TNuvraFieldOptions ATimeIncludeOptions)
    : TNuvraCustomDataCell(AOwner),
      FDate(AddDateField(this, std::string(ANamePrefix) + "Date", ADateCaption, false, AOptions + ADateIncludeOptions)),
      FTime(AddTimeField(this, std::string(ANamePrefix) + "Time", ATimeCaption, AOptions + ATimeIncludeOptions)) {
  // Both fields point back to the pair through its private TNuvraDateTimePairLink base.
  FDate->SetPairLink(this);
  FTime->SetPairLink(this);
}

TDateTime TNuvraDateTimeFields::Value() { return ComposeDateTime(FDate->Value(), FTime->Value()); }

void TNuvraDateTimeFields::SetValue(TDateTime AValue) {
  // 0 means no moment, so both fields are cleared instead of storing midnight of day zero.
  if (AValue == 0) {
    FDate->Clear();
    FTime->Clear();
    return;
  }
  FDate->SetValue(DateOf(AValue));
  FTime->SetValue(TimeOf(AValue));
}

TDateTime TNuvraDateTimeFields::ValueLocal() {
  const TDateTime value = Value();
  // 0 is passed through unchanged, so an empty pair never turns into a bare time-zone offset.
  return KeepsUniversalTime() && value != 0 ? GMTToLocal(value) : value;
}

void TNuvraDateTimeFields::SetValueLocal(TDateTime AValue) {
  SetValue(KeepsUniversalTime() && AValue != 0 ? LocalToGMT(AValue) : AValue);
}

std::string TNuvraDateTimeFields::AsDisplayText(TNuvraDisplayValueOptions AOptions) {
  // Trim drops the joining blank when one side is empty, for example a date with no time.
  return Trim(FDate->AsDisplayText(AOptions) + " " + FTime->AsDisplayText(AOptions));
}

std::string TNuvraDateTimeFields::AsSortValue() { return FDate->AsSortValue() + "-" + FTime->AsSortValue(); }

void TNuvraDateTimeFields::Copy(TNuvraCustomDataCell& ASource) {
  auto* source = dynamic_cast<TNuvraDateTimeFields*>(&ASource);
  // With mixed storage, copying field by field would shift the moment by the local offset, so it
  // goes through local time. The same storage, or any other cell, uses the base copy.
  if (source != nullptr && source->KeepsUniversalTime() != KeepsUniversalTime())
    return SetValueLocal(source->ValueLocal());
  TNuvraCustomDataCell::Copy(ASource);
}

}  // namespace nuvra
