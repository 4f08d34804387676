/*
 * Routes every clock reading through the virtual LocalDateTime, so a derived clock that overrides
 * it changes the dates, times and GMT values at once. The newest constructed object is registered
 * process-wide, and ClockLocalDateTime falls back to the system time when none exists.
 */
#include "unDateTime.h"

namespace nuvra {

namespace {
TDateTimeObject* GDateTimeObject = nullptr;
}  // namespace

TDateTimeObject::TDateTimeObject() { GDateTimeObject = this; }

TDateTimeObject::~TDateTimeObject() {
  // A later clock object stays registered when an earlier one is destroyed.
  if (GDateTimeObject == this) GDateTimeObject = nullptr;
}

TDateTime TDateTimeObject::LocalDateTime() const { return Now(); }
TDateTime TDateTimeObject::LocalDate() const { return DateOf(LocalDateTime()); }
TDateTime TDateTimeObject::LocalTime() const { return TimeOf(LocalDateTime()); }
TDateTime TDateTimeObject::GMTDateTime() const { return nuvra::LocalToGMT(LocalDateTime()); }
TDateTime TDateTimeObject::GMTDate() const { return DateOf(GMTDateTime()); }
TDateTime TDateTimeObject::GMTTime() const { return TimeOf(GMTDateTime()); }
TDateTime TDateTimeObject::LocalToGMT(TDateTime ALocal) const { return nuvra::LocalToGMT(ALocal); }
TDateTime TDateTimeObject::GMTToLocal(TDateTime AGMT) const { return nuvra::GMTToLocal(AGMT); }

TDateTimeObject* DateTimeObject() { return GDateTimeObject; }

TDateTime ClockLocalDateTime() { return GDateTimeObject != nullptr ? GDateTimeObject->LocalDateTime() : Now(); }

}  // namespace nuvra
