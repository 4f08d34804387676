/*
 * Builds the room categories table as named period records. It carries a description, a price
 * group, a per-guest price flag, early-arrival and late-departure service fields and a calculated
 * web-booking flag, and its creation is installed under its class name. Price fields come from the
 * price group by mode and number, and per-room-type price questions go to PriceLookup().
 * Refreshing general values also refreshes the price captions. Any data change resets the rooms
 * table's prices of today.
 */
#include "unRoomTypesTable.h"

#include "unDomainTableVars.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraIDField.h"
#include "unNuvraTableClass.h"
#include "unRoomsTable.h"
#include "unTableRegistry.h"

namespace nuvra {

namespace {

using enum TNuvraFieldOption;
using enum TNuvraPricesFieldMode;

constexpr TModuleCode cWebBookingModule = 1;
constexpr TModuleCode cServicesModule = 1073741824;

}  // namespace

TRoomTypesTable::TRoomTypesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                                 TNuvraTableOptions AOptions)
    : TNuvraTableWithNamedPeriodRecords(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Категории апартаментов");
  SetTableUserAccessItemName("Rooms");
  AddStringField(this, "Description", "Описание");
  // The price group is constructed in place after the description. The price-field accessors and
  // UpdateByGeneralValues dereference FPrices and rely on it being built here.
  FPrices.emplace(*this);
  FPricePerClient = AddBooleanField(this, "PriceForPerson", "Цена за каждого гостя");
  AddStayServices();
  // The web flag is calculated on reading, never stored, and read-only.
  FWebExists = AddBooleanField(this, "WebExists", "Бронирование на сайте", {foNoStore, foReadOnly});
  FWebExists->NeedModule(cWebBookingModule);
  // The flag is recalculated when the record's ID changes. It is true only when a booking-offers
  // object exists and it offers this category's current record.
  FWebExists->InitCalcByEvent({ID()}, [this](TNuvraField& AField) {
    TRoomBookingOffers* offers = RoomBookingOffers();
    static_cast<TNuvraBooleanField&>(AField).SetValue(offers != nullptr && offers->IsOffered(*this, Cur()));
  });
  KeepNotesLast();
}

// Early arrival (up to two hour bounds, then any earlier) and late departure, each with its service.
void TRoomTypesTable::AddStayServices() {
  // For BeforeStart, for example, this adds BeforeStart1Hours, BeforeStart1ServiceID,
  // BeforeStart2Hours, BeforeStart2ServiceID and BeforeStartElseServiceID. Each of them needs the
  // services module.
  for (std::string_view side : {"BeforeStart", "AfterEnd"}) {
    const std::string prefix(side);
    for (const char* step : {"1", "2"}) {
      AddIntegerField(this, prefix + step + "Hours", prefix + step + "Hours")->NeedModule(cServicesModule);
      AddRefField(this, prefix + step + "ServiceID", prefix + step + "ServiceID", ServicesTable)
          ->NeedModule(cServicesModule);
    }
    AddRefField(this, prefix + "ElseServiceID", prefix + "ElseServiceID", ServicesTable)->NeedModule(cServicesModule);
  }
}

// Each accessor picks the group's field by price mode (hours, days or months) and price number.
TNuvraPricesField* TRoomTypesTable::PricePerHourField(int APriceNumber) const {
  return FPrices->Field(pfmHours, APriceNumber);
}
TNuvraPricesField* TRoomTypesTable::PricePerDayField(int APriceNumber) const {
  return FPrices->Field(pfmDays, APriceNumber);
}
TNuvraPricesField* TRoomTypesTable::PricePerMonthField(int APriceNumber) const {
  return FPrices->Field(pfmMonths, APriceNumber);
}

// The three Ex methods only forward their period and reference moment to the matching
// PriceLookup() call.
TVariant TRoomTypesTable::PricePerDayForRoomTypeEx(int APriceNumber, const TID& ARoomType, TDateTime AFrom,
                                                   TDateTime ATo, TDateTime AOnDate) {
  return PriceLookup().PerDay(APriceNumber, ARoomType, AFrom, ATo, AOnDate);
}

TVariant TRoomTypesTable::PricePerHourForRoomTypeEx(int APriceNumber, const TID& ARoomType,
                                                    const TDateTimePeriod& APeriod, TDateTime AOnDateTime) {
  return PriceLookup().PerHour(APriceNumber, ARoomType, APeriod, AOnDateTime);
}

TVariant TRoomTypesTable::PricePerMonthForRoomTypeEx(int APriceNumber, const TID& ARoomType, TDateTime AFrom,
                                                     TDateTime ATo, TDateTime AOnDate) {
  return PriceLookup().PerMonth(APriceNumber, ARoomType, AFrom, ATo, AOnDate);
}

void TRoomTypesTable::UpdateByGeneralValues() {
  // The base update runs first, and then the price group rebuilds its captions.
  TNuvraTableWithNamedPeriodRecords::UpdateByGeneralValues();
  FPrices->UpdateCaptions();
}

void TRoomTypesTable::DataChanged() {
  TNuvraTableWithNamedPeriodRecords::DataChanged();
  // Prices are reset only when RoomsTable actually holds a TRoomsTable; otherwise nothing is
  // reset.
  if (auto* rooms = dynamic_cast<TRoomsTable*>(RoomsTable)) rooms->ResetTodayPrices();
}

void InstallRoomTypesTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TRoomTypesTable>(ARegistry, "TRoomTypesTable");
}

}  // namespace nuvra
