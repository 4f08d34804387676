/*
 * Text forms of date and time fields: null gives empty text, dates display day-first and sort
 * year-first, and times pick seconds by option.
 */
#include "unNuvraFieldKindsDateTime.h"

#include "cuKnot.h"

namespace nuvra {

std::string TNuvraDateField::AsStringYYYYMMDD() {
  return IsNull() ? std::string() : FormatDateTime("yyyy.mm.dd", Value());
}

std::string TNuvraDateField::AsDisplayText(TNuvraDisplayValueOptions) {
  return IsNull() ? std::string() : FormatDateTime("dd.mm.yyyy", LocalValue());
}

TDateTime TNuvraDateField::ParseKnotForm(std::string_view AText) const {
  return ExtractDateTime(AText, 0, true, false);
}

std::string TNuvraTimeField::AsStringHHNN() { return IsNull() ? std::string() : FormatDateTime("hh:nn", Value()); }

std::string TNuvraTimeField::AsDisplayText(TNuvraDisplayValueOptions AOptions) {
  // Unlike dates, time fields produce text for null when dvoNoSkipEmpty is given.
  if (IsNull() && !AOptions.Contains(TNuvraDisplayValueOption::dvoNoSkipEmpty)) return {};
  return FormatDateTime(HasOption(TNuvraFieldOption::foTimeSeconds) ? "hh:nn:ss" : "hh:nn", LocalValue());
}

std::string TNuvraTimeField::KnotForm(TDateTime AValue) const {
  // Knot form looks at foTimeFieldUseSeconds, while display looks at foTimeSeconds, so the two
  // forms can differ in whether seconds appear.
  return FormatDateTime(HasOption(TNuvraFieldOption::foTimeFieldUseSeconds) ? "hh:nn:ss" : "hh:nn", AValue);
}

TDateTime TNuvraTimeField::ParseKnotForm(std::string_view AText) const {
  return ExtractDateTime(AText, 0, false, true);
}

}  // namespace nuvra
