// TOrdersTable: the stay fields of orders (dates and times, items, guests, price list and tariff), the sums of
// the order's rows, prolongation, bound parts and zone, placed among the money fields in the table's field
// order; and what the table takes from the general values.

#include <algorithm>
#include <utility>

#include "cuLocalization.h"
#include "unCompoundFieldFactories.h"
#include "unCustomExtPersonsTable.h"
#include "unDomainTableVars.h"
#include "unGeneralValuesSource.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableGuards.h"
#include "unOrderFields.h"
#include "unOrdersTable.h"
#include "unPersonTables.h"
#include "unRoomPrices.h"
#include "unRoomsTable.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {

using enum TNuvraFieldOption;
// PriceNumber values of manual calculation and of the internet price list; the ordinary lists use
// 0 and 2 to 5.
constexpr int cManualPriceNumber = -1;
constexpr int cInternetPriceNumber = 10;
// Keys of the general values read by ReadDefaultTimes for the default start and finish times.
constexpr std::string_view cStartTimeKey = "40";
constexpr std::string_view cFinishTimeKey = "41";

// Moves the fields from AFirstIndex on to just before AAnchor, in their order.
void MoveFieldsBefore(TNuvraTable& ATable, int AFirstIndex, TNuvraField& AAnchor) {
  // The pointers are collected before moving, because each move changes field indices. Each field
  // is moved to the anchor's index as it stands at that moment, so the moved fields keep their
  // order ahead of it.
  std::vector<TNuvraField*> moved;
  for (int index = AFirstIndex; index < ATable.FieldCount(); ++index) moved.push_back(ATable.Fields(index));
  for (TNuvraField* field : moved) ATable.MoveField(field, ATable.IndexOfField(&AAnchor));
}

// The time of day a general value names; 12:00 when it is absent or does not read as a time.
TDateTime GeneralValueTime(std::string_view AKey) {
  TGeneralValuesSource* source = GeneralValuesSource();
  const std::string text = source != nullptr ? source->GetValues(AKey) : std::string();
  TDateTime time = 0;
  // A value outside [0, 1) carries a date part or is negative, so it is no time of day. 0.5 is
  // noon as a fraction of a day.
  if (text.empty() || !TryStrToDateTime(text, time) || time < 0 || time >= 1) return 0.5;
  return time;
}

}  // namespace

TOrdersTable::TOrdersTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                           TNuvraTableOptions AOptions)
    : TCustomOrders2Table(ADataBase, ACharName, ATableName, AOptions) {
  // The fields added from stayStart on are the stay fields; they are moved ahead of PrePrice so
  // that they come before the money fields.
  const int stayStart = FieldCount();
  AddStayFields();
  MoveFieldsBefore(*this, stayStart, *PrePrice());
  // In the same way, the row sums go just before PayState. The fields added after this stay at the
  // end, in the order they are added.
  const int sumsStart = FieldCount();
  AddRowSumFields();
  MoveFieldsBefore(*this, sumsStart, *PayState());
  AddProlongFields();
  AddBindFields();
  AddFilialByItem();
  FNotes = AddNotesField("Примечания", "");
  AddCreateDateTimeFields();
  AddOwnerPersonFields();
}

// Undoes the registrations made by WatchedTable, one for each table and field pair it recorded.
TOrdersTable::~TOrdersTable() {
  // A watched table is known to be alive only while its variable still holds it.
  for (const TWatchedTable& watched : FWatchedTables)
    if (*watched.Var == watched.Table) watched.Table->UnregisterReferencingLookupField(watched.Field);
}

void TOrdersTable::AddStayFields() {
  FDateFrom = AddDateField(this, "DateFrom", "Дата заезда");
  FTimeFrom = AddTimeField(this, "TimeFrom", "Время заезда");
  FTimeFrom->NeedModule(cHourlyOrdersModule);
  FDateTo = AddDateField(this, "DateTo", "Дата выезда");
  FTimeTo = AddTimeField(this, "TimeTo", "Время выезда");
  FTimeTo->NeedModule(cHourlyOrdersModule);
  // Any change of these four fields triggers the day and hour calculations below.
  const std::vector<TNuvraField*> periodFields = {FDateFrom, FTimeFrom, FDateTo, FTimeTo};
  FPartDays = AddIntegerField(this, "PartDays", "Дней в части заказа", cOrderCalculated);
  // PartDays counts the days of this part's own period only.
  FPartDays->InitCalcByEvent(periodFields,
                             [this](TNuvraField& AField) { AField.SetAsVariant(TVariant(CurrentPeriodDays())); });
  FDays = AddIntegerField(this, "Days", "Дней", cOrderCalculated);
  FDays->SetMacro("ORDERDAYS");
  FDays->InitCalcByEvent(periodFields, [this](TNuvraField& AField) {
    TDateTimePeriod period;
    int days = 0;
    TIDs locations;
    // Only days is kept from the call, which passes true; period and locations are outputs left
    // unused.
    GetBindedOrdersForCurrentEx(period, days, locations, true);
    AField.SetAsVariant(TVariant(days));
  });
  // The filter of a listing is not kept by this worker: the filter fields stay empty.
  AddIntegerField(this, "FilterDays", "Дней в периоде фильтра", cOrderCalculated);
  AddCurrencyField(this, "FilterPayments", "Оплаты в периоде фильтра", cOrderCalculated)->NeedModule(cCashboxModule);
  AddCurrencyField(this, "FilterLivingPayments", "Оплаты проживания в периоде фильтра", cOrderCalculated)
      ->NeedModule(cCashboxModule);
  FPartHours = AddFloatField(this, "PartHours", "Часов в части заказа", cOrderCalculated);
  FPartHours->NeedModule(cHourlyOrdersModule);
  FPartHours->InitCalcByEvent(periodFields, [this](TNuvraField& AField) {
    const TDateTimePeriod period = CurrentPeriod();
    // MinutesBetween gives whole minutes, and dividing by 60 keeps the fraction: 90 minutes gives
    // 1.5 hours.
    AField.SetAsVariant(TVariant(static_cast<double>(MinutesBetween(period.Finish, period.Start)) / 60));
  });
  AddLocationFields();
  AddClientFields();
  AddTariffFields();
}

void TOrdersTable::AddLocationFields() {
  FLocations = AddRefsField(this, "RoomID", "Позиции", RoomsTable);
  FLocationNames = AddStringField(this, "LocationNames", "Названия позиций", cOrderCalculated);
  FLocationNames->InitCalcByEvent({FLocations}, [this](TNuvraField& AField) {
    // Without a rooms table there is nothing to name, and the field is left as it is.
    if (WatchedTable(&RoomsTable, AField) == nullptr) return;
    AField.SetAsVariant(TVariant(CalcLocationNames(FLocations->Values(), false, false)));
  });
}

void TOrdersTable::AddClientFields() {
  FClients = AddRefsField(this, "Clients", "Клиенты", ClientsTable);
  FClients->NeedModule(cClientsModule);
  FClientNames = AddStringField(this, "ClientNames", "Имена клиентов", cOrderCalculated);
  FClientNames->InitCalcByEvent({FClients}, [this](TNuvraField& AField) {
    if (TNuvraTable* clients = WatchedTable(&ClientsTable, AField))
      AField.SetAsVariant(TVariant(clients->DisplayNameByIDs(FClients->Values())));
  });
  FClientCount = AddIntegerField(this, "ClientCount", "Количество клиентов", cOrderCalculated);
  FClientCount->InitCalcByEvent({FClients}, [this](TNuvraField& AField) {
    AField.SetAsVariant(TVariant(static_cast<int>(FClients->Values().size())));
  });
  TNuvraRefsField* privatePersons =
      AddRefsField(this, "PhClients", "Клиенты - частные лица", ClientsTable, cOrderCalculated);
  privatePersons->InitCalcByEvent({FClients}, [this](TNuvraField& AField) {
    // Only a clients table that is a TCustomExtPersonsTable can drop companies; with any other
    // table, or none, the field keeps its value.
    auto* clients = dynamic_cast<TCustomExtPersonsTable*>(WatchedTable(&ClientsTable, AField));
    if (clients == nullptr) return;
    TIDs persons = FClients->Values();
    // Narrows the copy of the order's clients to those that are not companies.
    clients->FilterByIsCompany(persons, false);
    static_cast<TNuvraRefsField&>(AField).SetValues(persons);
  });
  TNuvraStringField* privateNames =
      AddStringField(this, "PhClientNames", "Имена клиентов - частных лиц", cOrderCalculated);
  // Reads ClientsTable directly instead of going through WatchedTable, so this field does not
  // register itself with the clients table.
  privateNames->InitCalcByEvent({privatePersons}, [privatePersons](TNuvraField& AField) {
    if (ClientsTable != nullptr)
      AField.SetAsVariant(TVariant(ClientsTable->DisplayNameByIDs(privatePersons->Values())));
  });
  TNuvraIntegerField* privateCount =
      AddIntegerField(this, "PhClientCount", "Количество клиентов - частных лиц", cOrderCalculated);
  privateCount->InitCalcByEvent({privatePersons}, [privatePersons](TNuvraField& AField) {
    AField.SetAsVariant(TVariant(static_cast<int>(privatePersons->Values().size())));
  });
  // Every field derived from clients needs the same module as FClients itself.
  for (TNuvraField* field : {static_cast<TNuvraField*>(FClientNames), static_cast<TNuvraField*>(FClientCount),
                             static_cast<TNuvraField*>(privatePersons), static_cast<TNuvraField*>(privateNames),
                             static_cast<TNuvraField*>(privateCount)})
    field->NeedModule(cClientsModule);
}

void TOrdersTable::AddTariffFields() {
  FClientToItemsAssocs = AddCommaSeparatedStringField(this, "CTIAssocs", "Размещение клиентов по позициям");
  FPlaces = AddIntegerField(this, "Places", "Количество мест");
  FPriceNumber = AddEnumField(this, "PriceNumber", "Прайс");
  TEnum& lists = FPriceNumber->Enum();
  lists.Add(cManualPriceNumber, -1, "Ручной расчет");
  // The captions of lists 0 and 2 to 5 come from PriceListName and are refreshed by
  // UpdatePriceNumberCaptions.
  for (int number : {0, 2, 3, 4, 5}) lists.Add(number, -1, PriceListName(number));
  lists.Add(cInternetPriceNumber, -1, "Интернет-прайс").NeedModule(cWebBookingModule);
  FTimeMode = AddEnumField(this, "UseHourPrices", "Тариф");
  FTimeMode->Enum().Add(0, -1, "Посуточная");
  FTimeMode->Enum().Add(1, -1, "Почасовая").NeedModule(cHourlyOrdersModule);
  // The stored values are 0, 1 and 2; the hourly and monthly modes each depend on their own
  // module.
  FTimeMode->Enum().Add(2, -1, "Помесячная").NeedModule(cMonthlyOrdersModule);
}

void TOrdersTable::AddRowSumFields() {
  const auto add = [this](std::string_view AName, std::string_view ACaption) {
    return AddCurrencyField(this, AName, ACaption, cOrderCalculated);
  };
  FPriceLiving = add("PriceLiving", "Стоимость проживания");
  FPricePreLiving = add("PricePreLiving", "Стоимость проживания без скидки");
  FPriceDiscount = add("PriceDiscount", "Скидка");
  FPriceSubDiscount = add("PriceSubDiscount", "Стоимость без скидки");
  FPriceDeposit = add("PriceDeposit", "Обеспечительные платежи");
  FPriceDepositWithBack = add("PriceDepositWithBack", "Обеспечительные платежи с учетом возвратов");
  FPriceWithoutDeposit = add("PriceWithoutDeposit", "Стоимость без обеспечительных платежей");
  FPricePromoSalary = add("PricePromoSalary", "Агентское вознаграждение");
  FPricePromoSalary->NeedModule(cPromoutersModule);
  FPriceLivingPerDay = add("PriceLivingPerDay", "Стоимость проживания за сутки");
  FPricePreLivingPerDay = add("PricePreLivingPerDay", "Стоимость проживания за сутки без скидки");
  FPriceCustoms = add("PriceCustoms", "Особые записи");
  // Called once all the row-sum fields above exist.
  InitRowSumCalcs();
}

void TOrdersTable::AddProlongFields() {
  FAutoProlong = AddBooleanField(this, "AutoProlong", "Автоматическое продление");
  FProlongCalcMode = AddEnumField(this, "ProlongCalcMode", "Способ продления");
  FProlongCalcMode->Enum().Add(0, -1, "Увеличивать на фиксированное значение");
  FProlongCalcMode->Enum().Add(1, -1, "Полностью обновлять расчет");
  FProlongPrice = AddCurrencyField(this, "ProlongPrice", "Стоимость продления");
  FProlongPriceToDate = AddDateField(this, "ProlongPriceToDate", "Стоимость продления до даты");
  for (TNuvraField* field : {static_cast<TNuvraField*>(FAutoProlong), static_cast<TNuvraField*>(FProlongCalcMode),
                             static_cast<TNuvraField*>(FProlongPrice), static_cast<TNuvraField*>(FProlongPriceToDate)})
    field->NeedModule(cOrdersProlongModule);
}

void TOrdersTable::AddBindFields() {
  FBindFromOrderID = AddRefField(this, "BindFromOrderID", "Предыдущая часть заказа", this);
  FBindToOrderID = AddRefField(this, "BindToOrderID", "Следующая часть заказа", this);
  FIsFirstPart = AddBooleanField(this, "IsFirstPart", "Начало заказа");
}

// "FilialByItemID" is the zone of the first item, recalculated whenever the items change.
void TOrdersTable::AddFilialByItem() {
  // The lookup goes through the BuildingsTable variable rather than a fixed table.
  FFilialByItem = new TNuvraTableVarLookupField(this, &BuildingsTable, "FilialByItem", "Зона", cOrderCalculated);
  FFilialByItem->NeedModule(cFilialsModule);
  FFilialByItem->ID()->InitCalcByEvent({FLocations}, [this](TNuvraField& AField) {
    auto* items = dynamic_cast<TRoomsTable*>(WatchedTable(&RoomsTable, AField));
    const TIDs locations = FLocations->Values();
    // Only the first item's zone is taken. With no items, or no rooms table, the value is left as
    // it was.
    if (items != nullptr && !locations.empty()) AField.SetAsVariant(TVariant(items->GetItemFilial(locations.front())));
  });
}

TNuvraTable* TOrdersTable::WatchedTable(PNuvraTable AVar, TNuvraField& AField) {
  // AVar points at the table variable, which is read at each calculation, so a table placed in it
  // later is picked up on the next call.
  TNuvraTable* table = *AVar;
  if (table == nullptr) return nullptr;
  // A pair is known by table and field. If the variable later holds another table, the field
  // registers with it as well, and the old entry stays; the destructor skips such entries because
  // the variable no longer holds their table.
  const bool watched = std::ranges::any_of(FWatchedTables, [&](const TWatchedTable& AWatched) {
    return AWatched.Table == table && AWatched.Field == &AField;
  });
  if (!watched) {
    table->RegisterReferencingLookupField(&AField);
    FWatchedTables.push_back({AVar, table, &AField});
  }
  return table;
}

// Resets together the calculated sums of rows, services and jobs, which DataChanged needs after
// any change.
void TOrdersTable::ResetRowSums() {
  for (TNuvraField* field : {FPriceLiving, FPricePreLiving, FPriceDiscount, FPriceSubDiscount, FPriceDeposit,
                             FPriceDepositWithBack, FPriceWithoutDeposit, FPricePromoSalary, FPriceLivingPerDay,
                             FPricePreLivingPerDay, FPriceCustoms, ServicesPrice()})
    ResetCalculatedField(*field);
  for (TNuvraField* field : {static_cast<TNuvraField*>(ServiceJobs()), static_cast<TNuvraField*>(JobNames()),
                             static_cast<TNuvraField*>(JobCount())})
    ResetCalculatedField(*field);
}

void TOrdersTable::DataChanged() {
  TCustomOrders2Table::DataChanged();
  // A change of one part changes what every part of its chain shows.
  ResetCalculatedField(*FDays);
  ResetRowSums();
  // Only a TClientsTable has its money fields reset; any other clients table is left alone.
  if (auto* clients = dynamic_cast<TClientsTable*>(ClientsTable)) clients->ResetMoneyFields();
}

// A key of 1024, for example, gives "Заказ 1024".
std::string TOrdersTable::CurrentFullName() { return "Заказ " + Key()->Value(); }

void TOrdersTable::UpdateByGeneralValues() {
  TCustomOrders2Table::UpdateByGeneralValues();
  // Runs after the base update, so that the default times and price list captions follow the
  // values just read.
  ReadDefaultTimes();
  UpdatePriceNumberCaptions();
}

void TOrdersTable::ReadDefaultTimes() {
  const TDateTime start = GeneralValueTime(cStartTimeKey);
  const TDateTime finish = GeneralValueTime(cFinishTimeKey);
  // Unchanged times leave the calculated fields alone. A change resets the three counts derived
  // from the period.
  if (start == FDefaultStartTime && finish == FDefaultFinishTime) return;
  FDefaultStartTime = start;
  FDefaultFinishTime = finish;
  for (TNuvraField* field :
       {static_cast<TNuvraField*>(FDays), static_cast<TNuvraField*>(FPartDays), static_cast<TNuvraField*>(FPartHours)})
    ResetCalculatedField(*field);
}

void TOrdersTable::UpdatePriceNumberCaptions() {
  // Only the ordinary lists are renamed; the manual and internet captions stay as they were added.
  for (int number : {0, 2, 3, 4, 5}) FPriceNumber->Enum().ItemByID(number)->SetCustomCaption(PriceListName(number));
}

}  // namespace nuvra
