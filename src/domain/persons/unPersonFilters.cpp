/*
 * Decides for one identifier whether an age-filtered person list keeps it.
 */
#include "unPersonFilters.h"

#include "unPersonTexts.h"

namespace nuvra {

bool KeptByAgeFilter(const std::optional<TPersonAgeFacts>& APerson, const TAgeFilter& AFilter, TDateTime ANow) {
  // Companies are dropped first, so even a company without a birthday is dropped when UnknownAge
  // is set.
  if (APerson && APerson->IsCompany) return false;
  if (!APerson || APerson->Birthday == 0) return AFilter.UnknownAge;
  const TDateTime onDate = AFilter.AgeOnDate != 0 ? AFilter.AgeOnDate : ANow;
  return AgeInYears(APerson->Birthday, onDate) >= AFilter.AdultMinYears ? AFilter.Adult : AFilter.Children;
}

}  // namespace nuvra
