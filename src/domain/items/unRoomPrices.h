#pragma once
// The fifteen price lists of items and categories (five per time unit), the selection of a list's field by
// its number, the captions built from the price-list names, and what the item prices ask of the booking
// offers and of the price table.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "cuDatePeriod.h"
#include "cuDateTime.h"
#include "cuID.h"
#include "cuVariant.h"
#include "unNuvraFieldKindsText.h"

namespace nuvra {

class TNuvraTable;

// The number of price lists per time unit, and the number that means the booking module's price.
inline constexpr int cPriceListCount = 5;
inline constexpr int cBookingPriceNumber = 10;

// The display name of price list ANumber: general value "81" ... "85" (list 0 and 1 both "81"); when empty,
// "Основной прайс" for list 0 and "Прайс " + number otherwise.
std::string PriceListName(int ANumber);

// The fifteen price fields of an items or categories table: "PricePerHour", "PricePerHour2" ...
// "PricePerHour5" (module 32768), "Price", "Price2", "Price3", "PricePerDay4", "PricePerDay5" and
// "PricePerMonth" ... "PricePerMonth5" (module 32770). Ownership: the fields are sub-nodes of the table.
class TRoomPriceFields {
 public:
  // Declares the fields on ATable in that order.
  explicit TRoomPriceFields(TNuvraTable& ATable);

  // The field of list 2 ... 5 of the unit AMode (pfmHours, pfmDays, pfmMonths); any other number gives list 1.
  TNuvraPricesField* Field(TNuvraPricesFieldMode AMode, int APriceNumber) const;
  // All fifteen, hour lists first.
  std::array<TNuvraPricesField*, 3 * cPriceListCount> All() const;
  // Captions: the list's name + " за час", " за сутки" or " за месяц".
  void UpdateCaptions();

 private:
  using TFields = std::array<TNuvraPricesField*, cPriceListCount>;
  const TFields& FieldsOf(TNuvraPricesFieldMode AMode) const;

  TFields FPerHour{};
  TFields FPerDay{};
  TFields FPerMonth{};
};

// What the items and categories ask of the booking offers ("InternetItems"): the unit that builds the
// offers installs it at start-up. Without one nothing is offered.
class TRoomBookingOffers {
 public:
  // An offer of an item or category actual on a period.
  struct TOffer {
    TID Record;       // the offer's own record, whose price PricePerDay answers for each day
    int PriceNumber;  // the price list of the item or category used on a day the offer has no price of its own
  };

  virtual ~TRoomBookingOffers() = default;
  // The first offer actual on [AFrom, ATo] whose target is the record ARecord of ATable (items or
  // categories); none when there is no such offer.
  virtual std::optional<TOffer> OfferFor(const TNuvraTable& ATable, const TID& ARecord, TDateTime AFrom,
                                         TDateTime ATo) = 0;
  // The own price of the offer AOffer (an offer's Record) for the day AOnDate of a stay [AFrom, ATo]; Null
  // when it has none for that day.
  virtual TVariant PricePerDay(const TID& AOffer, TDateTime AFrom, TDateTime ATo, TDateTime AOnDate) = 0;
  // Whether some offer's target is the record ARecord of ATable.
  virtual bool IsOffered(const TNuvraTable& ATable, const TID& ARecord) = 0;
};

// The installed offers, or nullptr. Ownership: the installer keeps them alive while installed.
TRoomBookingOffers* RoomBookingOffers();
void SetRoomBookingOffers(TRoomBookingOffers* AOffers);

// The value of a price field of one record for a stay, as the price table answers it (a number, or Null when
// no rule applies): installed by the price lists at start-up. Without one every price is Null.
class TPriceFieldValues {
 public:
  virtual ~TPriceFieldValues() = default;
  // Day mode: the day AOnDate of a stay [AFrom, ATo].
  virtual TVariant InDaysPeriod(TNuvraPricesField& AField, const TID& ARecord, TDateTime AFrom, TDateTime ATo,
                                TDateTime AOnDate) = 0;
  // Hour mode: the hour that begins at AOnDateTime of a stay APeriod.
  virtual TVariant InHoursPeriod(TNuvraPricesField& AField, const TID& ARecord, const TDateTimePeriod& APeriod,
                                 TDateTime AOnDateTime) = 0;
  // Month mode: the month that begins on AOnDate of a stay [AFrom, ATo].
  virtual TVariant InMonthsPeriod(TNuvraPricesField& AField, const TID& ARecord, TDateTime AFrom, TDateTime ATo,
                                  TDateTime AOnDate) = 0;
};

// The installed price values, or nullptr. Ownership: the installer keeps them alive while installed.
TPriceFieldValues* PriceFieldValues();
void SetPriceFieldValues(TPriceFieldValues* AValues);

// The own prices of a record of an items or categories table, by list number. Ownership: refers to the
// table and its price fields, which outlive it.
class TRoomPriceLookup {
 public:
  // AListOneWithoutOffer: what list 10 gives when no booking offer matches, Null (items) or the record's
  // list-1 price (categories).
  TRoomPriceLookup(TNuvraTable& ATable, const TRoomPriceFields& AFields, bool AListOneWithoutOffer)
      : FTable(ATable), FFields(AFields), FListOneWithoutOffer(AListOneWithoutOffer) {}

  // List 10: through the booking offer of the record actual on [AFrom, ATo], its own price for AOnDate or else
  // the list it names; lists 0 ... 5: the day-mode value of the list's field (0 and 1 are list 1); any other
  // number: Null.
  TVariant PerDay(int APriceNumber, const TID& ARecord, TDateTime AFrom, TDateTime ATo, TDateTime AOnDate) const;
  // Hour mode; every number outside 2 ... 5 is list 1.
  TVariant PerHour(int APriceNumber, const TID& ARecord, const TDateTimePeriod& APeriod, TDateTime AOnDateTime) const;
  // Month mode; lists 0 ... 5 as by day, any other number Null.
  TVariant PerMonth(int APriceNumber, const TID& ARecord, TDateTime AFrom, TDateTime ATo, TDateTime AOnDate) const;

 private:
  // Lists 0 ... 5 by day; Null for any other number.
  TVariant PerDayOfList(int APriceNumber, const TID& ARecord, TDateTime AFrom, TDateTime ATo, TDateTime AOnDate) const;
  TVariant PerDayByOffer(const TID& ARecord, TDateTime AFrom, TDateTime ATo, TDateTime AOnDate) const;

  TNuvraTable& FTable;
  const TRoomPriceFields& FFields;
  bool FListOneWithoutOffer;
};

}  // namespace nuvra
