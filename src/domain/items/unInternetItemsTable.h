#pragma once
// TInternetItemsTable ("InternetItems"): what the booking widget offers, each record a category or one item
// with its texts, its price on the site and its limits; it answers the items' and categories' questions
// about offers.

#include <optional>
#include <string>
#include <string_view>

#include "cuDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTablePeriodRecords.h"
#include "unRoomPrices.h"

namespace nuvra {

class TNuvraTableDescriptors;
class TNuvraTableVarLookupField;

// The booking offers table: named period records. While it lives it is the installed TRoomBookingOffers of
// the process (the last one created wins; it uninstalls itself when it goes while installed).
class TInternetItemsTable : public TNuvraTableWithNamedPeriodRecords, public TRoomBookingOffers {
 public:
  TInternetItemsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                      TNuvraTableOptions AOptions);
  ~TInternetItemsTable() override;
  std::string ClassName() const override { return "TInternetItemsTable"; }

  // "RoomType": the offered category; "Room": the offered item, which wins over the category.
  TNuvraTableVarLookupField* ItemType() const { return FItemType; }
  TNuvraTableVarLookupField* Item() const { return FItem; }
  TNuvraStringField* Source() const { return FSource; }
  TNuvraMemoField* Description() const { return FDescription; }
  TNuvraMemoField* FullDescription() const { return FFullDescription; }
  TNuvraPricesField* Price() const { return FPrice; }
  TNuvraEnumField* PriceNumber() const { return FPriceNumber; }
  TNuvraMemoField* Images() const { return FImages; }
  TNuvraBooleanField* SingleSelect() const { return FSingleSelect; }
  TNuvraIntegerField* MaxCount() const { return FMaxCount; }
  TNuvraIntegerField* MaxPlaceCount() const { return FMaxPlaceCount; }
  TNuvraIntegerField* MinDays() const { return FMinDays; }
  TNuvraIntegerField* MaxDays() const { return FMaxDays; }
  TNuvraIntegerField* Weight() const { return FWeight; }

  // The current record's own price for the day AOnDate of a stay from AFrom to ATo, as "Prices" holds it for
  // "InternetItems.Price"; Null when no rule applies.
  TVariant PriceForCurrent(TDateTime AFrom, TDateTime ATo, TDateTime AOnDate);

  // TRoomBookingOffers.
  std::optional<TOffer> OfferFor(const TNuvraTable& ATable, const TID& ARecord, TDateTime AFrom,
                                 TDateTime ATo) override;
  TVariant PricePerDay(const TID& AOffer, TDateTime AFrom, TDateTime ATo, TDateTime AOnDate) override;
  bool IsOffered(const TNuvraTable& ATable, const TID& ARecord) override;

 protected:
  void DataChanged() override;
  void FinishLoading() override;

 private:
  void AddOfferFields();
  void AddLimitFields();
  // Whether the current record's target is ARecord of ATable.
  bool CurrentTargets(const TNuvraTable& ATable, const TID& ARecord);
  // The categories' and items' fields that depend on the offers are calculated again.
  void ResetDependentValues();

  TNuvraTableVarLookupField* FItemType = nullptr;  // sub-nodes, owned as such
  TNuvraTableVarLookupField* FItem = nullptr;
  TNuvraStringField* FSource = nullptr;
  TNuvraMemoField* FDescription = nullptr;
  TNuvraMemoField* FFullDescription = nullptr;
  TNuvraPricesField* FPrice = nullptr;
  TNuvraEnumField* FPriceNumber = nullptr;
  TNuvraMemoField* FImages = nullptr;
  TNuvraBooleanField* FSingleSelect = nullptr;
  TNuvraIntegerField* FMaxCount = nullptr;
  TNuvraIntegerField* FMaxPlaceCount = nullptr;
  TNuvraIntegerField* FMinDays = nullptr;
  TNuvraIntegerField* FMaxDays = nullptr;
  TNuvraIntegerField* FWeight = nullptr;
};

// Installs the creation of the booking offers table into its class of ARegistry.
void InstallInternetItemsTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
