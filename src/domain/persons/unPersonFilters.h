#pragma once
// The age filter of person lists: which persons a list keeps when it asks for adults, children and persons
// of unknown age.

#include <optional>

#include "cuDateTime.h"

namespace nuvra {

// What the filter asks for.
struct TAgeFilter {
  bool UnknownAge = false;  // keep identifiers without a record or without a birthday
  bool Adult = false;       // keep persons of at least AdultMinYears
  bool Children = false;    // keep younger persons
  int AdultMinYears = 18;
  TDateTime AgeOnDate = 0;  // the reference day; 0 for today
};

// What the filter sees of one identifier: nothing when it has no record, else whether it is a company and
// its birthday (0 when none).
struct TPersonAgeFacts {
  bool IsCompany = false;
  TDateTime Birthday = 0;
};

// Whether the list keeps the identifier: never a company; an unknown age only with UnknownAge; otherwise by
// whole years of 365.25 days on the reference day (ANow when AgeOnDate is 0).
bool KeptByAgeFilter(const std::optional<TPersonAgeFacts>& APerson, const TAgeFilter& AFilter, TDateTime ANow);

}  // namespace nuvra
