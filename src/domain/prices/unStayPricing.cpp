/*
 * Turns a stay request into price rows, one row per item and stretch of equal unit price.
 * CalcPricing returns no rows when PriceNumber is -1. Otherwise it runs one TStayPricingRun, whose
 * Run takes four steps in order: set the period to minute numbers for the tariff, give each
 * location an entry of its free places, move each guest's chosen (item, place) pairs into
 * single-place entries at the front, then walk every entry one tariff unit at a time. Item facts
 * come only through TStayPricingItems. With UnionPrices, a unit that starts where an equal row
 * ends is added to that row, found through an index keyed by item and end minute.
 */
#include "unStayPricing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "unPriceValueOn.h"

namespace nuvra {

namespace {

constexpr std::int64_t cMinutesPerHour = 60;
// Used only by RemainderUnits, to count the months of a last stretch shorter than a calendar
// month.
constexpr std::int64_t cMinutesPerAverageMonth = 43830;  // 30.4375 days
// Used only by RowEnd, to turn the fractional part of a month count into minutes.
constexpr std::int64_t cMinutesPerMonthFraction = 30 * cMinutesPerDay;
// The values compared against TStayRoundModes: 999 and 1000 choose whole days down or up for day
// orders, and -1 turns off rounding for hour orders.
constexpr int cRoundDown = 999;
constexpr int cRoundUp = 1000;
constexpr int cNoRounding = -1;

// Any byte up to the space, control characters included, separates entries. The cast keeps bytes
// of 0x80 and above, such as UTF-8 text, from reading as negative and so as blanks.
bool IsBlank(char C) { return static_cast<unsigned char>(C) <= ' '; }

// The entries of a "+"-delimited text in which blanks also separate and double quotes group.
std::vector<std::string> AssocEntries(std::string_view AText) {
  std::vector<std::string> entries;
  std::size_t pos = 0;
  while (pos < AText.size()) {
    if (AText[pos] == '+' || IsBlank(AText[pos])) {
      ++pos;
      continue;
    }
    std::string entry;
    // Inside quotes a doubled quote gives one quote and a single quote closes the entry, so ""
    // yields an empty entry. A quote that is never closed takes the rest of the text. Example:
    // A+"B C"  D#2 gives A, B C and D#2.
    if (AText[pos] == '"') {
      for (++pos; pos < AText.size(); ++pos) {
        if (AText[pos] != '"') {
          entry += AText[pos];
        } else if (pos + 1 < AText.size() && AText[pos + 1] == '"') {
          entry += '"';
          ++pos;
        } else {
          ++pos;
          break;
        }
      }
    } else {
      while (pos < AText.size() && AText[pos] != '+' && !IsBlank(AText[pos])) entry += AText[pos++];
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The whole text must parse as an int; trailing characters, an empty text or an out-of-range value
// give 0. Example: "2" gives 2 and "2a" gives 0. A leading minus is accepted.
int PlaceNumber(std::string_view AText) {
  int place = 0;
  const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), place);
  return error == std::errc() && end == AText.data() + AText.size() ? place : 0;
}

// Truncates to the first minute of the day that DayNumber places AMinute in.
std::int64_t DayStart(std::int64_t AMinute) { return DayNumber(AMinute) * cMinutesPerDay; }

// Goes through TDateTime so that IncMonth, not a fixed minute count, sets the month's length.
std::int64_t AddMonths(std::int64_t AMinute, int AMonths) {
  return MinuteNumber(IncMonth(MinuteToDateTime(AMinute), AMonths));
}

// Minutes rounded to the nearest whole minute, halves to the even neighbour.
std::int64_t WholeMinutes(double AMinutes) { return static_cast<std::int64_t>(std::nearbyint(AMinutes)); }

// One item with the places it holds in the stay.
struct TPlacesEntry {
  TID Item;
  // The place numbers this entry still holds: 1 to the item's Places for an item's own entry, a
  // single place for a guest's entry.
  std::vector<int> Places;
  bool Found = false;  // the items table holds the item
};

// One run of CalcPricing: the normalised period, the entries, the rows with the index that finds the row a
// unit continues.
class TStayPricingRun {
 public:
  // FPlacesLeft starts at the request's place count and falls as entries are priced, capping the
  // guest counts of later entries.
  TStayPricingRun(const TStayPricingRequest& ARequest, TStayPricingItems& AItems, const TStayRoundModes& ARoundModes)
      : FRequest(ARequest), FItems(AItems), FRoundModes(ARoundModes), FPlacesLeft(ARequest.Places) {}

  // FillEntries must run before AssignGuestsToPlaces because guests take their places out of those
  // entries. Run moves FRows out, so it is meant to be called once.
  std::vector<TStayPriceRow> Run() {
    NormalisePeriod();
    FillEntries();
    AssignGuestsToPlaces();
    for (const TPlacesEntry& entry : FEntries) PriceEntry(entry);
    return std::move(FRows);
  }

 private:
  // The hours tariff keeps exact minutes and returns before the empty-period check, so an hour
  // stay whose start equals its finish prices nothing. Day and month stays that come out empty are
  // widened to one day.
  void NormalisePeriod() {
    FStart = MinuteNumber(FRequest.Period.Start);
    FFinish = MinuteNumber(FRequest.Period.Finish);
    switch (FRequest.TimeMode) {
      case TStayTimeMode::stmDays: NormaliseDays(); break;
      case TStayTimeMode::stmMonths:
        FStart = DayStart(FStart);
        FFinish = DayStart(FFinish);
        break;
      case TStayTimeMode::stmHours: return;
    }
    if (FFinish == FStart) FFinish = FStart + cMinutesPerDay;
  }

  void NormaliseDays() {
    const std::int64_t minutes = std::llabs(FFinish - FStart);
    FStart = DayStart(FStart);
    if (FRoundModes.DayOrdersRoundMode == cRoundDown)
      FFinish = FStart + minutes / cMinutesPerDay * cMinutesPerDay;
    else if (FRoundModes.DayOrdersRoundMode == cRoundUp)
      FFinish = FStart + (minutes + cMinutesPerDay - 1) / cMinutesPerDay * cMinutesPerDay;
    else
      FFinish = DayStart(FFinish);
  }

  // Each location gets its own entry in request order, repeated ones included. An unknown item
  // keeps an entry with no places and Found false, so it yields no rows and uses up no places.
  void FillEntries() {
    for (const TID& item : FRequest.Locations) {
      TPlacesEntry& entry = FEntries.emplace_back();
      entry.Item = item;
      const std::optional<int> places = FItems.Places(item);
      entry.Found = places.has_value();
      for (int place = 1; entry.Found && place <= *places; ++place) entry.Places.push_back(place);
    }
  }

  // Caches the flag for the run so that each item's flag is read from AItems once.
  bool PricePerClient(const TID& AItem) {
    const auto found = FPricePerClient.find(AItem);
    if (found != FPricePerClient.end()) return found->second;
    return FPricePerClient[AItem] = FItems.PricePerClient(AItem);
  }

  // The guests' own entries come first, in guest order, each with one place taken from the item's entry.
  void AssignGuestsToPlaces() {
    // Guest placement is skipped when there are no guests or the association texts do not pair
    // one-to-one with Clients.
    if (FRequest.Clients.empty() || FRequest.ClientToItemsAssocs.size() != FRequest.Clients.size()) return;
    // The number of guest entries made so far; each new one goes at this index. A pair is ignored
    // when its item is unknown, is not priced per guest, or has that place no longer free. A place
    // of 0, from a pair without "#", never matches because places start at 1.
    std::size_t insertAt = 0;
    for (const std::string& assoc : FRequest.ClientToItemsAssocs)
      for (const TItemPlace& pair : ParseClientToItemsAssoc(assoc))
        if (FItems.Places(pair.Item) && PricePerClient(pair.Item) && TakePlace(pair, insertAt)) ++insertAt;
  }

  // The search starts at AInsertAt so that guest entries already made are never split again.
  // Erasing at index and then inserting at AInsertAt is consistent because index is never below
  // AInsertAt. Example: [R1 {1, 2}] with R1#2 at 0 becomes [R1 {2}, R1 {1}].
  bool TakePlace(const TItemPlace& APair, std::size_t AInsertAt) {
    for (std::size_t index = AInsertAt; index < FEntries.size(); ++index) {
      std::vector<int>& places = FEntries[index].Places;
      const auto place = std::find(places.begin(), places.end(), APair.Place);
      if (FEntries[index].Item != APair.Item || place == places.end()) continue;
      places.erase(place);
      if (places.empty()) FEntries.erase(FEntries.begin() + std::ptrdiff_t(index));
      FEntries.insert(FEntries.begin() + std::ptrdiff_t(AInsertAt), TPlacesEntry{APair.Item, {APair.Place}, true});
      return true;
    }
    return false;
  }

  void PriceEntry(const TPlacesEntry& AEntry) {
    const int placeCount = static_cast<int>(AEntry.Places.size());
    if (AEntry.Found) {
      // With per-guest prices the count is the entry's places clamped to the places still left,
      // never below 0; otherwise it is 1. Example: Places 3 and two entries of 2 places give
      // counts 2 and 1.
      const double count = PricePerClient(AEntry.Item) ? std::max(0, std::min(placeCount, FPlacesLeft)) : 1;
      for (std::int64_t p = FStart; p < FFinish;) {
        const std::int64_t next = NextUnit(p);
        // Only a stretch that runs past FFinish gets a partial unit count; every full step counts
        // as 1.
        const double units = next > FFinish ? RemainderUnits(p, FFinish) : 1;
        AddRow(AEntry.Item, UnitPrice(AEntry.Item, p), units, count, p);
        p = next;
      }
    }
    FPlacesLeft -= placeCount;
  }

  // Day and month prices get the normalised first and last day of the stay plus the unit's day.
  // Hour prices get the whole period plus the unit's exact start.
  TNullableCurrency UnitPrice(const TID& AItem, std::int64_t AOn) {
    const int list = FRequest.PriceNumber;
    switch (FRequest.TimeMode) {
      case TStayTimeMode::stmDays:
        return FItems.PricePerDay(list, AItem, Moment(FStart), Moment(FFinish - cMinutesPerDay), Moment(DayStart(AOn)));
      case TStayTimeMode::stmMonths:
        return FItems.PricePerMonth(list, AItem, Moment(FStart), Moment(FFinish - cMinutesPerDay),
                                    Moment(DayStart(AOn)));
      case TStayTimeMode::stmHours:
        return FItems.PricePerHour(list, AItem, {Moment(FStart), Moment(FFinish)}, Moment(AOn));
    }
    return std::nullopt;
  }

  static TDateTime Moment(std::int64_t AMinute) { return MinuteToDateTime(AMinute); }

  // Months step by calendar month, so the minutes per unit vary.
  std::int64_t NextUnit(std::int64_t AMinute) const {
    switch (FRequest.TimeMode) {
      case TStayTimeMode::stmDays: return AMinute + cMinutesPerDay;
      case TStayTimeMode::stmHours: return AMinute + cMinutesPerHour;
      case TStayTimeMode::stmMonths: return AddMonths(AMinute, 1);
    }
    return AMinute + cMinutesPerDay;
  }

  // The tariff units of the last, shorter stretch from A to B.
  double RemainderUnits(std::int64_t A, std::int64_t B) const {
    // Day and month units count partial stretches up: any piece shorter than an average month is 1
    // month. For hours, mode -1 keeps the exact fraction, 1 to 999 round up to that many minutes,
    // and any other value rounds up to whole hours. Example: 25 minutes gives about 0.4167 with
    // -1, 0.5 with mode 15, and 1 otherwise.
    const std::int64_t minutes = std::llabs(B - A);
    switch (FRequest.TimeMode) {
      case TStayTimeMode::stmDays: return double(minutes / cMinutesPerDay + 1);
      case TStayTimeMode::stmMonths: return double(minutes / cMinutesPerAverageMonth + 1);
      case TStayTimeMode::stmHours: break;
    }
    const int mode = FRoundModes.HourOrdersRoundMode;
    if (mode == cNoRounding) return double(minutes) / double(cMinutesPerHour);
    if (mode >= 1 && mode <= 999) return double((minutes + mode - 1) / mode * mode) / double(cMinutesPerHour);
    return double((minutes + cMinutesPerHour - 1) / cMinutesPerHour);
  }

  // The moment a row of AUnits units that starts at AStart ends, in whole minutes.
  std::int64_t RowEnd(std::int64_t AStart, double AUnits) const {
    switch (FRequest.TimeMode) {
      case TStayTimeMode::stmDays: return AStart + WholeMinutes(AUnits * double(cMinutesPerDay));
      case TStayTimeMode::stmHours: return AStart + WholeMinutes(AUnits * double(cMinutesPerHour));
      case TStayTimeMode::stmMonths: break;
    }
    const double months = std::floor(AUnits);
    const double fraction = AUnits - months;
    const std::int64_t end = AddMonths(AStart, static_cast<int>(months));
    return fraction != 0 ? end + WholeMinutes(fraction * double(cMinutesPerMonthFraction)) : end;
  }

  // With united prices the first row (in row order) of the same item, price and count that ends at AStart
  // takes the units; otherwise a new row.
  void AddRow(const TID& AItem, const TNullableCurrency& APrice, double AUnits, double ACount, std::int64_t AStart) {
    // The key finds rows of this item that end exactly where this unit starts.
    const auto key = std::make_pair(AItem, AStart);
    if (FRequest.UnionPrices) {
      const auto ending = FRowsByEnd.find(key);
      if (ending != FRowsByEnd.end()) {
        for (const std::size_t index : ending->second) {
          TStayPriceRow& row = FRows[index];
          // Price and count must match exactly, count as a double.
          if (row.Price != APrice || row.Count != ACount) continue;
          row.Times += AUnits;
          // Returning straight after the erase is needed because the erase invalidates the set
          // being iterated. The row is then indexed again at its new end.
          ending->second.erase(index);
          if (ending->second.empty()) FRowsByEnd.erase(ending);
          IndexRowEnd(index);
          return;
        }
      }
    }
    // FromDate holds only the day of the first unit, so FRowStarts keeps the exact start minute
    // that RowEnd needs.
    FRows.push_back({AItem, Moment(DayStart(AStart)), ACount, AUnits, APrice});
    FRowStarts.push_back(AStart);
    IndexRowEnd(FRows.size() - 1);
  }

  void IndexRowEnd(std::size_t AIndex) {
    // Without UnionPrices nothing is indexed and FRowsByEnd stays empty.
    if (!FRequest.UnionPrices) return;
    const TStayPriceRow& row = FRows[AIndex];
    FRowsByEnd[{row.Location, RowEnd(FRowStarts[AIndex], row.Times)}].insert(AIndex);
  }

  // References to the caller's objects, which must outlive the run.
  const TStayPricingRequest& FRequest;
  TStayPricingItems& FItems;
  const TStayRoundModes& FRoundModes;
  int FPlacesLeft;
  // The stay in minute numbers after NormalisePeriod; units run from FStart up to FFinish.
  std::int64_t FStart = 0;
  std::int64_t FFinish = 0;
  std::vector<TPlacesEntry> FEntries;
  std::unordered_map<TID, bool> FPricePerClient;
  std::vector<TStayPriceRow> FRows;
  std::vector<std::int64_t> FRowStarts;  // each row's start with its time of day, for the end of the row
  // The rows by item and end, each set in row order.
  std::map<std::pair<TID, std::int64_t>, std::set<std::size_t>> FRowsByEnd;
};

}  // namespace

// Each entry splits at its first "#". Examples: R1#2 gives (R1, 2), R1 gives (R1, 0), R1#x gives
// (R1, 0) and #3 gives an empty item with place 3.
std::vector<TItemPlace> ParseClientToItemsAssoc(std::string_view AText) {
  std::vector<TItemPlace> pairs;
  for (const std::string& entry : AssocEntries(AText)) {
    const std::size_t sharp = entry.find('#');
    if (sharp == std::string::npos)
      pairs.push_back({entry, 0});
    else
      pairs.push_back({entry.substr(0, sharp), PlaceNumber(std::string_view(entry).substr(sharp + 1))});
  }
  return pairs;
}

std::vector<TStayPriceRow> CalcPricing(const TStayPricingRequest& ARequest, TStayPricingItems& AItems,
                                       const TStayRoundModes& ARoundModes) {
  // -1 is the request's "no prices" value, so no run is made and no rows are returned.
  if (ARequest.PriceNumber == -1) return {};
  return TStayPricingRun(ARequest, AItems, ARoundModes).Run();
}

}  // namespace nuvra
