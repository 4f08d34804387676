#pragma once
// The date and time field kinds.

#include "cuDateTime.h"
#include "cuTypedColumns.h"
#include "unNuvraNullableField.h"
#include "unRowValueCodes.h"

namespace nuvra {

class TNuvraEnumField;

// What the fields of a date-and-time group read from the group: its date-time as shown to people.
class TNuvraDateTimePairLink {
 public:
  virtual TDateTime ValueLocal() = 0;

 protected:
  ~TNuvraDateTimePairLink() = default;
};

// Date-times with a has-value flag, compared to the millisecond.
class TNuvraCustomDateTimeField : public TNuvraNullableValueField<TDateTimeColumn, TDateTime, TSameDateTime, false> {
 public:
  using TNuvraNullableValueField::TNuvraNullableValueField;
  // The value as shown to people: inside a date-and-time group, this field's part of the group's local
  // date-time (which differs from Value when the group keeps universal time).
  TDateTime LocalValue() { return FPairLink != nullptr ? PartOf(FPairLink->ValueLocal()) : Value(); }
  // Set by the group that owns the field (not owned; the group outlives its fields' use).
  void SetPairLink(TNuvraDateTimePairLink* ALink) { FPairLink = ALink; }

 protected:
  TVariant ToVariant(TDateTime AValue) const override { return TVariant::FromDateTime(AValue); }
  // The part of a date-time this kind holds: the day or the time of day.
  virtual TDateTime PartOf(TDateTime AValue) const = 0;

 private:
  TNuvraDateTimePairLink* FPairLink = nullptr;
};

// A date; the value 0 is null. Knot form "yyyy.mm.dd", display "dd.mm.yyyy", sort text "yyyy.mm.dd".
class TNuvraDateField final : public TNuvraCustomDateTimeField {
 public:
  using TNuvraCustomDateTimeField::TNuvraCustomDateTimeField;
  std::string FieldType() const override { return "Date"; }
  // The enumeration field holding the weekday of the date (AddDateField with weekday), or nullptr.
  TNuvraEnumField* PairWeekDayField() const { return FPairWeekDayField; }
  void SetPairWeekDayField(TNuvraEnumField* AField) { FPairWeekDayField = AField; }
  std::string AsStringYYYYMMDD();
  std::string AsDisplayText(TNuvraDisplayValueOptions AOptions = {}) override;
  std::string AsSortValue() override { return AsStringYYYYMMDD(); }

 protected:
  bool IsNullValue(TDateTime AValue) const override { return DateOf(AValue) == 0; }
  TDateTime FromVariant(const TVariant& AValue) const override { return DateOf(AValue.AsDateTime()); }
  TDateTime PartOf(TDateTime AValue) const override { return DateOf(AValue); }
  std::string KnotForm(TDateTime AValue) const override { return FormatDateTime("yyyy.mm.dd", AValue); }
  TDateTime ParseKnotForm(std::string_view AText) const override;
  void WriteColumnBlock(TCodecWriter& AStream, const std::vector<TDateTime>& AValues,
                        const TBooleanArray& ANulls) const override {
    WriteDateBlock(AStream, AValues, ANulls);
  }
  TNullableColumn<TDateArray> ReadColumnBlock(TCodecReader& AStream, std::size_t AMaxCount) const override {
    return ReadDateBlock(AStream, AMaxCount);
  }
  // Any time part of a day number is dropped.
  TDateTime ReadRowValue(TCodecReader& AStream, std::uint8_t ACode) const override {
    return DateOf(ReadRowDate(AStream, ACode));
  }

 private:
  TNuvraEnumField* FPairWeekDayField = nullptr;
};

// A time of day. Knot form "hh:nn:ss" with foTimeFieldUseSeconds, else "hh:nn"; display "hh:nn:ss" with
// foTimeSeconds, else "hh:nn"; sort text "hh:nn".
class TNuvraTimeField final : public TNuvraCustomDateTimeField {
 public:
  using TNuvraCustomDateTimeField::TNuvraCustomDateTimeField;
  std::string FieldType() const override { return "Time"; }
  std::string AsStringHHNN();
  std::string AsDisplayText(TNuvraDisplayValueOptions AOptions = {}) override;
  std::string AsSortValue() override { return AsStringHHNN(); }

 protected:
  TDateTime FromVariant(const TVariant& AValue) const override { return TimeOf(AValue.AsDateTime()); }
  TDateTime PartOf(TDateTime AValue) const override { return TimeOf(AValue); }
  std::string KnotForm(TDateTime AValue) const override;
  TDateTime ParseKnotForm(std::string_view AText) const override;
  void WriteColumnBlock(TCodecWriter& AStream, const std::vector<TDateTime>& AValues,
                        const TBooleanArray& ANulls) const override {
    WriteTimeBlock(AStream, AValues, ANulls, HasOption(TNuvraFieldOption::foTimeFieldUseSeconds));
  }
  TNullableColumn<TTimeArray> ReadColumnBlock(TCodecReader& AStream, std::size_t AMaxCount) const override {
    return ReadTimeBlock(AStream, AMaxCount);
  }
  TDateTime ReadRowValue(TCodecReader& AStream, std::uint8_t ACode) const override {
    return ReadRowTime(AStream, ACode);
  }
};

}  // namespace nuvra
