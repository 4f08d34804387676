/*
 * Reads and writes the price rule document as a knot tree. The root holds the week flag and the
 * base values, and each adjustment item is a child knot named "Item" whose parameters LoadFromKnot
 * and SaveToKnot map field by field. Saving leaves out zero bounds, Null money values and days
 * outside a set; loading reads those absences back as 0, Null and an empty set. Only the
 * parameters of an item's own Kind are written or read.
 */
#include "unPriceRules.h"

#include "cuKnot.h"
#include "cuText.h"

namespace nuvra {

namespace {

constexpr std::string_view cDocumentKnot = "Prices";
constexpr std::string_view cItemKnot = "Item";

// "W1" ... "W7", "WI1" ... "WI7".
std::string WeekDayParam(std::string_view APrefix, int AWeekDay) { return std::string(APrefix) + char('0' + AWeekDay); }

// A money number in the knot float format ("." separator; the last "," also counts as one); Null when the
// parameter is absent or does not read.
TNullableCurrency ReadMoney(const TKnot& AKnot, std::string_view AName) {
  // The last comma is replaced with a point, so "12,5" becomes "12.5". Empty text gives Null
  // without a parse attempt.
  std::string text = AKnot.ReadStr(AName);
  if (const std::size_t comma = text.rfind(','); comma != std::string::npos) text[comma] = '.';
  TCurrency value;
  if (text.empty() || !TryStrToCurrency(text, value)) return std::nullopt;
  return value;
}

void WriteMoney(TKnot& AKnot, std::string_view AName, const TNullableCurrency& AValue) {
  // A Null value writes nothing, so the parameter is absent and reads back as Null.
  if (AValue) AKnot.WriteStr(AName, CurrencyToStr(*AValue));
}

TWeekDaySet ReadWeekDays(const TKnot& AKnot, std::string_view APrefix) {
  TWeekDaySet days;
  for (int day = TWeekDaySet::cFirstDay; day <= TWeekDaySet::cLastDay; ++day)
    if (AKnot.ReadStr(WeekDayParam(APrefix, day)) == "1") days.Include(day);
  return days;
}

void WriteWeekDays(TKnot& AKnot, std::string_view APrefix, TWeekDaySet ADays) {
  for (int day = TWeekDaySet::cFirstDay; day <= TWeekDaySet::cLastDay; ++day)
    if (ADays.Contains(day)) AKnot.WriteStr(WeekDayParam(APrefix, day), "1");
}

void WriteIfNotZero(TKnot& AKnot, std::string_view AName, std::int32_t AValue) {
  if (AValue != 0) AKnot.WriteInt(AName, AValue);
}

// An enumeration stored as its number; absent or out of range keeps ACurrent.
template <class TEnum>
TEnum ReadEnum(const TKnot& AKnot, std::string_view AName, TEnum ACurrent, TEnum ALast) {
  // The range 0 ... ALast relies on the enumerators being numbered from 0, with ALast the highest;
  // for example ApplyMode ranges 0 ... 2, up to pamHighOnly.
  return static_cast<TEnum>(AKnot.ReadInt(AName, int(ACurrent), 0, int(ALast)));
}

}  // namespace

void TPricesTableValueItem::LoadFromKnot(const TKnot& AKnot) {
  // The kind is read first because it chooses which parameters are read next. Fields of the other
  // kinds keep their current values, such as Formula on an item that is not custom.
  Kind = ReadEnum(AKnot, "Kind", Kind, TPricesTableValueItemKind::pikCustom);
  WeekDaysIgnored = ReadWeekDays(AKnot, "WI");
  PieceIndexFrom = AKnot.ReadInt("PieceIndexFrom", 0);
  PieceIndexTo = AKnot.ReadInt("PieceIndexTo", 0);
  FromHour = AKnot.ReadInt("FromHour", 0);
  ToHour = AKnot.ReadInt("ToHour", 0);
  switch (Kind) {
    case TPricesTableValueItemKind::pikMoreThanPieces:
      // Both piece kinds store Pieces under the parameter "Days".
      Pieces = AKnot.ReadInt("Days", cDefaultPieces);
      NextPiecesOnly = AKnot.ReadBool("NextDaysOnly", false);
      break;
    case TPricesTableValueItemKind::pikThPiece: Pieces = AKnot.ReadInt("Days", cDefaultPieces); break;
    case TPricesTableValueItemKind::pikAllWeekDaysUsed: WeekDaysUsed = ReadWeekDays(AKnot, "W"); break;
    case TPricesTableValueItemKind::pikCustom: Formula = AKnot.ReadStr("Formula"); break;
  }
  Value = ReadMoney(AKnot, "Value");
  ValueIsPercent = AKnot.ReadBool("ValueIsPercent", false);
  ApplyMode = ReadEnum(AKnot, "ApplyMode", ApplyMode, TPricesTableValueItemApplyMode::pamHighOnly);
  NextItemsMode = ReadEnum(AKnot, "NextItemsMode", NextItemsMode, TPricesTableValueItemNextItemsMode::pnimContinue);
}

void TPricesTableValueItem::SaveToKnot(TKnot& AKnot) const {
  // Kind, ValueIsPercent and the two modes are always written; the bounds are written only when
  // they are not zero.
  AKnot.WriteInt("Kind", int(Kind));
  WriteWeekDays(AKnot, "WI", WeekDaysIgnored);
  WriteIfNotZero(AKnot, "PieceIndexFrom", PieceIndexFrom);
  WriteIfNotZero(AKnot, "PieceIndexTo", PieceIndexTo);
  WriteIfNotZero(AKnot, "FromHour", FromHour);
  WriteIfNotZero(AKnot, "ToHour", ToHour);
  switch (Kind) {
    case TPricesTableValueItemKind::pikMoreThanPieces:
      AKnot.WriteInt("Days", Pieces);
      AKnot.WriteBool("NextDaysOnly", NextPiecesOnly);
      break;
    case TPricesTableValueItemKind::pikThPiece: AKnot.WriteInt("Days", Pieces); break;
    case TPricesTableValueItemKind::pikAllWeekDaysUsed: WriteWeekDays(AKnot, "W", WeekDaysUsed); break;
    case TPricesTableValueItemKind::pikCustom: AKnot.WriteStr("Formula", Formula); break;
  }
  WriteMoney(AKnot, "Value", Value);
  AKnot.WriteBool("ValueIsPercent", ValueIsPercent);
  AKnot.WriteInt("ApplyMode", int(ApplyMode));
  AKnot.WriteInt("NextItemsMode", int(NextItemsMode));
}

// Items is a vector, so the returned reference stays valid only until the next append.
TPricesTableValueItem& TPricesTableDateItem::AddValueItem() { return Items.emplace_back(); }

std::string TPricesTableDateItem::GetAsPackedString() const {
  TKnot knot(cDocumentKnot);
  knot.SetDynamicChildren();
  // In week mode the single Value is not written, and otherwise the week values are not, so a
  // packed document holds only one of the two forms. Day d is WeekValues[d - 1]: W7 is
  // WeekValues[6], Sunday.
  if (Week) {
    knot.WriteStr("Week", "1");
    for (int day = TWeekDaySet::cFirstDay; day <= TWeekDaySet::cLastDay; ++day)
      WriteMoney(knot, WeekDayParam("W", day), WeekValues[day - 1]);
  } else {
    WriteMoney(knot, "Value", Value);
  }
  for (const TPricesTableValueItem& item : Items) item.SaveToKnot(*knot.AddKnot(cItemKnot));
  return TrimRight(knot.AsText());
}

void TPricesTableDateItem::SetAsPackedString(std::string_view AValue) {
  *this = {};
  TKnot knot;
  knot.SetAsText(AValue);
  Week = knot.ReadStr("Week") == "1";
  if (Week) {
    for (int day = TWeekDaySet::cFirstDay; day <= TWeekDaySet::cLastDay; ++day)
      WeekValues[day - 1] = ReadMoney(knot, WeekDayParam("W", day));
  } else {
    Value = ReadMoney(knot, "Value");
  }
  // Children with names other than "Item" are skipped, and items keep the order of their knots.
  for (TKnot* sub = knot.FirstKnot(); sub != nullptr; sub = sub->NextSiblingKnot())
    if (sub->Name() == cItemKnot) AddValueItem().LoadFromKnot(*sub);
}

bool TPricesTableDateItem::IsSimpleFixedValue(TNullableCurrency& AValue) const {
  // Week mode counts as not simple, even when all seven values are equal.
  if (!Items.empty() || Week) return false;
  AValue = Value;
  return true;
}

TNullableCurrency TPricesTableDateItem::BaseValue(int AWeekDay) const {
  if (!Week) return Value;
  // Outside week mode the day is ignored; in week mode a day outside 1 ... 7 gives Null.
  if (AWeekDay < TWeekDaySet::cFirstDay || AWeekDay > TWeekDaySet::cLastDay) return std::nullopt;
  return WeekValues[AWeekDay - 1];
}

}  // namespace nuvra
