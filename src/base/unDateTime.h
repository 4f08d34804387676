#pragma once
// The clock object: the single source of "now" for domain code, in local time and in GMT.

#include "cuDateTime.h"

namespace nuvra {

// One per process, owned by the worker object; while it exists DateTimeObject() returns it.
class TDateTimeObject {
 public:
  TDateTimeObject();
  virtual ~TDateTimeObject();
  TDateTimeObject(const TDateTimeObject&) = delete;
  TDateTimeObject& operator=(const TDateTimeObject&) = delete;

  // The system's local time; virtual so that a test can put a clock with a fixed "now" in the worker's place
  // (every other reading goes through it).
  virtual TDateTime LocalDateTime() const;
  TDateTime LocalDate() const;    // its date part
  TDateTime LocalTime() const;    // its time part
  TDateTime GMTDateTime() const;  // local time converted by the system time zone
  TDateTime GMTDate() const;
  TDateTime GMTTime() const;
  TDateTime LocalToGMT(TDateTime ALocal) const;
  TDateTime GMTToLocal(TDateTime AGMT) const;
};

// The process's clock object, or nullptr before the worker created it / after it freed it.
TDateTimeObject* DateTimeObject();
// The clock object's local time; the system's while there is no clock object.
TDateTime ClockLocalDateTime();

}  // namespace nuvra
