/*
 * Builds an in-memory table with one row per charge of an order, lets the caller edit it, and
 * writes it back. ShowValues clears the table and copies the living, service and promo-code rows
 * of the order, then those of each bound order. Each copied row keeps its source row's identifier
 * in one of the Existing… fields. Deleting a calculation row queues that source row in
 * BeforeDelete. ApplyValues first deletes the queued rows, then, for each row of the four modes,
 * edits the linked order row or appends a new one.
 */
#include "unOrderCalcTable.h"

#include <utility>

#include "unDomainTableVars.h"
#include "unFieldCalc.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOrderLivingTable.h"
#include "unOrderPromoCodesTable.h"
#include "unOrderRowMoney.h"
#include "unOrderServicesTable.h"
#include "unOrdersTable.h"
#include "unPricesTable.h"
#include "unServicesTable.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {

using enum TNuvraFieldOption;
// These are the options of the computed fields, whose values are set by the InitCalcByEvent
// handlers below.
const TNuvraFieldOptions cCalculated = {foNoStore, foReadOnly};
constexpr int cLivingReceiptObjectType = 4;
constexpr std::string_view cOrderWithoutItem = "Заказ";

void CopyValue(TNuvraField& ATo, TNuvraField& AFrom) { ATo.SetAsVariant(AFrom.AsVariant()); }

// These casts throw std::bad_cast when the global table holds another class, so every caller needs
// the matching table class installed.
TOrderLivingTable& Living() { return dynamic_cast<TOrderLivingTable&>(*OrderLivingTable); }
TOrderServicesTable& OrderServices() { return dynamic_cast<TOrderServicesTable&>(*OrderServicesTable); }
TOrderPromoCodesTable& OrderPromoCodes() { return dynamic_cast<TOrderPromoCodesTable&>(*OrderPromoCodesTable); }
TServicesTable& Services() { return dynamic_cast<TServicesTable&>(*ServicesTable); }

// The name of a living row without custom name, by its kind.
std::string LivingKindName(TOrderLivingTable& ALiving) {
  // A deposit-return row is named by a fixed text plus its start date; other kinds use the display
  // text of the kind.
  if (ALiving.LivingKind()->Value() == static_cast<int>(TOrderLivingKind::olkDepositReturn))
    return "Возврат обеспечительного платежа " + DateToStr(ALiving.FromDate()->Value());
  return ALiving.LivingKind()->AsDisplayText();
}

}  // namespace

TNullableCurrency OrderCalcRowAmount(const TNullableCurrency& APrice, std::optional<double> ACount,
                                     std::optional<double> ATimes, int ADiscount) {
  // An empty intermediate stays empty and is never rounded. Only the rounding to cents happens
  // here: e.g. a pre-rounded 1234.5650 becomes 1234.57.
  const TNullableCurrency amount = LivingCurrentSumm(RowPreSumm(APrice, ACount, ATimes), ADiscount);
  if (!amount) return std::nullopt;
  return amount->RoundTo2();
}

void SetNullableCurrency(TNuvraCurrencyField& AField, const TNullableCurrency& AValue) {
  // Clearing makes the field empty for an empty value, unlike SetCalculatedCurrency, which leaves
  // the field as it was.
  if (AValue)
    AField.SetValue(*AValue);
  else
    AField.Clear();
}

std::string TariffMeasure(int ATimeMode) {
  // Unknown modes fall to the default, so TariffOfMeasure(TariffMeasure(7)) is 0; only 0, 1 and 2
  // survive a round trip.
  switch (ATimeMode) {
    case 1: return "ч.";
    case 2: return "мес.";
    default: return "сут.";
  }
}

int TariffOfMeasure(std::string_view AMeasure) {
  if (AMeasure == "мес.") return 2;
  if (AMeasure == "ч.") return 1;
  // Any other text, including an empty one, gives 0; ApplyLiving gets 0 this way for rows that
  // were filled without a measure.
  return 0;
}

// The groups run in this order because later fields reference earlier ones: the name fields
// aggregate FServiceName and FDepotInstNames and read FMeasure and FLocationID.
TOrderCalcTable::TOrderCalcTable() : TNuvraTable("OrderCalc") {
  AddKindFields();
  AddServiceFields();
  AddNameFields();
  AddMoneyFields();
}

void TOrderCalcTable::AddKindFields() {
  FLivingKind = AddEnumField(this, "LivingKind", "Вид");
  AddOrderLivingKindItems(FLivingKind->Enum());
  // This is empty for the order's own rows, and ApplyLiving, ApplyService and ApplyPromoCode use
  // that to choose the order a row is written to.
  FBindedOrderID = AddRefField(this, "BindedOrderID", "Связанный заказ", OrdersTable);
  FLocationID = AddRefField(this, "LocationID", "Позиция", RoomsTable);
  FLocationID->SetMacro("ITEM");
  FFromDate = AddDateField(this, "FromDate", "Начало периода цены");
  FMode = AddIntegerField(this, "Mode", "Режим");
}

void TOrderCalcTable::AddServiceFields() {
  FService = new TNuvraTableVarLookupField(this, &ServicesTable, "Service", "Услуга");
  FServiceAddMode = AddIntegerField(this, "ServiceAddMode", "Способ добавления");
  FServiceDate = AddDateField(this, "ServiceDate", "Дата исполнения");
  FServicePriceMode = AddEnumField(this, "ServicePriceMode", "Уточнение цены");
  AddServicePriceModeItems(FServicePriceMode->Enum());
  FMeasure = AddStringField(this, "Measure", "Единица измерения");
  FMeasure->SetMacro("MEASURE");
  FServiceName = AddStringField(this, "ServiceName", "Услуга", cCalculated);
  // The handler reruns whenever the date, the service, its name or the measure changes;
  // CurrentServiceName builds the text.
  FServiceName->InitCalcByEvent({FServiceDate, FService->ID(), FService->Name(), FMeasure},
                                [this](TNuvraField& AField) { AField.SetAsVariant(TVariant(CurrentServiceName())); });
  FPromoCodeID = AddRefField(this, "PromoCodeID", "Промокод", PromoCodesTable);
  FUseInDepot = AddBooleanField(this, "UseInDepot", "Учет на складе");
  FDepotInstances = AddBooleanField(this, "DepotInstances", "Учет экземпляров");
  FDepotInsts = AddRefsField(this, "DepotInsts", "Экземпляры", DepotInstsTable);
  FDepotInstNames = AddStringField(this, "DepotInstNames", "Экземпляры", cCalculated);
  FDepotInstNames->InitCalcByEvent({FDepotInsts}, [this](TNuvraField& AField) {
    // Without a stock-instance table the names become an empty string instead of a lookup.
    AField.SetAsVariant(TVariant(DepotInstsTable != nullptr ? DepotInstsTable->DisplayNameByIDs(FDepotInsts->Values())
                                                            : std::string()));
  });
  FReceiptObjectType = AddEnumField(this, "ReceiptObjectType", "Признак предмета расчета");
  FReceiptDepartment = AddIntegerField(this, "ReceiptDepartment", "Номер отдела");
}

void TOrderCalcTable::AddNameFields() {
  FCustomName = AddStringField(this, "CustomName", "Наименование");
  FLivingName = AddStringField(this, "LivingName", "Наименование");
  FViewName = AddStringField(this, "ViewName", "Наименование", {foNoStore});
  FViewName->SetMacro("NAME");
  FViewName->InitAggregate({FCustomName, FLivingName, FDepotInstNames, FServiceName}, FCustomName);
  FNameNoMeasure = AddStringField(this, "NameNoMeasure", "Наименование без единицы измерения", cCalculated);
  FNameNoMeasure->SetMacro("NAMENM");
  // The handler depends on FViewName and FMeasure, so an edit of either reruns it.
  FNameNoMeasure->InitCalcByEvent(
      {FViewName, FMeasure}, [this](TNuvraField& AField) { AField.SetAsVariant(TVariant(CurrentNameNoMeasure())); });
  FBarcode = AddStringField(this, "Barcode", "Штрихкод", cCalculated);
  FBarcode->NeedModule(cBarcodesModule);
  FBarcode->InitCalcByEvent({FLocationID}, [this](TNuvraField& AField) {
    // The "Barcode" field is looked up in RoomsTable on every recalculation; the value is Null
    // when either the table or the field is absent.
    TNuvraField* barcode = RoomsTable != nullptr ? RoomsTable->FindField("Barcode") : nullptr;
    AField.SetAsVariant(barcode != nullptr ? RoomsTable->Lookup(FLocationID->Value(), barcode) : TVariant::Null());
  });
}

void TOrderCalcTable::AddMoneyFields() {
  FPrice = AddCurrencyField(this, "Price", "Цена");
  FPrice->SetMacro("PRICE");
  FCount = AddFloatField(this, "Count", "Количество");
  FCount->SetMacro("COUNT");
  FTimes = AddFloatField(this, "Times", "Период");
  FTimes->SetMacro("TIMES");
  FDiscount = AddPercentField(this, "Discount", "Скидка");
  FDiscount->SetMacro("DISCOUNT");
  FSumm = AddCurrencyField(this, "Summ", "Сумма", cCalculated);
  FSumm->SetMacro("SUMM");
  // The amount follows price, count, times and discount; an empty amount leaves Summ as it was.
  FSumm->InitCalcByEvent({FPrice, FCount, FTimes, FDiscount},
                         [this](TNuvraField& AField) { SetCalculatedCurrency(AField, CurrentSumm()); });
  FNotes = AddNotesField("Примечание", "");
  // These three references link a calculation row to the order row it came from or was written to;
  // BeforeDelete and EditOrAppendRow read them.
  FExistingLivingID = AddRefField(this, "ExistingLivingID", "Строка проживания", OrderLivingTable);
  FExistingServicesID = AddRefField(this, "ExistingServicesID", "Строка услуги", OrderServicesTable);
  FExistingPromoCodesID = AddRefField(this, "ExistingPromoCodesID", "Строка промокода", OrderPromoCodesTable);
}

std::string TOrderCalcTable::CurrentServiceName() {
  // E.g. service "Breakfast" with a date and measure "pcs" gives "<date> Breakfast, pcs".
  std::string name = FService->Name()->Value();
  if (!FServiceDate->IsNull()) name = FServiceDate->AsDisplayText() + " " + name;
  const std::string measure = FMeasure->Value();
  if (!measure.empty()) name += ", " + measure;
  return name;
}

std::string TOrderCalcTable::CurrentNameNoMeasure() {
  std::string name = FViewName->Value();
  // E.g. view name "Room 5, pcs" with measure "pcs" gives "Room 5".
  const std::string suffix = ", " + FMeasure->Value();
  // The empty-measure check keeps a bare ", " from being cut off a name that merely ends with it.
  if (!FMeasure->Value().empty() && name.size() >= suffix.size() &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  return name;
}

TNullableCurrency TOrderCalcTable::CurrentSumm() {
  // An empty price, count or times reaches OrderCalcRowAmount as empty; the discount is passed as
  // a plain value.
  return OrderCalcRowAmount(CurrentCurrency(*FPrice), CurrentFloat(*FCount), CurrentFloat(*FTimes), FDiscount->Value());
}

TOrderCalcMode TOrderCalcTable::CurrentMode() { return static_cast<TOrderCalcMode>(FMode->Value()); }

bool TOrderCalcTable::CurrentIsOwnLiving() {
  // Living rows of bound orders carry a BindedOrderID, so they never count as own living.
  return CurrentMode() == TOrderCalcMode::ocmLiving &&
         FLivingKind->Value() == static_cast<int>(TOrderLivingKind::olkLiving) && FBindedOrderID->Value().empty();
}

void TOrderCalcTable::BeforeDelete() {
  TNuvraTable::BeforeDelete();
  // A row with no link, such as one added by AddCurrentService and not yet applied, queues
  // nothing.
  if (!FExistingLivingID->Value().empty()) FDeletedExistingLivings.push_back(FExistingLivingID->Value());
  if (!FExistingServicesID->Value().empty()) {
    FDeletedExistingServices.push_back(FExistingServicesID->Value());
    // DeleteExistingRows clears this list together with the others, so a caller must read
    // DeletedExistingServicesDepotInstances before ApplyValues.
    if (FUseInDepot->Value()) FDeletedExistingServicesDepotInstances.push_back(FExistingServicesID->Value());
  }
  if (!FExistingPromoCodesID->Value().empty()) FDeletedExistingPromoCodes.push_back(FExistingPromoCodesID->Value());
}

void TOrderCalcTable::ClearDeletedExisting() {
  FDeletedExistingLivings.clear();
  FDeletedExistingServices.clear();
  FDeletedExistingServicesDepotInstances.clear();
  FDeletedExistingPromoCodes.clear();
}

void TOrderCalcTable::UpdateTimesColumnCaption(int ATimeMode) {
  // 0 and any unknown value give the days caption, matching the default of TariffMeasure.
  FTimes->SetCaption(ATimeMode == 1 ? "Часы" : ATimeMode == 2 ? "Месяца" : "Сутки");
}

std::string TOrderCalcTable::GetOrderLivingStr(const TID& ALocation, std::string_view AMeasure) {
  // An empty location, or no rooms table, gives the fixed text cOrderWithoutItem.
  std::string name = ALocation.empty() || RoomsTable == nullptr ? std::string(cOrderWithoutItem)
                                                                : RoomsTable->DisplayNameByID(ALocation);
  if (!AMeasure.empty()) name += ", " + std::string(AMeasure);
  return name;
}

void TOrderCalcTable::ShowValues(const TID& AOrder, const TIDs& ABindedOrders) {
  const TNuvraTableUpdateGuard update(*this, false);
  ClearRecords();
  // Lists left from an earlier fill must not survive, because ApplyValues would delete those order
  // rows.
  ClearDeletedExisting();
  auto& orders = dynamic_cast<TOrdersTable&>(*OrdersTable);
  const TVariant timeMode = orders.Lookup(AOrder, orders.TimeMode());
  // An order that is not found, or has no time mode, gives Null and so the days caption.
  UpdateTimesColumnCaption(timeMode.IsNull() ? 0 : static_cast<int>(timeMode.AsInteger()));
  // The empty bound identifier keeps BindedOrderID empty on the order's own rows.
  FillFromOrder(AOrder, {});
  // Bound orders' rows follow the own rows, each tagged with its order so ApplyValues writes it
  // back there.
  for (const TID& binded : ABindedOrders) FillFromOrder(binded, binded);
}

void TOrderCalcTable::FillFromOrder(const TID& AOrder, const TID& ABindedOrder) {
  FillFromOrderLiving(AOrder, ABindedOrder);
  FillFromOrderServices(AOrder, ABindedOrder);
  FillFromOrderPromoCodes(AOrder, ABindedOrder);
}

void TOrderCalcTable::FillFromOrderLiving(const TID& AOrder, const TID& ABindedOrder) {
  TOrderLivingTable& living = Living();
  living.ForEachRead(living.OrderRows(AOrder), [&](bool&) {
    Append();
    FBindedOrderID->SetValue(ABindedOrder);
    FReceiptObjectType->SetValue(cLivingReceiptObjectType);
    // A custom name decides the mode: without one the row is ocmLiving, with one it is ocmCustom.
    if (living.CustomName()->Value().empty()) {
      FMode->SetValue(static_cast<int>(TOrderCalcMode::ocmLiving));
      CopyValue(*FLivingKind, *living.LivingKind());
      // Only plain living rows get a measure; e.g. TimeMode 1 gives "ч." and the name "<room>,
      // ч.".
      if (living.LivingKind()->Value() == static_cast<int>(TOrderLivingKind::olkLiving)) {
        FMeasure->SetValue(TariffMeasure(living.TimeMode()->Value()));
        FLivingName->SetValue(GetOrderLivingStr(living.LocationID()->Value(), FMeasure->Value()));
      } else {
        FLivingName->SetValue(LivingKindName(living));
      }
    } else {
      FMode->SetValue(static_cast<int>(TOrderCalcMode::ocmCustom));
      CopyValue(*FLivingKind, *living.LivingKind());
      FCustomName->SetValue(living.CustomName()->Value());
    }
    CopyValue(*FLocationID, *living.LocationID());
    CopyValue(*FFromDate, *living.FromDate());
    CopyValue(*FCount, *living.Count());
    CopyValue(*FTimes, *living.Times());
    CopyValue(*FPrice, *living.Price());
    CopyValue(*FDiscount, *living.Discount());
    // Cur() here is the source row's identifier; the link lets ApplyValues edit this same row and
    // BeforeDelete queue it.
    FExistingLivingID->SetValue(living.Cur());
    Post();
  });
}

void TOrderCalcTable::FillFromOrderServices(const TID& AOrder, const TID& ABindedOrder) {
  TOrderServicesTable& rows = OrderServices();
  TServicesTable& services = Services();
  // The read is held for the whole loop, so each Locate below moves the services table's current
  // record within one read.
  const TNuvraTableReadGuard readServices(services);
  rows.ForEachRead(rows.OrderRows(AOrder), [&](bool&) {
    Append();
    FBindedOrderID->SetValue(ABindedOrder);
    FMode->SetValue(static_cast<int>(TOrderCalcMode::ocmService));
    CopyValue(*FService->ID(), *rows.Service()->ID());
    CopyValue(*FServiceAddMode, *rows.AddMode());
    CopyValue(*FServiceDate, *rows.ServiceDate());
    // When the service is gone, the price mode and measure stay empty.
    if (services.Locate(rows.Service()->ID()->Value())) {
      CopyValue(*FServicePriceMode, *services.PriceMode());
      CopyValue(*FMeasure, *services.Measure());
    }
    CopyValue(*FPrice, *rows.Price());
    CopyValue(*FCount, *rows.Count());
    CopyValue(*FTimes, *rows.Times());
    CopyValue(*FDiscount, *rows.DiscountPercent());
    CopyValue(*FNotes, *rows.FindField("Notes"));
    FExistingServicesID->SetValue(rows.Cur());
    Post();
  });
}

void TOrderCalcTable::FillFromOrderPromoCodes(const TID& AOrder, const TID& ABindedOrder) {
  TOrderPromoCodesTable& rows = OrderPromoCodes();
  rows.ForEachRead(rows.OrderRows(AOrder), [&](bool&) {
    Append();
    FBindedOrderID->SetValue(ABindedOrder);
    FReceiptObjectType->SetValue(cLivingReceiptObjectType);
    FMode->SetValue(static_cast<int>(TOrderCalcMode::ocmPromoCode));
    CopyValue(*FPromoCodeID, *rows.PromoCode()->ID());
    // Promo rows are named through LivingName, from the promo code's name.
    FLivingName->SetValue("Скидка по промокоду " + rows.PromoCode()->Name()->Value());
    CopyValue(*FPrice, *rows.Price());
    CopyValue(*FCount, *rows.Count());
    CopyValue(*FDiscount, *rows.DiscountPercent());
    CopyValue(*FNotes, *rows.FindField("Notes"));
    FExistingPromoCodesID->SetValue(rows.Cur());
    Post();
  });
}

TNullableCurrency TOrderCalcTable::CalcLivingPrice(const std::set<TID>& AItemsToDelete) {
  TNullableCurrency sum;
  ForEachRead([&](bool&) {
    // Unlike CurrentIsOwnLiving, this does not test BindedOrderID, so living rows of bound orders
    // count too; AItemsToDelete holds calculation row identifiers, compared with Cur().
    if (CurrentMode() == TOrderCalcMode::ocmLiving &&
        FLivingKind->Value() == static_cast<int>(TOrderLivingKind::olkLiving) && !AItemsToDelete.contains(Cur()))
      sum = SumCurrency(sum, CurrentSumm());
  });
  return sum;
}

TNullableCurrency TOrderCalcTable::CalcTotal() {
  TNullableCurrency sum;
  // Each amount is recomputed from its fields rather than read from FSumm.
  ForEachRead([&](bool&) { sum = SumCurrency(sum, CurrentSumm()); });
  return sum;
}

TID TOrderCalcTable::AddCurrentService(int AAddMode, std::string_view ANotes, double ACount, TDateTime ADate) {
  TServicesTable& services = Services();
  // A row added here has no Existing… link, so ApplyValues appends a new order row for it.
  Append();
  FMode->SetValue(static_cast<int>(TOrderCalcMode::ocmService));
  FService->ID()->SetValue(services.Cur());
  FServiceAddMode->SetValue(AAddMode);
  CopyValue(*FServicePriceMode, *services.PriceMode());
  CopyValue(*FMeasure, *services.Measure());
  // A zero date means no date, and ServiceDate stays empty.
  if (ADate != 0) FServiceDate->SetValue(ADate);
  if (services.PriceMode()->Value() == static_cast<int>(TServicePriceMode::spmFixed)) {
    // Only fixed-price services get a price, taken on the day the period starts, so SetPeriod must
    // run first; with no price on that day, Price stays empty.
    const TNullableCurrency price = ValueOnDate(*services.Price(), services.Cur(), DateOf(FPeriod.Start));
    if (price) FPrice->SetValue(*price);
  }
  FCount->SetValue(ACount);
  FNotes->SetValue(ANotes);
  Post();
  // After Post, Cur() is the identifier of the new row.
  return Cur();
}

void TOrderCalcTable::ApplyValues(const TID& AOrder) {
  TOrderLivingTable& living = Living();
  TOrderServicesTable& services = OrderServices();
  TOrderPromoCodesTable& promoCodes = OrderPromoCodes();
  // The guards are destroyed in reverse order, so this table's update ends first and the logging
  // locks end last.
  const TNuvraTableLoggingLock livingLog(living);
  const TNuvraTableLoggingLock servicesLog(services);
  const TNuvraTableUpdateGuard updateLiving(living, false);
  const TNuvraTableUpdateGuard updateServices(services, false);
  const TNuvraTableUpdateGuard updatePromoCodes(promoCodes, false);
  const TNuvraTableUpdateGuard update(*this, true);
  // Deletion runs before any write; the lists are then emptied, so a second ApplyValues does not
  // delete again.
  DeleteExistingRows();
  ForEach([&](bool&) {
    switch (CurrentMode()) {
      case TOrderCalcMode::ocmLiving:
      // Both living modes write to the living table, and ApplyLiving tells them apart.
      case TOrderCalcMode::ocmCustom: ApplyLiving(AOrder); break;
      case TOrderCalcMode::ocmService: ApplyService(AOrder); break;
      // Any other mode value has no case, so its row is skipped.
      case TOrderCalcMode::ocmPromoCode: ApplyPromoCode(AOrder); break;
    }
  });
}

void TOrderCalcTable::DeleteExistingRows() {
  Living().DeleteRecords(FDeletedExistingLivings);
  OrderServices().DeleteRecords(FDeletedExistingServices);
  OrderPromoCodes().DeleteRecords(FDeletedExistingPromoCodes);
  ClearDeletedExisting();
}

namespace {

// Locates the order row AExisting stands for, or appends one and stores its identifier into AExisting; the
// row is then being edited, with its order reference set.
void EditOrAppendRow(TNuvraTable& ARows, TNuvraRefField& AOrderKey, TNuvraRefField& AExisting, const TID& AOrder) {
  // When the linked row is gone and Locate fails, the link is replaced with the identifier of a
  // newly appended row.
  if (!AExisting.Value().empty() && ARows.Locate(AExisting.Value())) {
    ARows.Edit();
  } else {
    ARows.Append();
    AExisting.SetValue(ARows.Cur());
  }
  // The reference is set in both branches, so an edited row is moved to the target order too.
  AOrderKey.SetValue(AOrder);
}

}  // namespace

void TOrderCalcTable::ApplyLiving(const TID& AOrder) {
  TOrderLivingTable& living = Living();
  // This row goes into edit first because EditOrAppendRow may write a new identifier into
  // FExistingLivingID; the Post below stores it.
  Edit();
  EditOrAppendRow(living, *living.OrderID(), *FExistingLivingID,
                  FBindedOrderID->Value().empty() ? AOrder : FBindedOrderID->Value());
  // E.g. "мес." gives 2; a row without a measure gives 0.
  living.TimeMode()->SetValue(TariffOfMeasure(FMeasure->Value()));
  CopyValue(*living.LivingKind(), *FLivingKind);
  // In living mode CustomName is not written, so the order row keeps what it had.
  if (CurrentMode() == TOrderCalcMode::ocmCustom) living.CustomName()->SetValue(FCustomName->Value());
  CopyValue(*living.LocationID(), *FLocationID);
  CopyValue(*living.Price(), *FPrice);
  CopyValue(*living.FromDate(), *FFromDate);
  CopyValue(*living.Count(), *FCount);
  CopyValue(*living.Times(), *FTimes);
  CopyValue(*living.Discount(), *FDiscount);
  // The order row is posted before this row, so the link is stored only after the order row
  // exists.
  living.Post();
  Post();
}

void TOrderCalcTable::ApplyService(const TID& AOrder) {
  TOrderServicesTable& rows = OrderServices();
  Edit();
  EditOrAppendRow(rows, *rows.OrderKey(), *FExistingServicesID,
                  FBindedOrderID->Value().empty() ? AOrder : FBindedOrderID->Value());
  CopyValue(*rows.Service()->ID(), *FService->ID());
  CopyValue(*rows.AddMode(), *FServiceAddMode);
  CopyValue(*rows.ServiceDate(), *FServiceDate);
  CopyValue(*rows.Price(), *FPrice);
  CopyValue(*rows.Count(), *FCount);
  CopyValue(*rows.Times(), *FTimes);
  CopyValue(*rows.DiscountPercent(), *FDiscount);
  CopyValue(*rows.FindField("Notes"), *FNotes);
  rows.Post();
  Post();
}

// Promo rows carry no Times in either direction, so the calculation row's Times is not written
// back.
void TOrderCalcTable::ApplyPromoCode(const TID& AOrder) {
  TOrderPromoCodesTable& rows = OrderPromoCodes();
  Edit();
  EditOrAppendRow(rows, *rows.OrderKey(), *FExistingPromoCodesID,
                  FBindedOrderID->Value().empty() ? AOrder : FBindedOrderID->Value());
  CopyValue(*rows.PromoCode()->ID(), *FPromoCodeID);
  CopyValue(*rows.Price(), *FPrice);
  CopyValue(*rows.Count(), *FCount);
  CopyValue(*rows.DiscountPercent(), *FDiscount);
  CopyValue(*rows.FindField("Notes"), *FNotes);
  rows.Post();
  Post();
}

}  // namespace nuvra
