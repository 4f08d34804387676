#pragma once
// TRoomTypesTable ("RoomTypes"): the categories of the rented items, with their price lists, whether they
// price per guest, and the services of early arrival and late departure.

#include <optional>
#include <string>
#include <string_view>

#include "cuDatePeriod.h"
#include "unNuvraTablePeriodRecords.h"
#include "unRoomPrices.h"

namespace nuvra {

class TNuvraBooleanField;
class TNuvraStringField;
class TNuvraTableDescriptors;

// The categories table: named period records under the rights of the items. A change of categories marks
// the items' today-prices for recalculation.
class TRoomTypesTable : public TNuvraTableWithNamedPeriodRecords {
 public:
  TRoomTypesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                  TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TRoomTypesTable"; }

  // "Description": shown in the summary.
  TNuvraStringField* Description() const { return FDescription; }
  // "PriceForPerson": the category's prices are per guest.
  TNuvraBooleanField* PricePerClient() const { return FPricePerClient; }
  TNuvraBooleanField* WebExists() const { return FWebExists; }
  const TRoomPriceFields& PriceFields() const { return *FPrices; }

  // The price field of list 2 ... 5; any other number gives list 1.
  TNuvraPricesField* PricePerHourField(int APriceNumber) const;
  TNuvraPricesField* PricePerDayField(int APriceNumber) const;
  TNuvraPricesField* PricePerMonthField(int APriceNumber) const;

  // The category's price, as the item's; list 10 without a booking offer is the category's list-1 price.
  TVariant PricePerDayForRoomTypeEx(int APriceNumber, const TID& ARoomType, TDateTime AFrom, TDateTime ATo,
                                    TDateTime AOnDate);
  TVariant PricePerHourForRoomTypeEx(int APriceNumber, const TID& ARoomType, const TDateTimePeriod& APeriod,
                                     TDateTime AOnDateTime);
  TVariant PricePerMonthForRoomTypeEx(int APriceNumber, const TID& ARoomType, TDateTime AFrom, TDateTime ATo,
                                      TDateTime AOnDate);

  // The price captions follow the price-list names.
  void UpdateByGeneralValues() override;

 protected:
  void DataChanged() override;

 private:
  void AddStayServices();
  TRoomPriceLookup PriceLookup() { return {*this, *FPrices, true}; }

  TNuvraStringField* FDescription = nullptr;
  std::optional<TRoomPriceFields> FPrices;  // made after "Description"
  TNuvraBooleanField* FPricePerClient = nullptr;
  TNuvraBooleanField* FWebExists = nullptr;
};

// Installs the creation of the categories table into its class of ARegistry.
void InstallRoomTypesTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
