/*
 * Holds the two process-wide hooks, the booking offers and the price values, as plain pointers
 * that their installers set. It declares a table's fifteen price fields, five per time unit, and
 * resolves a record's price by list number. TRoomPriceLookup sends list 10 through the installed
 * offers and lists 0 to 5 to the matching day, hour or month field via ListIndex, then asks the
 * installed TPriceFieldValues. With no price values installed every lookup is Null. Captions are
 * rebuilt from general values each time UpdateCaptions runs.
 */
#include "unRoomPrices.h"

#include <algorithm>

#include "unGeneralValuesSource.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTable.h"

namespace nuvra {

namespace {

using enum TNuvraPricesFieldMode;

// Neither pointer is owned here; a new Set call replaces the previous pointer, and only a call
// with nullptr clears it.
TRoomBookingOffers* GRoomBookingOffers = nullptr;
TPriceFieldValues* GPriceFieldValues = nullptr;

// The stored names of one unit's lists 1 ... 5.
constexpr std::array<std::string_view, cPriceListCount> cPerHourNames = {
    "PricePerHour", "PricePerHour2", "PricePerHour3", "PricePerHour4", "PricePerHour5"};
constexpr std::array<std::string_view, cPriceListCount> cPerDayNames = {"Price", "Price2", "Price3", "PricePerDay4",
                                                                        "PricePerDay5"};
constexpr std::array<std::string_view, cPriceListCount> cPerMonthNames = {
    "PricePerMonth", "PricePerMonth2", "PricePerMonth3", "PricePerMonth4", "PricePerMonth5"};

// Declares one unit's five fields; AModule 0: none needed.
std::array<TNuvraPricesField*, cPriceListCount> AddUnitFields(
    TNuvraTable& ATable, const std::array<std::string_view, cPriceListCount>& ANames, TNuvraPricesFieldMode AMode,
    TModuleCode AModule) {
  std::array<TNuvraPricesField*, cPriceListCount> fields{};
  for (int i = 0; i < cPriceListCount; ++i) {
    fields[i] = AddPricesField(&ATable, ANames[i], ANames[i]);
    fields[i]->SetMode(AMode);
    // The day fields are passed 0 and so get no module requirement; hour and month fields each
    // need their module.
    if (AModule != 0) fields[i]->NeedModule(AModule);
  }
  return fields;
}

std::string_view UnitSuffix(TNuvraPricesFieldMode AMode) {
  switch (AMode) {
    case pfmHours: return " за час";
    case pfmMonths: return " за месяц";
    default: return " за сутки";
  }
}

// Lists 2 ... 5 keep their number; any other gives list 1.
int ListIndex(int APriceNumber) { return APriceNumber >= 2 && APriceNumber <= cPriceListCount ? APriceNumber - 1 : 0; }

// Both 0 and 1 pass and map to the list-1 field. Any number above five, including 10, fails and
// yields Null.
bool IsListNumber(int APriceNumber) { return APriceNumber >= 0 && APriceNumber <= cPriceListCount; }

}  // namespace

std::string PriceListName(int ANumber) {
  // Numbers below 2 collapse to list 1, so lists 0 and 1 share the key "81"; list 3 reads key
  // "83". Numbers above five skip the general value and use the fallback text.
  const int list = ANumber <= 1 ? 1 : ANumber;
  std::string name;
  if (TGeneralValuesSource* source = GeneralValuesSource(); source != nullptr && list <= cPriceListCount)
    name = source->GetValues(std::to_string(80 + list));
  if (!name.empty()) return name;
  // The fallback uses ANumber, not list: 0 gives the main-list name, 1 gives "Прайс 1".
  return ANumber == 0 ? "Основной прайс" : "Прайс " + std::to_string(ANumber);
}

TRoomPriceFields::TRoomPriceFields(TNuvraTable& ATable)
    : FPerHour(AddUnitFields(ATable, cPerHourNames, pfmHours, cHourlyOrdersModule)),
      FPerDay(AddUnitFields(ATable, cPerDayNames, pfmDays, 0)),
      FPerMonth(AddUnitFields(ATable, cPerMonthNames, pfmMonths, cMonthlyOrdersModule)) {
  // The captions are set once here, so the fields have captions before any later UpdateCaptions
  // call.
  UpdateCaptions();
}

const TRoomPriceFields::TFields& TRoomPriceFields::FieldsOf(TNuvraPricesFieldMode AMode) const {
  switch (AMode) {
    case pfmHours: return FPerHour;
    case pfmMonths: return FPerMonth;
    // Any mode other than hours or months selects the day lists.
    default: return FPerDay;
  }
}

TNuvraPricesField* TRoomPriceFields::Field(TNuvraPricesFieldMode AMode, int APriceNumber) const {
  return FieldsOf(AMode)[ListIndex(APriceNumber)];
}

std::array<TNuvraPricesField*, 3 * cPriceListCount> TRoomPriceFields::All() const {
  std::array<TNuvraPricesField*, 3 * cPriceListCount> all{};
  auto out = all.begin();
  // Copies the hour, day and month blocks in that order; out advances five slots per pass and
  // fills all fifteen.
  for (const TFields* fields : {&FPerHour, &FPerDay, &FPerMonth}) out = std::copy(fields->begin(), fields->end(), out);
  return all;
}

// The first list is the main one: list number 0.
void TRoomPriceFields::UpdateCaptions() {
  for (TNuvraPricesFieldMode mode : {pfmHours, pfmDays, pfmMonths})
    for (int i = 0; i < cPriceListCount; ++i)
      FieldsOf(mode)[i]->SetCaption(PriceListName(i == 0 ? 0 : i + 1) + std::string(UnitSuffix(mode)));
}

TRoomBookingOffers* RoomBookingOffers() { return GRoomBookingOffers; }
void SetRoomBookingOffers(TRoomBookingOffers* AOffers) { GRoomBookingOffers = AOffers; }

TPriceFieldValues* PriceFieldValues() { return GPriceFieldValues; }
void SetPriceFieldValues(TPriceFieldValues* AValues) { GPriceFieldValues = AValues; }

TVariant TRoomPriceLookup::PerDay(int APriceNumber, const TID& ARecord, TDateTime AFrom, TDateTime ATo,
                                  TDateTime AOnDate) const {
  // List 10 never reads a field directly; it goes through the booking offer first.
  if (APriceNumber == cBookingPriceNumber) return PerDayByOffer(ARecord, AFrom, ATo, AOnDate);
  return PerDayOfList(APriceNumber, ARecord, AFrom, ATo, AOnDate);
}

TVariant TRoomPriceLookup::PerDayOfList(int APriceNumber, const TID& ARecord, TDateTime AFrom, TDateTime ATo,
                                        TDateTime AOnDate) const {
  if (!IsListNumber(APriceNumber) || GPriceFieldValues == nullptr) return TVariant::Null();
  // Numbers 0 and 1 both select day field index 0.
  return GPriceFieldValues->InDaysPeriod(*FFields.Field(pfmDays, APriceNumber), ARecord, AFrom, ATo, AOnDate);
}

TVariant TRoomPriceLookup::PerDayByOffer(const TID& ARecord, TDateTime AFrom, TDateTime ATo, TDateTime AOnDate) const {
  const std::optional<TRoomBookingOffers::TOffer> offer =
      GRoomBookingOffers == nullptr ? std::nullopt : GRoomBookingOffers->OfferFor(FTable, ARecord, AFrom, ATo);
  // With AListOneWithoutOffer set, the record's own list-1 day price is used; otherwise the result
  // is Null. The categories table passes true.
  if (!offer) return FListOneWithoutOffer ? PerDayOfList(1, ARecord, AFrom, ATo, AOnDate) : TVariant::Null();
  // The offer's own price for the day wins; only when it is Null does the list the offer names
  // apply. A named list outside 0 to 5 gives Null.
  const TVariant own = GRoomBookingOffers->PricePerDay(offer->Record, AFrom, ATo, AOnDate);
  if (!own.IsNull()) return own;
  return PerDayOfList(offer->PriceNumber, ARecord, AFrom, ATo, AOnDate);
}

TVariant TRoomPriceLookup::PerHour(int APriceNumber, const TID& ARecord, const TDateTimePeriod& APeriod,
                                   TDateTime AOnDateTime) const {
  if (GPriceFieldValues == nullptr) return TVariant::Null();
  // Unlike day and month, the hour lookup does no list-number check: any number outside 2 to 5, 10
  // included, reads hour list 1.
  return GPriceFieldValues->InHoursPeriod(*FFields.Field(pfmHours, APriceNumber), ARecord, APeriod, AOnDateTime);
}

TVariant TRoomPriceLookup::PerMonth(int APriceNumber, const TID& ARecord, TDateTime AFrom, TDateTime ATo,
                                    TDateTime AOnDate) const {
  if (!IsListNumber(APriceNumber) || GPriceFieldValues == nullptr) return TVariant::Null();
  return GPriceFieldValues->InMonthsPeriod(*FFields.Field(pfmMonths, APriceNumber), ARecord, AFrom, ATo, AOnDate);
}

}  // namespace nuvra
