/*
 * Builds the items table and answers item questions for other tables: prices by list with fallback
 * to the category, today's daily prices, whether an item is offered online, the actual items of a
 * category, leaf counts of the item tree, and single-field lookups. Three key indexes, by
 * category, zone and parent, are built at the end of the constructor and invalidated after each
 * post or delete. GetActualRoomsByRoomType and CalcItemCount move the current record while they
 * walk those indexes. A data change also resets the zones' item sums and the orders' calculated
 * "FilialByItem" field.
 */
#include "unRoomsTable.h"

#include <algorithm>
#include <utility>

#include "unDomainTableVars.h"
#include "unFieldCalc.h"
#include "unFilialsTable.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraIDField.h"
#include "unNuvraTableClass.h"
#include "unNuvraTableGuards.h"
#include "unRecordAccess.h"
#include "unRoomTypesTable.h"
#include "unTableRegistry.h"
#include "unTableVarLookupField.h"
#include "unTriggerEvents.h"
#include "unUserDefinedFields.h"
#include "unUserSession.h"

namespace nuvra {

namespace {

using enum TNuvraFieldOption;
using enum TNuvraPricesFieldMode;
// The same bound is used for both width and height of the image.
constexpr int cImageSize = 256;
constexpr std::string_view cUserDataMeta = "87";
constexpr std::string_view cPricesRight = "Items.Prices";
constexpr std::string_view cBarcodeRight = "Items.Barcode";

TNuvraTableVarLookupField* AddLookup(TNuvraTable* AOwner, PNuvraTable ARefTo, std::string_view AName,
                                     std::string_view ACaption, TModuleCode AModule = 0) {
  auto* lookup = new TNuvraTableVarLookupField(AOwner, ARefTo, AName, ACaption);
  // Module 0 means the lookup needs no module.
  if (AModule != 0) lookup->NeedModule(AModule);
  return lookup;
}

void SetReadOnly(TNuvraField& AField, bool AReadOnly) {
  // Copies the options, changes only the read-only flag and writes them back, so every other
  // option is kept.
  TNuvraFieldOptions options = AField.Options();
  if (AReadOnly)
    options.Include(foReadOnly);
  else
    options.Exclude(foReadOnly);
  AField.SetOptions(options);
}

std::string TodayPriceCaption(int APriceNumber) {
  // List 1 takes list 0's name, matching the main-list caption of the first price field. So 1 →
  // PriceListName(0) and 3 → PriceListName(3), each followed by " за сутки на сегодня".
  return PriceListName(APriceNumber == 1 ? 0 : APriceNumber) + " за сутки на сегодня";
}

std::string TodayPriceName(int APriceNumber) {
  // For example, 1 → "PricePerDayToday" and 4 → "PricePerDayToday4".
  return APriceNumber == 1 ? "PricePerDayToday" : "PricePerDayToday" + std::to_string(APriceNumber);
}

// nullptr when the categories variable is unset or does not hold a TRoomTypesTable.
TRoomTypesTable* Categories() { return dynamic_cast<TRoomTypesTable*>(RoomTypesTable); }

}  // namespace

TRoomsTable::TRoomsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                         TNuvraTableOptions AOptions)
    : TNuvraTableWithNamedPeriodRecords(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Апартаменты");
  SetTableUserAccessItemName("Rooms");
  AddImageField(this, "Image", "Изображение")->SetImageMaxSize(cImageSize, cImageSize);
  AddIntegerField(this, "Image24Index", "Значок");
  FOwnerItem = AddLookup(this, &RoomsTable, "OwnerItem", "Родительский узел");
  FRoomType = AddLookup(this, &RoomTypesTable, "RoomType", "Категория");
  FFilial = AddLookup(this, &BuildingsTable, "Building", "Зона", cFilialsModule);
  AddCurrencyField(this, "PrePrice", "Обеспечительный платеж")->NeedModule(cDepositsModule);
  AddStringField(this, "Address", "Адрес");
  FFloor = AddStringField(this, "Floor", "Этаж");
  FRoomCount = AddIntegerField(this, "RoomCount", "Количество комнат");
  FSquare = AddIntegerField(this, "Square", "Площадь");
  FSquare->SetMeasure("м2");
  FPlaces = AddIntegerField(this, "Places", "Количество мест");
  FPlaces->SetNewRecordDefaultValue(TVariant(1));
  FGenderMode = AddEnumField(this, "GenderMode", "Режим заселения");
  // The stored ids are 0, 1, 2, 3 and 5, not positions; 4 is not in the list.
  for (const auto& [id, caption] : {std::pair{0, "Смешанный"}, std::pair{1, "Мужской"}, std::pair{2, "Женский"},
                                    std::pair{3, "Автоматически (мужской/женский)"}, std::pair{5, "Семейный"}})
    FGenderMode->Enum().Add(id, -1, caption);
  FGenderMode->SetNewRecordDefaultValue(TVariant(0));
  // The price fields are declared after the gender mode and before the today prices that read
  // them.
  FPrices.emplace(*this);
  AddTodayPrices();
  FCleaningZone = AddLookup(this, &CleaningZonesTable, "CleaningZone", "Зона уборки", cCleaningModule);
  FBarcode = AddStringField(this, "Barcode", "Штрихкод");
  FBarcode->NeedModule(cBarcodesModule);
  AddPlacementFields();
  AddPartnerFields();
  FAlwaysFree = AddBooleanField(this, "AlwaysFree", "Всегда свободно");
  FUseCount = AddBooleanField(this, "UseCount", "Указывать количество");
  FHideInMatrix = AddBooleanField(this, "HideInMatrix", "Не показывать в матрице занятости");
  AddWebExists();
  new TNuvraUserDataFields(this, "", {}, TID(cUserDataMeta));
  AddSortWeightField("Порядок сортировки");
  KeepNotesLast();
  // Default order: category name, then sort weight, then name.
  SetSortFieldsByDefault({FRoomType->Name(), SortWeight(), Name()});
  // The indexes are made last, once the lookup fields exist, each keyed on its lookup's ID field.
  FByRoomType.emplace(*this, *FRoomType->ID());
  FByFilial.emplace(*this, *FFilial->ID());
  FByOwnerItem.emplace(*this, *FOwnerItem->ID());
}

void TRoomsTable::AddPlacementFields() {
  for (std::string_view name : {"PositionLeft", "PositionTop", "PositionWidth", "PositionHeight"})
    AddIntegerField(this, name, name)->NeedModule(cFloorPlanModule);
}

void TRoomsTable::AddPartnerFields() {
  FPartner = AddLookup(this, &PartnersTable, "Partner", "Партнер", cPartnersModule);
  for (const auto& [name, caption] : {std::pair{"PartnerSalary", "Оплата партнеру за сутки"},
                                      std::pair{"PartnerOrderSalaryPercent", "Оплата партнеру, процент от заказа"},
                                      std::pair{"PartnerOrderSalary", "Оплата партнеру за заказ"}}) {
    TNuvraPricesField* field = AddPricesField(this, name, caption);
    field->SetMode(pfmDays);
    field->NeedModule(cPartnersModule);
  }
}

// "PricePerDayToday" n: the actual daily price of list n for a stay from today to tomorrow.
void TRoomsTable::AddTodayPrices() {
  // Numbers 1 to 5 fill slots 0 to 4 of FPricePerDayToday.
  for (int number = 1; number <= cPriceListCount; ++number) {
    TNuvraCurrencyField* field =
        AddCurrencyField(this, TodayPriceName(number), TodayPriceCaption(number), {foNoStore, foReadOnly});
    // The value is recalculated when the category ID changes, since the fallback reads category
    // prices; number is captured by value, so each field keeps its own list.
    field->InitCalcByEvent({FRoomType->ID()}, [this, number](TNuvraField& AField) {
      const TDateTime today = Date();
      // Prices a one-night stay from today to today + 1 on today's date. For example, list 2 calls
      // ActualPricePerDayForCurrentRoom(2, today, today + 1, today).
      AField.SetAsVariant(ActualPricePerDayForCurrentRoom(number, today, today + 1, today));
    });
    FPricePerDayToday[number - 1] = field;
  }
}

// "WebExists": the item, or else its category, is offered by the booking module.
void TRoomsTable::AddWebExists() {
  FWebExists = AddBooleanField(this, "WebExists", "Бронирование на сайте", {foNoStore, foReadOnly});
  FWebExists->NeedModule(cWebBookingModule);
  FWebExists->InitCalcByEvent({FRoomType->ID()}, [this](TNuvraField& AField) {
    TRoomBookingOffers* offers = RoomBookingOffers();
    // With no offers installed, the value is left as it is rather than set to false, unlike the
    // categories table.
    if (offers == nullptr) return;
    const TID category = FRoomType->ID()->Value();
    // The item is offered if it is itself a target or its category is; an empty category or a
    // missing categories table skips the second check.
    const bool offered = offers->IsOffered(*this, Cur()) || (!category.empty() && RoomTypesTable != nullptr &&
                                                             offers->IsOffered(*RoomTypesTable, category));
    static_cast<TNuvraBooleanField&>(AField).SetValue(offered);
  });
}

TNuvraCurrencyField* TRoomsTable::PricePerDayToday(int APriceNumber) const {
  // The number is clamped: 0 or a negative number gives list 1, and 7 gives list 5.
  return FPricePerDayToday[std::clamp(APriceNumber, 1, cPriceListCount) - 1];
}

TNuvraPricesField* TRoomsTable::PricePerHourField(int APriceNumber) const {
  return FPrices->Field(pfmHours, APriceNumber);
}
TNuvraPricesField* TRoomsTable::PricePerDayField(int APriceNumber) const {
  return FPrices->Field(pfmDays, APriceNumber);
}
TNuvraPricesField* TRoomsTable::PricePerMonthField(int APriceNumber) const {
  return FPrices->Field(pfmMonths, APriceNumber);
}

TVariant TRoomsTable::PricePerDayForRoomEx(int APriceNumber, const TID& ARoom, TDateTime AFrom, TDateTime ATo,
                                           TDateTime AOnDate) {
  return PriceLookup().PerDay(APriceNumber, ARoom, AFrom, ATo, AOnDate);
}

TVariant TRoomsTable::PricePerHourForRoomEx(int APriceNumber, const TID& ARoom, const TDateTimePeriod& APeriod,
                                            TDateTime AOnDateTime) {
  return PriceLookup().PerHour(APriceNumber, ARoom, APeriod, AOnDateTime);
}

TVariant TRoomsTable::PricePerMonthForRoomEx(int APriceNumber, const TID& ARoom, TDateTime AFrom, TDateTime ATo,
                                             TDateTime AOnDate) {
  return PriceLookup().PerMonth(APriceNumber, ARoom, AFrom, ATo, AOnDate);
}

template <class TCategoryPrice>
TVariant TRoomsTable::OrCategoryPrice(TVariant AOwn, TCategoryPrice ACategoryPrice) {
  // Any non-Null own price wins, zero included; only Null reaches the category.
  if (!AOwn.IsNull()) return AOwn;
  const TID category = FRoomType->ID()->Value();
  TRoomTypesTable* categories = Categories();
  // With no category or no categories table, the Null own value is returned.
  if (category.empty() || categories == nullptr) return AOwn;
  return ACategoryPrice(*categories, category);
}

TVariant TRoomsTable::ActualPricePerDayForCurrentRoom(int APriceNumber, TDateTime AFrom, TDateTime ATo,
                                                      TDateTime AOnDate) {
  // Example: with no own day price for list 2, the category's list-2 price is used. For list 10
  // with no actual offer, the category lookup yields the category's list-1 price.
  return OrCategoryPrice(PricePerDayForRoomEx(APriceNumber, Cur(), AFrom, ATo, AOnDate),
                         [&](TRoomTypesTable& ACategories, const TID& ACategory) {
                           return ACategories.PricePerDayForRoomTypeEx(APriceNumber, ACategory, AFrom, ATo, AOnDate);
                         });
}

TVariant TRoomsTable::ActualPricePerHourForCurrentRoom(int APriceNumber, const TDateTimePeriod& APeriod,
                                                       TDateTime AOnDateTime) {
  return OrCategoryPrice(PricePerHourForRoomEx(APriceNumber, Cur(), APeriod, AOnDateTime),
                         [&](TRoomTypesTable& ACategories, const TID& ACategory) {
                           return ACategories.PricePerHourForRoomTypeEx(APriceNumber, ACategory, APeriod, AOnDateTime);
                         });
}

TVariant TRoomsTable::ActualPricePerMonthForCurrentRoom(int APriceNumber, TDateTime AFrom, TDateTime ATo,
                                                        TDateTime AOnDate) {
  return OrCategoryPrice(PricePerMonthForRoomEx(APriceNumber, Cur(), AFrom, ATo, AOnDate),
                         [&](TRoomTypesTable& ACategories, const TID& ACategory) {
                           return ACategories.PricePerMonthForRoomTypeEx(APriceNumber, ACategory, AFrom, ATo, AOnDate);
                         });
}

bool TRoomsTable::CurrentPricePerClient() {
  const TID category = FRoomType->ID()->Value();
  TRoomTypesTable* categories = Categories();
  if (category.empty() || categories == nullptr) return false;
  // The flag is read from the categories table by the category ID; a Null result counts as false.
  const TVariant perClient = categories->Lookup(category, categories->PricePerClient());
  return !perClient.IsNull() && perClient.AsBoolean();
}

void TRoomsTable::GetActualRoomsByRoomType(const TID& ARoomType, const TIDs& AFilials, TDateTime AFrom, TDateTime ATo,
                                           TIDs& ARooms) {
  const TNuvraTableReadGuard read(*this);
  // Only records indexed under ARoomType are visited; each in turn becomes the current record, and
  // the last one stays current.
  for (int record : FByRoomType->Records(ARoomType)) {
    SetCurrentRecordIndex(record);
    if (!CurrentIsActualOnPeriod(AFrom, ATo)) continue;
    // An empty AFilials accepts any zone; otherwise the item's zone must be in the list.
    if (!AFilials.empty() && std::ranges::find(AFilials, FFilial->ID()->Value()) == AFilials.end()) continue;
    ARooms.push_back(Cur());
  }
}

TVariant TRoomsTable::ItemValue(const TID& AItem, TNuvraField& AField) { return Lookup(AItem, &AField); }

TID TRoomsTable::GetItemFilial(const TID& AItem) { return ItemValue(AItem, *FFilial->ID()).AsString(); }

TID TRoomsTable::GetItemItemType(const TID& AItem) { return ItemValue(AItem, *FRoomType->ID()).AsString(); }

// A Null value, for example from an unknown item, counts as false.
bool TRoomsTable::GetItemUseCount(const TID& AItem) {
  const TVariant useCount = ItemValue(AItem, *FUseCount);
  return !useCount.IsNull() && useCount.AsBoolean();
}

bool TRoomsTable::CurrentPassesTree(TDateTime AActualOnDate, const TID& AFilial) {
  // The zone filter applies only for a non-empty AFilial and the date filter only for a non-zero
  // date; the read check then refuses without raising.
  if (!AFilial.empty() && FFilial->ID()->Value() != AFilial) return false;
  if (AActualOnDate != 0 && !CurrentIsActualOnDate(AActualOnDate)) return false;
  return CurrentCheckReadAccess(false);
}

// A passing record with no passing children counts as one leaf; otherwise it counts the leaves
// below it. For example, with B under the top holding D and E, and C holding nothing, B gives 2, C
// gives 1, total 3. A record that fails the filter hides its whole subtree.
int TRoomsTable::LeafCountUnder(const TID& AParent, TDateTime AActualOnDate, const TID& AFilial) {
  int leaves = 0;
  // A copy: the walk below moves the current record, which the index does not depend on, but keep it safe.
  const std::vector<int> children = FByOwnerItem->Records(AParent);
  for (int record : children) {
    SetCurrentRecordIndex(record);
    if (!CurrentPassesTree(AActualOnDate, AFilial)) continue;
    // Cur() is read before the recursive call, which moves the current record; the loop keeps
    // going through its own copy of indexes.
    const int below = LeafCountUnder(Cur(), AActualOnDate, AFilial);
    leaves += below == 0 ? 1 : below;
  }
  return leaves;
}

int TRoomsTable::CalcItemCount(TDateTime AActualOnDate, const TID& AFilial) {
  const TNuvraTableReadGuard read(*this);
  // An empty parent ID selects the top-level items, those with an empty "OwnerItem".
  return LeafCountUnder({}, AActualOnDate, AFilial);
}

void TRoomsTable::ResetTodayPrices() {
  for (TNuvraCurrencyField* field : FPricePerDayToday)
    if (field->Calc() != nullptr && !field->Calc()->Running()) field->ResetAllValuesCalculated();
}

void TRoomsTable::UpdateByGeneralValues() {
  TNuvraTableWithNamedPeriodRecords::UpdateByGeneralValues();
  FPrices->UpdateCaptions();
  // The today-price captions are rebuilt along with the price captions, since both come from the
  // price-list names.
  for (int number = 1; number <= cPriceListCount; ++number)
    FPricePerDayToday[number - 1]->SetCaption(TodayPriceCaption(number));
}

void TRoomsTable::UserDefined() {
  TNuvraTableWithNamedPeriodRecords::UserDefined();
  const TUserSession* session = UserSession();
  // Independent tables, or a missing session, keep their field options unchanged.
  if (IsIndependent() || session == nullptr) return;
  const bool pricesReadOnly = !session->HasWriteAccess(cPricesRight);
  // All fifteen price fields follow the single "Items.Prices" write right.
  for (TNuvraPricesField* field : FPrices->All()) SetReadOnly(*field, pricesReadOnly);
  SetReadOnly(*FBarcode, !session->HasWriteAccess(cBarcodeRight));
}

bool TRoomsTable::CurrentCheckReadAccess(bool ARaiseException) {
  if (!TNuvraTableWithNamedPeriodRecords::CurrentCheckReadAccess(ARaiseException)) return false;
  // When rights do not apply or there is no valid current record, the base answer stands.
  if (!UserRightsApply() || !IsRecordIndex(CurrentRecordIndex())) return true;
  const TUserSession& session = *UserSession();
  // A partner user has a partner and no employee; such a user reads only items whose Partner
  // matches, and any other user reads all of them.
  const bool partnerUser = session.UserEmployee().empty() && !session.UserPartner().empty();
  if (!partnerUser || FPartner->ID()->Value() == session.UserPartner()) return true;
  return Refuse(ARaiseException, RecordRefusalMessage(TRecordRefusal::rrOwner, TAccessDirection::adRead));
}

void TRoomsTable::AfterPost(int AInsertingIndex, int AEditingIndex) {
  TNuvraTableWithNamedPeriodRecords::AfterPost(AInsertingIndex, AEditingIndex);
  // A post may move a record to another category, zone or parent, so all three indexes are
  // invalidated.
  InvalidateIndexes();
}

void TRoomsTable::AfterDelete() {
  TNuvraTableWithNamedPeriodRecords::AfterDelete();
  InvalidateIndexes();
}

void TRoomsTable::InvalidateIndexes() {
  // All three optionals were filled in the constructor, so dereferencing them here is valid.
  for (std::optional<TRecordsByKeyIndex>* index : {&FByRoomType, &FByFilial, &FByOwnerItem}) (*index)->Invalidate();
}

void TRoomsTable::MarksChanged() { CallTriggerForCurrent(cItemMarksChangedEvent, tepkAutomatic); }

void TRoomsTable::DataChanged() {
  TNuvraTableWithNamedPeriodRecords::DataChanged();
  // The zone sums are reset only when the zones variable holds a TFilialsTable.
  if (auto* filials = dynamic_cast<TFilialsTable*>(BuildingsTable)) filials->ResetItemSums();
  if (OrdersTable == nullptr) return;
  TNuvraField* filialByItem = OrdersTable->FindField("FilialByItem");
  // The orders' "FilialByItem" is reset only when that field exists, has a calculation and that
  // calculation is not running at that moment.
  if (filialByItem != nullptr && filialByItem->Calc() != nullptr && !filialByItem->Calc()->Running())
    filialByItem->ResetAllValuesCalculated();
}

void InstallRoomsTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TRoomsTable>(ARegistry, "TRoomsTable");
}

}  // namespace nuvra
