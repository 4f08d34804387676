/*
 * Turns a stay and a moment in it into a TPriceUnit counted in whole minutes, then works out the
 * price a rule document gives that unit. TValueOnRun holds one lookup: its constructor fixes the
 * unit's week day through the context's TPriceWeekDays, which may override the calendar day, and
 * the rule's base value for that day. Run walks the items in order, skips those outside their
 * week-day, piece or hour bounds, and merges each applicable value by its apply mode.
 * TPriceWeekDays shares one overrides map between copies and re-reads the Days table only when the
 * table, its version or its record count changes. TPriceLookupScope makes a context current for
 * nested lookups, so formulas compiled in TPriceFormulas are reused across units.
 */
#include "unPriceValueOn.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "cuFormulaValues.h"
#include "cuLog.h"
#include "unDaysTable.h"
#include "unDomainTableVars.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraTableGuards.h"
#include "unVariablesFormula.h"

namespace nuvra {

namespace {

using enum TPricesTableValueItemKind;

constexpr std::int64_t cMinutesPerHour = 60;
// The average month of whole-month counts: 30.4375 days.
constexpr std::int64_t cMinutesPerAverageMonth = 43830;

constexpr std::string_view cLogWhere = "Prices.ValueOn";

// The distance is taken as an absolute value and truncated, so the order of A and B does not
// matter; e.g. minutes 0 and 2879 with a 1440-minute unit give 1.
std::int64_t WholeUnitsBetween(std::int64_t A, std::int64_t B, std::int64_t AUnitMinutes) {
  return std::llabs(B - A) / AUnitMinutes;
}

// The unit that begins at AOn of a stay from AStart to AFinish counted in units of AUnitMinutes: its index
// is the whole units from the start, the count the whole units of the stay plus one.
TPriceUnit UnitOfStay(TDateTime AStart, TDateTime AFinish, TDateTime AOn, std::int64_t AUnitMinutes) {
  const std::int64_t start = MinuteNumber(AStart);
  const std::int64_t finish = MinuteNumber(AFinish);
  const std::int64_t on = MinuteNumber(AOn);
  return {WholeUnitsBetween(start, on, AUnitMinutes), WholeUnitsBetween(start, finish, AUnitMinutes) + 1, on, start,
          finish};
}

// DayNumber floors, so negative minutes also give an hour from 0 to 23: minute -30 is day -1,
// offset 1410, hour 23.
int HourOfMinute(std::int64_t AMinute) {
  return int((AMinute - DayNumber(AMinute) * cMinutesPerDay) / cMinutesPerHour);
}

// Base × percent / 100, rounded once to the nearest ten-thousandth, halves to even.
TCurrency PercentOf(TCurrency ABase, TCurrency APercent) {
  // The raw values are multiplied in the wide type and divided by Scale × 100, and the remainder
  // decides the rounding. An exact half moves to the even quotient, so a quotient of 2 stays 2 and
  // a quotient of 3 becomes 4. A negative product rounds away from zero.
  constexpr TCurrencyWide divisor = TCurrencyWide(TCurrency::Scale) * 100;
  const TCurrencyWide product = TCurrencyWide(ABase.Raw()) * APercent.Raw();
  TCurrencyWide quotient = product / divisor;
  const TCurrencyWide remainder = product % divisor;
  const TCurrencyWide twice = (remainder < 0 ? -remainder : remainder) * 2;
  if (twice > divisor || (twice == divisor && quotient % 2 != 0)) quotient += product < 0 ? -1 : 1;
  return TCurrency::FromRaw(static_cast<std::int64_t>(quotient));
}

// One lookup: the unit, its week day and base value, and the context.
class TValueOnRun {
 public:
  // FWeekDay must be set before FBase reads it; this holds because FWeekDay is declared before
  // FBase. FUnit and FContext only reference the caller's objects.
  TValueOnRun(const TPricesTableDateItem& ARule, const TPriceUnit& AUnit, TPriceLookupContext& AContext)
      : FUnit(AUnit),
        FContext(AContext),
        FWeekDay(AContext.WeekDays.WeekDayOf(DayNumber(AUnit.OnMinute))),
        FBase(ARule.BaseValue(FWeekDay)) {}

  // The first value that applies seeds the result, whatever its apply mode. A Null value leaves
  // the result empty, so the next applying item seeds it instead. Without any value the base is
  // returned as it is; a merged value is rounded with RoundTo2. A pnimBreak item that applied
  // stops the walk.
  TNullableCurrency Run(const TPricesTableDateItem& ARule) {
    TNullableCurrency result;
    for (const TPricesTableValueItem& item : ARule.Items) {
      if (IsSkipped(item)) continue;
      const std::optional<TNullableCurrency> value = Evaluate(item);
      if (!value) continue;
      Apply(result, *value, item.ApplyMode);
      if (item.NextItemsMode == TPricesTableValueItemNextItemsMode::pnimBreak) return result;
    }
    if (!result) return FBase;
    return result->RoundTo2();
  }

 private:
  // A zero bound means no bound. Piece bounds compare with the 0-based index, and hour bounds
  // include both ends: FromHour 9 and ToHour 17 keep units that start at hours 9 through 17.
  bool IsSkipped(const TPricesTableValueItem& AItem) const {
    const int hour = HourOfMinute(FUnit.OnMinute);
    return AItem.WeekDaysIgnored.Contains(FWeekDay) ||
           (AItem.PieceIndexFrom != 0 && FUnit.Index < AItem.PieceIndexFrom) ||
           (AItem.PieceIndexTo != 0 && FUnit.Index > AItem.PieceIndexTo) ||
           (AItem.FromHour != 0 && hour < AItem.FromHour) || (AItem.ToHour != 0 && hour > AItem.ToHour);
  }

  // Whatever the mode, an empty result simply takes the value. pamLowOnly and pamHighOnly ignore a
  // Null value and keep the smaller or larger amount. pamAppy replaces the result, even with Null.
  static void Apply(TNullableCurrency& AResult, const TNullableCurrency& AValue, TPricesTableValueItemApplyMode AMode) {
    if (!AResult) {
      AResult = AValue;
      return;
    }
    switch (AMode) {
      case TPricesTableValueItemApplyMode::pamAppy: AResult = AValue; break;
      case TPricesTableValueItemApplyMode::pamLowOnly:
        if (AValue && *AValue < *AResult) AResult = AValue;
        break;
      case TPricesTableValueItemApplyMode::pamHighOnly:
        if (AValue && *AValue > *AResult) AResult = AValue;
        break;
    }
  }

  // The item's value when it applies; nothing when it does not.
  std::optional<TNullableCurrency> Evaluate(const TPricesTableValueItem& AItem) {
    // Example for pikMoreThanPieces with NextPiecesOnly: with Pieces 3 on a 5-day stay, days 0–2
    // get the base value and days 3–4 the item's value. pikThPiece hits every Pieces-th unit
    // counted from one, so Pieces 3 hits indexes 2, 5 and 8. A kind outside this switch never
    // applies.
    switch (AItem.Kind) {
      case pikMoreThanPieces:
        if (!MoreThanPiecesApplies(AItem)) return std::nullopt;
        return AItem.NextPiecesOnly && FUnit.Index < AItem.Pieces ? FBase : OwnValue(AItem);
      case pikThPiece:
        if (AItem.Pieces <= 0 || (FUnit.Index + 1) % AItem.Pieces != 0) return std::nullopt;
        return OwnValue(AItem);
      case pikAllWeekDaysUsed:
        if (!AllWeekDaysUsed(AItem)) return std::nullopt;
        return OwnValue(AItem);
      case pikCustom: return FormulaValue(AItem);
    }
    return std::nullopt;
  }

  // A percent item needs both its own value and the base. If either is Null the result is Null,
  // but it is still passed to Apply.
  TNullableCurrency OwnValue(const TPricesTableValueItem& AItem) const {
    if (!AItem.ValueIsPercent) return AItem.Value;
    if (!AItem.Value || !FBase) return std::nullopt;
    return PercentOf(*FBase, *AItem.Value);
  }

  // Pieces <= K, K being the unit count or, with an hour window, the hours of the stay inside the window of
  // the stay's first day.
  bool MoreThanPiecesApplies(const TPricesTableValueItem& AItem) const {
    // With a window, Pieces counts hours against minutes: Pieces 2 needs at least 120 minutes of
    // the stay inside the window.
    if (AItem.FromHour == 0 && AItem.ToHour == 0) return AItem.Pieces <= FUnit.Count;
    return std::int64_t(AItem.Pieces) * cMinutesPerHour <= MinutesInHourWindow(AItem);
  }

  // The result is nonzero only for a unit on the stay's first day that starts inside the half-open
  // window. It is the overlap of the window with the whole stay. A ToHour of 0, or of 24 or more,
  // ends the window at midnight. E.g. for a stay from 20:00 to 10:00 the next day, a window of
  // 18–23 and a unit at 21:00, the result is 23:00 − 20:00 = 180 minutes.
  std::int64_t MinutesInHourWindow(const TPricesTableValueItem& AItem) const {
    const std::int64_t startDay = DayNumber(FUnit.StartMinute);
    if (DayNumber(FUnit.OnMinute) != startDay) return 0;
    const std::int64_t dayStart = startDay * cMinutesPerDay;
    const std::int64_t windowStart = dayStart + std::int64_t(AItem.FromHour) * cMinutesPerHour;
    const std::int64_t windowFinish = AItem.ToHour == 0 || AItem.ToHour >= 24
                                          ? dayStart + cMinutesPerDay
                                          : dayStart + std::int64_t(AItem.ToHour) * cMinutesPerHour;
    if (FUnit.OnMinute < windowStart || FUnit.OnMinute >= windowFinish) return 0;
    const std::int64_t overlap = std::min(windowFinish, FUnit.FinishMinute) - std::max(windowStart, FUnit.StartMinute);
    return overlap > 0 ? overlap : 0;
  }

  // The unit's own week day must be in the set, so an empty set never applies. The stay's days are
  // taken from its first day to its last, both included.
  bool AllWeekDaysUsed(const TPricesTableValueItem& AItem) const {
    if (!AItem.WeekDaysUsed.Contains(FWeekDay)) return false;
    const TWeekDaySet stayDays =
        FContext.WeekDays.WeekDaysOf(DayNumber(FUnit.StartMinute), DayNumber(FUnit.FinishMinute));
    return stayDays.ContainsAll(AItem.WeekDaysUsed);
  }

  // The formula's number; a formula that fails or gives no number is logged and does not apply.
  std::optional<TNullableCurrency> FormulaValue(const TPricesTableValueItem& AItem) {
    TVariablesFormula& formula = FContext.Formulas.Formula(AItem.Formula);
    // The error is checked before any variable is set, so a formula with an error is never
    // calculated.
    if (const std::string error = formula.GetError(); !error.empty()) {
      WriteError(std::string(cLogWhere) + ": " + error + " (" + AItem.Formula + ")");
      return std::nullopt;
    }
    SetVariables(formula);
    try {
      const TVariant result = formula.CalcValue();
      // A Null result or the false text means the item does not apply, so a formula can work as a
      // condition. Any other result must convert to a currency; if it does not, the EFormula below
      // is caught and logged.
      if (result.IsNull() || FaText(result) == cFaFalseText) return std::nullopt;
      TCurrency value;
      if (!TCurrency::TryFromDouble(FaNumber(result), value))
        throw EFormula("Не удается преобразовать \"" + FaText(result) + "\" в число");
      return TNullableCurrency(value);
    } catch (const EFormula& E) {
      WriteError(cLogWhere, E);
      return std::nullopt;
    }
  }

  // The variables must be set before each CalcValue because all lookups of the context share one
  // compiled formula per text. Dates are whole day numbers, so the time of an hour stay is
  // dropped. INDEX is 1-based, unlike FUnit.Index, and DEFVALUE is an empty variant when the base
  // is Null.
  void SetVariables(TVariablesFormula& AFormula) const {
    AFormula.SetVariable("STARTDATE", TVariant::FromDateTime(double(DayNumber(FUnit.StartMinute))));
    AFormula.SetVariable("FINISHDATE", TVariant::FromDateTime(double(DayNumber(FUnit.FinishMinute))));
    AFormula.SetVariable("COUNT", TVariant(FUnit.Count));
    AFormula.SetVariable("INDEX", TVariant(FUnit.Index + 1));
    AFormula.SetVariable("WEEKDAY", TVariant(FWeekDay));
    AFormula.SetVariable("DEFVALUE", FBase ? TVariant(FBase->ToDouble()) : TVariant());
  }

  // These are references to the caller's objects, so a run must not outlive the ValueOn call that
  // made it.
  const TPriceUnit& FUnit;
  TPriceLookupContext& FContext;
  int FWeekDay;
  TNullableCurrency FBase;
};

}  // namespace

// Rounding to the nearest minute absorbs the drift of fractional-day doubles: 0.49999999 × 1440 =
// 719.99999856, which still gives minute 720.
std::int64_t MinuteNumber(TDateTime AMoment) { return std::llround(AMoment * double(cMinutesPerDay)); }

TDateTime MinuteToDateTime(std::int64_t AMinute) { return double(AMinute) / double(cMinutesPerDay); }

// This is floor division, so a negative minute belongs to the earlier day: minute -1 is day -1,
// not day 0.
std::int64_t DayNumber(std::int64_t AMinute) {
  return AMinute >= 0 ? AMinute / cMinutesPerDay : -((-AMinute + cMinutesPerDay - 1) / cMinutesPerDay);
}

// Example: a stay from the 1st to the 3rd gives Count 2 + 1 = 3, and the date of the 3rd gives
// index 2.
TPriceUnit DaysUnit(const TDatePeriod& APeriod, TDateTime AOnDate) {
  return UnitOfStay(APeriod.Start, APeriod.Finish, AOnDate, cMinutesPerDay);
}

TPriceUnit HoursUnit(const TDateTimePeriod& APeriod, TDateTime AOnDateTime) {
  // The finish is exclusive in hour mode, so UnitOfStay's count (whole hours plus one) is replaced
  // below: exactly 120 minutes gives Count (120 + 59) / 60 = 2, and 150 minutes gives 3. The index
  // still truncates.
  TPriceUnit unit = UnitOfStay(APeriod.Start, APeriod.Finish, AOnDateTime, cMinutesPerHour);
  // The stay's minutes rounded up to whole hours.
  unit.Count = (std::llabs(unit.FinishMinute - unit.StartMinute) + cMinutesPerHour - 1) / cMinutesPerHour;
  return unit;
}

// Months are blocks of 43830 minutes counted from Start, not calendar months. A 61-day stay is
// 87840 minutes, which gives 2 whole blocks and a Count of 3.
TPriceUnit MonthsUnit(const TDatePeriod& APeriod, TDateTime AOnDate) {
  return UnitOfStay(APeriod.Start, APeriod.Finish, AOnDate, cMinutesPerAverageMonth);
}

// The index and count are used as given, and the stay shrinks to the single moment. Week-day sets
// then see only that day, and hour windows find no minutes of overlap.
TPriceUnit ThingsUnit(int AThingIndex, int AThingCount, TDateTime AOnDate) {
  const std::int64_t on = MinuteNumber(AOnDate);
  return {AThingIndex, AThingCount, on, on, on};
}

// A Null override is stored as 0. WeekDayOf falls back to the calendar for 0 and for any value
// outside the week-day range. The loop moves the table's record cursor while the read guard is
// held.
std::shared_ptr<const TPriceWeekDays::TOverrides> TPriceWeekDays::ReadOverrides(TDaysTable& ADays) {
  auto overrides = std::make_shared<TOverrides>();
  TNuvraTableReadGuard read(ADays);
  for (int record = 0; record < ADays.RecordCount(); ++record) {
    ADays.SetCurrentRecordIndex(record);
    if (ADays.Date()->IsNull()) continue;
    const int weekDay = ADays.OverrideWeekDay()->IsNull() ? 0 : ADays.OverrideWeekDay()->Value();
    // The first record of a date decides, as a search of the table finds it.
    overrides->emplace(DayNumber(MinuteNumber(DateOf(ADays.Date()->Value()))), weekDay);
  }
  return overrides;
}

// The cache is a single function-static slot, so switching between two tables re-reads each one. A
// change of TableVersion or RecordCount also forces a re-read. Because the map is held through a
// shared_ptr to const, the TPriceWeekDays already handed out keep the old map alive after a
// re-read. A nullptr table gives calendar week days only.
TPriceWeekDays TPriceWeekDays::FromDaysTable(TDaysTable* ADays) {
  // The overrides last read, and the state of the table they were read from.
  struct TRead {
    const TDaysTable* Table = nullptr;
    int Version = 0;
    int RecordCount = 0;
    std::shared_ptr<const TOverrides> Overrides;
  };
  static TRead last;
  TPriceWeekDays weekDays;
  if (ADays == nullptr) return weekDays;
  TNuvraTableReference reference(*ADays);
  if (last.Table != ADays || last.Version != ADays->TableVersion() || last.RecordCount != ADays->RecordCount())
    last = {ADays, ADays->TableVersion(), ADays->RecordCount(), ReadOverrides(*ADays)};
  weekDays.FOverrides = last.Overrides;
  return weekDays;
}

// This is copy-on-write: the map is copied before the change, so copies that share it, and the
// cache in FromDaysTable, keep their own view.
void TPriceWeekDays::Override(std::int64_t ADay, int AWeekDay) {
  auto overrides = FOverrides ? std::make_shared<TOverrides>(*FOverrides) : std::make_shared<TOverrides>();
  (*overrides)[ADay] = AWeekDay;
  FOverrides = std::move(overrides);
}

// The day number is passed to DayOfTheWeek as a date value, since day numbers and the date's whole
// part count from the same origin.
int TPriceWeekDays::WeekDayOf(std::int64_t ADay) const {
  if (FOverrides) {
    const auto found = FOverrides->find(ADay);
    if (found != FOverrides->end() && found->second >= TWeekDaySet::cFirstDay && found->second <= TWeekDaySet::cLastDay)
      return found->second;
  }
  return DayOfTheWeek(double(ADay));
}

TWeekDaySet TPriceWeekDays::WeekDaysOf(std::int64_t AFromDay, std::int64_t AToDay) const {
  TWeekDaySet days;
  // The walk ends as soon as every week day was seen (seven days in a row without overrides).
  for (std::int64_t day = AFromDay; day <= AToDay && !days.IsFull(); ++day) days.Include(WeekDayOf(day));
  return days;
}

TPriceFormulas::TPriceFormulas() = default;
TPriceFormulas::~TPriceFormulas() = default;
TPriceFormulas::TPriceFormulas(TPriceFormulas&&) noexcept = default;
TPriceFormulas& TPriceFormulas::operator=(TPriceFormulas&&) noexcept = default;

// operator[] inserts an empty slot the first time a text is seen; that slot is then compiled once.
// The names listed here are the ones SetVariables assigns. The returned reference stays valid
// while this object lives, because unique_ptr keeps the formula at a fixed address even when the
// map rehashes.
TVariablesFormula& TPriceFormulas::Formula(const std::string& AText) {
  std::unique_ptr<TVariablesFormula>& formula = FFormulas[AText];
  if (!formula) {
    formula = std::make_unique<TVariablesFormula>(
        std::vector<std::string>{"STARTDATE", "FINISHDATE", "COUNT", "INDEX", "WEEKDAY", "DEFVALUE"});
    formula->SetFormula(AText);
  }
  return *formula;
}

// If DaysTable is not a TDaysTable, the cast gives nullptr and the week days are the calendar's.
// The formulas start empty.
TPriceLookupContext TPriceLookupContext::ForDataBase() {
  return {TPriceWeekDays::FromDaysTable(dynamic_cast<TDaysTable*>(DaysTable)), {}};
}

namespace {
// Each scope saves the previous pointer and restores it when destroyed, so scopes must end in
// reverse order of creation, as stack objects do.
TPriceLookupContext* GCurrentLookupContext = nullptr;
}

TPriceLookupScope::TPriceLookupScope()
    : FContext(TPriceLookupContext::ForDataBase()), FPrevious(GCurrentLookupContext) {
  GCurrentLookupContext = &FContext;
}

TPriceLookupScope::~TPriceLookupScope() { GCurrentLookupContext = FPrevious; }

TPriceLookupContext* TPriceLookupScope::Current() { return GCurrentLookupContext; }

// Each call builds a short-lived run that only references AUnit and AContext.
TNullableCurrency ValueOn(const TPricesTableDateItem& ARule, const TPriceUnit& AUnit, TPriceLookupContext& AContext) {
  return TValueOnRun(ARule, AUnit, AContext).Run(ARule);
}

}  // namespace nuvra
