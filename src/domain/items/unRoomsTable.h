#pragma once
// TRoomsTable ("Rooms"): the items a business rents out (apartments, rooms, beds, places), a tree by their
// parent item, each in a category, a zone and a cleaning zone, with its price lists, its partner and its
// placement on a floor plan; and the price and item lookups of the booking commands and the order calculator.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cuDatePeriod.h"
#include "unNuvraTablePeriodRecords.h"
#include "unRecordsByKeyIndex.h"
#include "unRoomPrices.h"

namespace nuvra {

class TNuvraBooleanField;
class TNuvraCurrencyField;
class TNuvraEnumField;
class TNuvraIntegerField;
class TNuvraStringField;
class TNuvraTableDescriptors;
class TNuvraTableVarLookupField;

// The items table: named period records ordered by category name, sort weight and name. Raises event 605
// when the marks of an item change. A partner user reads only the partner's own items.
class TRoomsTable : public TNuvraTableWithNamedPeriodRecords {
 public:
  TRoomsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
              TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TRoomsTable"; }

  TNuvraTableVarLookupField* OwnerItem() const { return FOwnerItem; }
  TNuvraTableVarLookupField* RoomType() const { return FRoomType; }
  TNuvraTableVarLookupField* Filial() const { return FFilial; }
  TNuvraTableVarLookupField* CleaningZone() const { return FCleaningZone; }
  TNuvraTableVarLookupField* Partner() const { return FPartner; }
  TNuvraStringField* Floor() const { return FFloor; }
  TNuvraIntegerField* RoomCount() const { return FRoomCount; }
  TNuvraIntegerField* Square() const { return FSquare; }
  TNuvraIntegerField* Places() const { return FPlaces; }
  TNuvraEnumField* GenderMode() const { return FGenderMode; }
  TNuvraStringField* Barcode() const { return FBarcode; }
  TNuvraBooleanField* AlwaysFree() const { return FAlwaysFree; }
  TNuvraBooleanField* UseCount() const { return FUseCount; }
  // "HideInMatrix": the staff pages' lists of items leave the item out.
  TNuvraBooleanField* HideInMatrix() const { return FHideInMatrix; }
  TNuvraBooleanField* WebExists() const { return FWebExists; }
  // "PricePerDayToday" (list 1) ... "PricePerDayToday5".
  TNuvraCurrencyField* PricePerDayToday(int APriceNumber) const;
  const TRoomPriceFields& PriceFields() const { return *FPrices; }

  // The price field of list 2 ... 5; any other number gives list 1.
  TNuvraPricesField* PricePerHourField(int APriceNumber) const;
  TNuvraPricesField* PricePerDayField(int APriceNumber) const;
  TNuvraPricesField* PricePerMonthField(int APriceNumber) const;

  // The item's own price (Null when none): list 10 through the item's booking offer, lists 0 ... 5 from the
  // price table.
  TVariant PricePerDayForRoomEx(int APriceNumber, const TID& ARoom, TDateTime AFrom, TDateTime ATo, TDateTime AOnDate);
  TVariant PricePerHourForRoomEx(int APriceNumber, const TID& ARoom, const TDateTimePeriod& APeriod,
                                 TDateTime AOnDateTime);
  TVariant PricePerMonthForRoomEx(int APriceNumber, const TID& ARoom, TDateTime AFrom, TDateTime ATo,
                                  TDateTime AOnDate);
  // The current item's own price, or, when that is Null and the item has a category, the category's.
  TVariant ActualPricePerDayForCurrentRoom(int APriceNumber, TDateTime AFrom, TDateTime ATo, TDateTime AOnDate);
  TVariant ActualPricePerHourForCurrentRoom(int APriceNumber, const TDateTimePeriod& APeriod, TDateTime AOnDateTime);
  TVariant ActualPricePerMonthForCurrentRoom(int APriceNumber, TDateTime AFrom, TDateTime ATo, TDateTime AOnDate);
  // Whether the current item's category prices per guest (false without category).
  bool CurrentPricePerClient();

  // Appends the items of ARoomType actual on [AFrom, ATo] and, when AFilials is not empty, in one of those
  // zones, in table order.
  void GetActualRoomsByRoomType(const TID& ARoomType, const TIDs& AFilials, TDateTime AFrom, TDateTime ATo,
                                TIDs& ARooms);
  // The zone, category and "UseCount" of an item; empty (false) when there is no such item.
  TID GetItemFilial(const TID& AItem);
  TID GetItemItemType(const TID& AItem);
  bool GetItemUseCount(const TID& AItem);
  // The leaves of the items tree of AActualOnDate (0: every date) and AFilial (empty: every zone): the items
  // without a child that passes, where an item passes when it is actual, in the zone and readable, and its
  // parents pass.
  int CalcItemCount(TDateTime AActualOnDate, const TID& AFilial);
  // The record indices of the items of zone AFilial, in table order.
  const std::vector<int>& FilialRecords(const TID& AFilial) { return FByFilial->Records(AFilial); }
  // The record indices of the items whose parent is AParent (empty: the top level), in table order.
  const std::vector<int>& OwnerItemRecords(const TID& AParent) { return FByOwnerItem->Records(AParent); }

  // Marks the calculated today-prices of every item for recalculation.
  void ResetTodayPrices();

  // The price captions follow the price-list names.
  void UpdateByGeneralValues() override;
  // The price fields without the right "Items.Prices", the barcode without "Items.Barcode", are read-only.
  void UserDefined() override;
  // A partner user reads only the items of that partner.
  bool CurrentCheckReadAccess(bool ARaiseException) override;

 protected:
  void MarksChanged() override;
  // The orders' zone by item and the zones' calculated fields follow the items.
  void DataChanged() override;
  // The indexes follow every posted or deleted item at once.
  void AfterPost(int AInsertingIndex, int AEditingIndex) override;
  void AfterDelete() override;

 private:
  void AddPlacementFields();
  void AddPartnerFields();
  void AddTodayPrices();
  void AddWebExists();
  TRoomPriceLookup PriceLookup() { return {*this, *FPrices, false}; }
  // The category's price when AOwn is Null and the current item has a category.
  template <class TCategoryPrice>
  TVariant OrCategoryPrice(TVariant AOwn, TCategoryPrice ACategoryPrice);
  // The value of AField of the item AItem; Null when there is no such item.
  TVariant ItemValue(const TID& AItem, TNuvraField& AField);
  // Whether the current item is actual on the date (0: any) and lies in AFilial (empty: any zone).
  bool CurrentPassesTree(TDateTime AActualOnDate, const TID& AFilial);
  int LeafCountUnder(const TID& AParent, TDateTime AActualOnDate, const TID& AFilial);
  void InvalidateIndexes();

  TNuvraTableVarLookupField* FOwnerItem = nullptr;
  TNuvraTableVarLookupField* FRoomType = nullptr;
  TNuvraTableVarLookupField* FFilial = nullptr;
  TNuvraTableVarLookupField* FCleaningZone = nullptr;
  TNuvraTableVarLookupField* FPartner = nullptr;
  TNuvraStringField* FFloor = nullptr;
  TNuvraIntegerField* FRoomCount = nullptr;
  TNuvraIntegerField* FSquare = nullptr;
  TNuvraIntegerField* FPlaces = nullptr;
  TNuvraEnumField* FGenderMode = nullptr;
  TNuvraStringField* FBarcode = nullptr;
  TNuvraBooleanField* FAlwaysFree = nullptr;
  TNuvraBooleanField* FUseCount = nullptr;
  TNuvraBooleanField* FHideInMatrix = nullptr;
  TNuvraBooleanField* FWebExists = nullptr;
  std::optional<TRoomPriceFields> FPrices;
  std::array<TNuvraCurrencyField*, cPriceListCount> FPricePerDayToday{};
  // Made once their key fields exist.
  std::optional<TRecordsByKeyIndex> FByRoomType;
  std::optional<TRecordsByKeyIndex> FByFilial;
  std::optional<TRecordsByKeyIndex> FByOwnerItem;
};

// Installs the creation of the items table into its class of ARegistry.
void InstallRoomsTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
