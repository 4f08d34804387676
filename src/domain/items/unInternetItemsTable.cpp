/*
 * The web booking offers table. Each record targets either one item or a category, with its own
 * texts, price, price list, limits and sort weight. The constructor registers this table as the
 * global RoomBookingOffers, and the destructor removes it only while it is still the registered
 * one. OfferFor and IsOffered scan the records and move the current record. On data change and
 * after loading, the web-availability fields of the categories and items and the items' today
 * prices are reset.
 */
#include "unInternetItemsTable.h"

#include "cuLocalization.h"
#include "unDomainTableVars.h"
#include "unFieldCalc.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraIDField.h"
#include "unNuvraTableClass.h"
#include "unNuvraTableGuards.h"
#include "unRoomTypesTable.h"
#include "unRoomsTable.h"
#include "unTableRegistry.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {

using enum TNuvraFieldOption;
constexpr std::string_view cDaysMeasure = "сут.";
constexpr TLocalizedText cWeightCaption{"Sort/weight", "Порядок/вес"};
constexpr TLocalizedText cWeightDescription{"Used for sorting: the higher the value, the lower the record.",
                                            "Используется при сортировке: чем больше значение, тем ниже эта запись."};

// The calculated field's value is taken again on next access, unless it is being calculated now.
void ResetCalculated(TNuvraField* AField) {
  // This skips a null field, a field with no calculation, and a field whose calculation is running
  // now.
  if (AField != nullptr && AField->Calc() != nullptr && !AField->Calc()->Running()) AField->ResetAllValuesCalculated();
}

TNuvraIntegerField* AddDaysField(TNuvraTable* AOwner, std::string_view AName, std::string_view ACaption,
                                 std::string_view ADescription) {
  TNuvraIntegerField* field = AddIntegerField(AOwner, AName, ACaption);
  field->SetMeasure(cDaysMeasure);
  field->SetDescription(ADescription);
  return field;
}

}  // namespace

TInternetItemsTable::TInternetItemsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                         std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTableWithNamedPeriodRecords(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Позиции для бронирования");
  SetTableDescription("Задайте позиции, которые должны быть доступны для выбора посетителям вашего сайта.");
  SetTableUserAccessItemName("InternetModule");
  NeedModule(cWebBookingModule);
  AddOfferFields();
  AddLimitFields();
  KeepNotesLast();
  // Every new instance replaces whatever table was registered before it.
  SetRoomBookingOffers(this);
}

TInternetItemsTable::~TInternetItemsTable() {
  // A table that is no longer the registered one leaves the registration alone, so destroying an
  // older instance does not unregister a newer one.
  if (RoomBookingOffers() == this) SetRoomBookingOffers(nullptr);
}

// What the record offers, its texts and its price.
void TInternetItemsTable::AddOfferFields() {
  FItemType = new TNuvraTableVarLookupField(this, &RoomTypesTable, "RoomType", "Категория");
  FItemType->Name()->SetMacro("TYPE");
  FItem = new TNuvraTableVarLookupField(this, &RoomsTable, "Room", "Позиция");
  FItem->Name()->SetMacro("ITEM");
  FSource = AddStringField(this, "Source", "Соответствие", {foNoStore, foReadOnly});
  FSource->SetMacro("SOURCE");
  // Source shows the item's name when an item is set, otherwise the category's name. It is
  // recalculated from both names.
  FSource->InitCalcByEvent({FItemType->Name(), FItem->Name()}, [this](TNuvraField& AField) {
    const std::string item = FItem->Name()->Value();
    AField.SetAsVariant(TVariant(item.empty() ? FItemType->Name()->Value() : item));
  });
  FDescription = AddMemoField(this, "Description", "Описание");
  FFullDescription = AddMemoField(this, "FullDescription", "Подробное описание");
  FPrice = AddPricesField(this, "Price", "Цена");
  FPrice->SetDescription(
      "Здесь можно задать особую цену, если цена на сайте должна отличаться от обычной цены в программе.");
  FPriceNumber = AddEnumField(this, "PriceNumber", "Прайс по умолчанию");
  FPriceNumber->SetDescription("Если цена не задана, то использовать этот прайс от позиции.");
  // Value 0 stands for the main list and numbers from 2 name the others, so no entry has value 1.
  FPriceNumber->Enum().Add(0, -1, "Основной прайс");
  for (int number = 2; number <= cPriceListCount; ++number)
    FPriceNumber->Enum().Add(number, -1, "Прайс " + std::to_string(number));
  FImages = AddMemoField(this, "Images", "Изображения");
}

// How much may be ordered, for how long, and the record's place in the list.
void TInternetItemsTable::AddLimitFields() {
  FSingleSelect = AddBooleanField(this, "SingleSelect", "Только мгновенный выбор одной позиции");
  FMaxCount = AddIntegerField(this, "MaxCount", "Максимально разрешенное количество позиций для заказа");
  FMaxPlaceCount = AddIntegerField(this, "MaxPlaceCount", "Максимально разрешенное количество мест для заказа");
  FMinDays =
      AddDaysField(this, "MinDays", "Минимальный период бронирования",
                   "Для бронирования этой позиции срок заказа должен составлять не менее указанного числа дней.");
  FMaxDays =
      AddDaysField(this, "MaxDays", "Максимальный период бронирования",
                   "Для бронирования этой позиции срок заказа должен составлять не более указанного числа дней.");
  // The caption and the description are taken in the current language.
  FWeight = AddIntegerField(this, "Weight", GetLocalizedText(cWeightCaption));
  FWeight->SetDescription(GetLocalizedText(cWeightDescription));
}

TVariant TInternetItemsTable::PriceForCurrent(TDateTime AFrom, TDateTime ATo, TDateTime AOnDate) {
  // This gives the price per day of the current record, through PricePerDay with Cur().
  return PricePerDay(Cur(), AFrom, ATo, AOnDate);
}

// A price field keeps nothing in its own record: the offer's price is that of its rules in "Prices".
TVariant TInternetItemsTable::PricePerDay(const TID& AOffer, TDateTime AFrom, TDateTime ATo, TDateTime AOnDate) {
  TPriceFieldValues* values = PriceFieldValues();
  // Without price rule values the result is Null, not zero.
  if (values == nullptr) return TVariant::Null();
  return values->InDaysPeriod(*FPrice, AOffer, AFrom, ATo, AOnDate);
}

bool TInternetItemsTable::CurrentTargets(const TNuvraTable& ATable, const TID& ARecord) {
  // When an item is set, the record targets only that item in RoomsTable. Otherwise it targets its
  // category in RoomTypesTable. For example, an empty item with type T matches (RoomTypesTable, T)
  // only.
  const TID item = FItem->ID()->Value();
  if (!item.empty()) return &ATable == RoomsTable && item == ARecord;
  return &ATable == RoomTypesTable && FItemType->ID()->Value() == ARecord;
}

std::optional<TRoomBookingOffers::TOffer> TInternetItemsTable::OfferFor(const TNuvraTable& ATable, const TID& ARecord,
                                                                        TDateTime AFrom, TDateTime ATo) {
  // The first record in record order that targets the row and is actual over the whole period
  // wins. The current record is left there, or on the last record when nothing matches.
  const TNuvraTableReadGuard read(*this);
  for (int record = 0; record < RecordCount(); ++record) {
    SetCurrentRecordIndex(record);
    if (CurrentTargets(ATable, ARecord) && CurrentIsActualOnPeriod(AFrom, ATo))
      return TOffer{Cur(), FPriceNumber->Value()};
  }
  return std::nullopt;
}

// Unlike OfferFor, this ignores the period: any record that targets the row counts.
bool TInternetItemsTable::IsOffered(const TNuvraTable& ATable, const TID& ARecord) {
  const TNuvraTableReadGuard read(*this);
  for (int record = 0; record < RecordCount(); ++record) {
    SetCurrentRecordIndex(record);
    if (CurrentTargets(ATable, ARecord)) return true;
  }
  return false;
}

void TInternetItemsTable::ResetDependentValues() {
  // The web-availability fields of the categories and the items depend on this table, so their
  // cached values are dropped.
  if (auto* categories = dynamic_cast<TRoomTypesTable*>(RoomTypesTable)) ResetCalculated(categories->WebExists());
  if (auto* items = dynamic_cast<TRoomsTable*>(RoomsTable)) {
    ResetCalculated(items->WebExists());
    items->ResetTodayPrices();
  }
}

void TInternetItemsTable::DataChanged() {
  // The base class handles the change first, then the dependent values are reset.
  TNuvraTableWithNamedPeriodRecords::DataChanged();
  ResetDependentValues();
}

void TInternetItemsTable::FinishLoading() {
  TNuvraTableWithNamedPeriodRecords::FinishLoading();
  ResetDependentValues();
}

void InstallInternetItemsTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TInternetItemsTable>(ARegistry, "TInternetItemsTable");
}

}  // namespace nuvra
