#pragma once
// TNuvraDateTimeFields: a date field and a time field that together hold one moment, optionally kept in
// universal time and shown in local time.

#include <string>
#include <string_view>

#include "unNuvraDataCell.h"
#include "unNuvraFieldKindsDateTime.h"

namespace nuvra {

// A compound cell owning the date field ANamePrefix + "Date" and the time field ANamePrefix + "Time". With
// foDateTimeIsGMT on the date field the pair stores universal time; ValueLocal and the fields' display texts
// give local time.
class TNuvraDateTimeFields : public TNuvraCustomDataCell, private TNuvraDateTimePairLink {
 public:
  // CreateEx: the date field gets AOptions + ADateIncludeOptions, the time field AOptions + ATimeIncludeOptions.
  TNuvraDateTimeFields(TNuvraCustomFieldsContainer* AOwner, std::string_view ANamePrefix, std::string_view ADateCaption,
                       std::string_view ATimeCaption, TNuvraFieldOptions AOptions = {},
                       TNuvraFieldOptions ADateIncludeOptions = {}, TNuvraFieldOptions ATimeIncludeOptions = {});

  TNuvraDateField* Date() const { return FDate; }
  TNuvraTimeField* Time() const { return FTime; }
  bool KeepsUniversalTime() const { return FDate->HasOption(TNuvraFieldOption::foDateTimeIsGMT); }

  // Date plus time of the current record; 0 when both are empty.
  TDateTime Value();
  // A non-zero date-time puts its whole days into Date and its fraction into Time; 0 clears both.
  void SetValue(TDateTime AValue);
  // Value in local time when the pair keeps universal time and Value is not 0; otherwise Value.
  TDateTime ValueLocal() override;
  // Converts a local date-time to universal time first when the pair keeps universal time.
  void SetValueLocal(TDateTime AValue);

  // The date's display text, a blank and the time's display text, trimmed.
  std::string AsDisplayText(TNuvraDisplayValueOptions AOptions = {});
  // The date's sort text, "-" and the time's sort text.
  std::string AsSortValue();
  // From another date-and-time group: when exactly one of the two keeps universal time the moment is carried
  // over through local time; otherwise (and from any other cell) field by field.
  void Copy(TNuvraCustomDataCell& ASource) override;

 private:
  TNuvraDateField* FDate;  // sub-node, owned as such
  TNuvraTimeField* FTime;  // sub-node, owned as such
};

}  // namespace nuvra
