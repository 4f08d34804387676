#pragma once
// The price a rule document gives one unit (a day, an hour, a month or a thing) of a stay: where the unit
// stands in its stay, the week days of dates with the "Days" overrides, and the evaluation of the items.
// Moments are counted in whole minutes, so no unit is gained or lost through floating-point drift.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "cuCurrency.h"
#include "cuDatePeriod.h"
#include "unPriceRules.h"

namespace nuvra {

class TDaysTable;
class TVariablesFormula;

inline constexpr std::int64_t cMinutesPerDay = 24 * 60;

// A moment as whole minutes since 30 December 1899 (rounded to the nearest minute).
std::int64_t MinuteNumber(TDateTime AMoment);
TDateTime MinuteToDateTime(std::int64_t AMinute);
// The day of a minute number, as whole days since 30 December 1899.
std::int64_t DayNumber(std::int64_t AMinute);

// Where one unit stands in its stay: its 0-based index I, the unit count C, the moment it begins, and the
// stay's bounds as the lookup was given them.
struct TPriceUnit {
  std::int64_t Index = 0;
  std::int64_t Count = 0;
  std::int64_t OnMinute = 0;
  std::int64_t StartMinute = 0;
  std::int64_t FinishMinute = 0;
};

// Day mode: the stay's days [AFrom, ATo] (inclusive), the day AOnDate.
TPriceUnit DaysUnit(const TDatePeriod& APeriod, TDateTime AOnDate);
// Hour mode: the stay's moments [Start, Finish), the hour that begins at AOnDateTime.
TPriceUnit HoursUnit(const TDateTimePeriod& APeriod, TDateTime AOnDateTime);
// Month mode: the stay's days [AFrom, ATo] (inclusive), the month that begins on AOnDate.
TPriceUnit MonthsUnit(const TDatePeriod& APeriod, TDateTime AOnDate);
// Thing mode: thing AThingIndex of AThingCount on AOnDate.
TPriceUnit ThingsUnit(int AThingIndex, int AThingCount, TDateTime AOnDate);

// The week days of dates: the ISO week day, except where the "Days" table overrides a date. Copies share
// the overrides until one of them overrides a date.
class TPriceWeekDays {
 public:
  TPriceWeekDays() = default;
  // The overrides of ADays (none when ADays is nullptr), read again only after the table's data changed.
  static TPriceWeekDays FromDaysTable(TDaysTable* ADays);
  void Override(std::int64_t ADay, int AWeekDay);
  int WeekDayOf(std::int64_t ADay) const;
  // The week days that occur among the days AFromDay ... AToDay.
  TWeekDaySet WeekDaysOf(std::int64_t AFromDay, std::int64_t AToDay) const;

 private:
  using TOverrides = std::map<std::int64_t, int>;  // day number -> week day (0: the day's own)
  static std::shared_ptr<const TOverrides> ReadOverrides(TDaysTable& ADays);
  std::shared_ptr<const TOverrides> FOverrides;
};

// The compiled formulas of custom items, one per formula text, kept for the lookups of one pricing.
class TPriceFormulas {
 public:
  TPriceFormulas();
  ~TPriceFormulas();
  TPriceFormulas(TPriceFormulas&&) noexcept;
  TPriceFormulas& operator=(TPriceFormulas&&) noexcept;
  TVariablesFormula& Formula(const std::string& AText);

 private:
  std::unordered_map<std::string, std::unique_ptr<TVariablesFormula>> FFormulas;  // owned
};

// What lookups read besides the rule documents. Make one per pricing and pass it to each lookup of it.
struct TPriceLookupContext {
  TPriceWeekDays WeekDays;
  TPriceFormulas Formulas;

  // The week days of the database's "Days" table.
  static TPriceLookupContext ForDataBase();
};

// One lookup context shared by every lookup made while the scope lives (the many units of one pricing), so
// that the "Days" overrides are read and the formulas compiled once. Scopes nest; the innermost is current.
class TPriceLookupScope {
 public:
  TPriceLookupScope();
  ~TPriceLookupScope();
  TPriceLookupScope(const TPriceLookupScope&) = delete;
  TPriceLookupScope& operator=(const TPriceLookupScope&) = delete;
  // The context of the innermost scope, or nullptr outside every scope.
  static TPriceLookupContext* Current();

 private:
  TPriceLookupContext FContext;
  TPriceLookupContext* FPrevious;
};

// Runs ALookup with the current scope's context, or with a context of its own outside every scope.
template <class TLookup>
auto WithPriceLookupContext(TLookup&& ALookup) {
  if (TPriceLookupContext* context = TPriceLookupScope::Current()) return ALookup(*context);
  TPriceLookupContext context = TPriceLookupContext::ForDataBase();
  return ALookup(context);
}

// The price ARule gives AUnit: Null when no item applies and the base value is Null.
TNullableCurrency ValueOn(const TPricesTableDateItem& ARule, const TPriceUnit& AUnit, TPriceLookupContext& AContext);

}  // namespace nuvra
