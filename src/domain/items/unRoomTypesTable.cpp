/*
 * Builds the categories table. It shares the items' access name and holds a description, the
 * fifteen price fields, a per-guest flag, the early-arrival and late-departure service fields, and
 * a calculated, unstored WebExists flag. Each price query builds a fresh TRoomPriceLookup with
 * list-1 fallback, so list 10 without a matching offer gives the category's own list-1 price. Any
 * data change marks the items' today-prices for recalculation, because those prices can fall back
 * to category prices.
 */
#include "unRoomTypesTable.h"

#include <utility>

#include "unDomainTableVars.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraIDField.h"
#include "unNuvraTableClass.h"
#include "unRoomsTable.h"
#include "unTableRegistry.h"

namespace nuvra {

namespace {

using enum TNuvraFieldOption;
using enum TNuvraPricesFieldMode;

}  // namespace

TRoomTypesTable::TRoomTypesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                                 TNuvraTableOptions AOptions)
    : TNuvraTableWithNamedPeriodRecords(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Категории апартаментов");
  SetTableUserAccessItemName("Rooms");
  FDescription = AddStringField(this, "Description", "Описание");
  // The price fields are made here, after "Description", so they follow it in field order; the
  // price accessors dereference FPrices and rely on this line having run.
  FPrices.emplace(*this);
  FPricePerClient = AddBooleanField(this, "PriceForPerson", "Цена за каждого гостя");
  AddStayServices();
  FWebExists = AddBooleanField(this, "WebExists", "Бронирование на сайте", {foNoStore, foReadOnly});
  FWebExists->NeedModule(cWebBookingModule);
  // The flag is recalculated against the record's ID. With no offers installed it is set to false,
  // not left unset.
  FWebExists->InitCalcByEvent({ID()}, [this](TNuvraField& AField) {
    TRoomBookingOffers* offers = RoomBookingOffers();
    static_cast<TNuvraBooleanField&>(AField).SetValue(offers != nullptr && offers->IsOffered(*this, Cur()));
  });
  KeepNotesLast();
}

// Early arrival and late departure: up to two hour bounds, each with its service, then the service beyond them.
void TRoomTypesTable::AddStayServices() {
  // For each side this adds hours and service fields for steps 1 and 2, then the service beyond
  // them. For example, "BeforeStart1Hours", "BeforeStart1ServiceID", then step 2, then
  // "BeforeStartElseServiceID": five fields per side, ten in all, each needing the services
  // module.
  for (const auto& [side, caption] :
       {std::pair{"BeforeStart", "Ранний заезд"}, std::pair{"AfterEnd", "Поздний выезд"}}) {
    const std::string prefix(side);
    const std::string captionPrefix = std::string(caption) + ": ";
    for (const char* step : {"1", "2"}) {
      AddIntegerField(this, prefix + step + "Hours", captionPrefix + "часов, граница " + step)
          ->NeedModule(cServicesModule);
      AddRefField(this, prefix + step + "ServiceID", captionPrefix + "услуга до границы " + step, ServicesTable)
          ->NeedModule(cServicesModule);
    }
    AddRefField(this, prefix + "ElseServiceID", captionPrefix + "услуга сверх границ", ServicesTable)
        ->NeedModule(cServicesModule);
  }
}

TNuvraPricesField* TRoomTypesTable::PricePerHourField(int APriceNumber) const {
  return FPrices->Field(pfmHours, APriceNumber);
}
TNuvraPricesField* TRoomTypesTable::PricePerDayField(int APriceNumber) const {
  return FPrices->Field(pfmDays, APriceNumber);
}
TNuvraPricesField* TRoomTypesTable::PricePerMonthField(int APriceNumber) const {
  return FPrices->Field(pfmMonths, APriceNumber);
}

TVariant TRoomTypesTable::PricePerDayForRoomTypeEx(int APriceNumber, const TID& ARoomType, TDateTime AFrom,
                                                   TDateTime ATo, TDateTime AOnDate) {
  // The lookup passes true for AListOneWithoutOffer, so list 10 with no actual offer falls back to
  // this category's own list-1 day price.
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
  TNuvraTableWithNamedPeriodRecords::UpdateByGeneralValues();
  // The base update runs first, then the price captions are rebuilt from the current price-list
  // names.
  FPrices->UpdateCaptions();
}

void TRoomTypesTable::DataChanged() {
  TNuvraTableWithNamedPeriodRecords::DataChanged();
  // The reset happens only when the items variable holds a TRoomsTable.
  if (auto* rooms = dynamic_cast<TRoomsTable*>(RoomsTable)) rooms->ResetTodayPrices();
}

void InstallRoomTypesTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TRoomTypesTable>(ARegistry, "TRoomTypesTable");
}

}  // namespace nuvra
