#pragma once
// The orders of the rental domain ("Orders"): one stay or sale each, who stays where and when, at which price
// list and in which state, what is due and what is paid. TCustomOrders1Table carries the full name and the
// delete switch, TCustomOrders2Table the key, the states and the money, TOrdersTable the stay itself, its
// period and the chain of bound parts of a split order.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cuCurrency.h"
#include "cuDatePeriod.h"
#include "cuID.h"
#include "unNuvraTable.h"
#include "unReceipt.h"
#include "unTableVars.h"

namespace nuvra {

class TNuvraBooleanField;
class TNuvraCommaSeparatedStringField;
class TNuvraCurrencyField;
class TNuvraDateField;
class TNuvraEnumField;
class TNuvraFloatField;
class TNuvraIntegerField;
class TNuvraMemoField;
class TNuvraRefField;
class TNuvraRefsField;
class TNuvraStringField;
class TNuvraTableDescriptors;
class TNuvraTableVarLookupField;
class TNuvraTimeField;
struct TOrderCashboxPayments;

// The order states ("State", "PrevState").
enum TOrderState : int {
  osBooking = 0,
  osLiving = 1,
  osRepair = 2,
  osCancelled = 3,
  osCheckedOut = 4,
  osUnprocessed = 5,
  osTemporary = 6,
};

// The payment states ("PayState").
enum TOrderPayState : int {
  opsNotPaid = 0,
  opsPartialPrePaid = 1,
  opsFullPrePaid = 2,
  opsPartialPaid = 3,
  opsFullPaid = 4,
  opsOverPaid = 5,
};

// What the payment state and the paid flag are decided from: P, R and Q of an order in its state.
struct TOrderPayment {
  int State = osBooking;
  TCurrency Price;     // "Price"
  TCurrency Received;  // "PriceReceived"
  TCurrency PrePrice;  // "PrePrice"
};
TOrderPayState OrderPayState(const TOrderPayment& APayment);
// ADepositMode: Gen "OrdersDepositMode" (an overpaid order counts as paid only there).
bool OrderFullPriceReceived(const TOrderPayment& APayment, bool ADepositMode);

// The random source of order keys: a number from 0 to ALimit - 1. The kernel's random source unless another is
// installed (tests); an empty source restores it.
using TOrderKeyRandomSource = std::function<std::uint32_t(std::uint32_t ALimit)>;
void SetOrderKeyRandomSource(TOrderKeyRandomSource ASource);

// The host of the product maker's web service in the guests' links (cancel, prepay, pay), with scheme and no
// trailing "/". A process-wide setting: the worker sets it from its settings file, tests point it elsewhere.
const std::string& MakerWebServiceHost();
void SetMakerWebServiceHost(std::string_view AHost);

// The table model of orders: a calculated full name (the display name) and the switch that skips the
// processing before a delete (trigger events).
class TCustomOrders1Table : public TNuvraTable {
 public:
  TCustomOrders1Table(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                      TNuvraTableOptions AOptions);

  TNuvraStringField* FullName() const { return FFullName; }
  bool SkipDeleteProcessing() const { return FSkipDeleteProcessing; }
  void SetSkipDeleteProcessing(bool AValue) { FSkipDeleteProcessing = AValue; }

 protected:
  // The full name of the current record.
  virtual std::string CurrentFullName() = 0;

 private:
  TNuvraStringField* FFullName = nullptr;
  bool FSkipDeleteProcessing = false;
};

// The key, the states, the money and the payment of orders, and the state bookkeeping of posts.
class TCustomOrders2Table : public TCustomOrders1Table {
 public:
  static constexpr int cOrderKeyDigits = 6;

  TCustomOrders2Table(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                      TNuvraTableOptions AOptions);

  TNuvraStringField* Key() const { return FKey; }
  TNuvraEnumField* State() const { return FState; }
  TNuvraEnumField* PrevState() const { return FPrevState; }
  TNuvraDateField* CancelledOn() const { return FCancelledOn; }
  TNuvraCurrencyField* Price() const { return FPrice; }
  TNuvraCurrencyField* PriceReceived() const { return FPriceReceived; }
  TNuvraCurrencyField* PrevPriceReceived() const { return FPrevPriceReceived; }
  TNuvraCurrencyField* PriceNeed() const { return FPriceNeed; }
  TNuvraTableVarLookupField* Agreement() const { return FAgreement; }
  // "InvoicesIDs" with the names "Invoices".
  TNuvraRefsField* Invoices() const { return FInvoices; }
  TNuvraStringField* CancelLink() const { return FCancelLink; }
  TNuvraStringField* PrePayLink() const { return FPrePayLink; }
  TNuvraStringField* PayLink() const { return FPayLink; }
  TNuvraRefsField* ServiceJobs() const { return FServiceJobs; }
  TNuvraCurrencyField* ServicesPrice() const { return FServicesPrice; }
  TNuvraStringField* JobNames() const { return FJobNames; }
  TNuvraIntegerField* JobCount() const { return FJobCount; }
  TNuvraTableVarLookupField* LoyaltyCard() const { return FLoyaltyCard; }
  TNuvraCurrencyField* PrePrice() const { return FPrePrice; }
  TNuvraEnumField* PayState() const { return FPayState; }
  TNuvraBooleanField* FullPriceReceived() const { return FFullPriceReceived; }
  TNuvraStringField* Pledge() const { return FPledge; }
  TNuvraRefField* PromoEmployeeID() const { return FPromoEmployeeID; }
  TNuvraRefField* PromoPartnerID() const { return FPromoPartnerID; }
  TNuvraRefField* PromoClientID() const { return FPromoClientID; }
  TNuvraRefField* PromoAdvertisingCampaignID() const { return FPromoAdvertisingCampaignID; }
  TNuvraStringField* PromoName() const { return FPromoName; }
  TNuvraBooleanField* PromoSalaryOnSale() const { return FPromoSalaryOnSale; }

  // Gen "OrdersDepositMode": the balance is shown instead of the amount due; taken with the general values.
  bool DepositMode() const { return FDepositMode; }
  // A key of cOrderKeyDigits decimal digits that no order has; logged.
  std::string GenerateNextOrderKey();
  // The caption of a state; the number when it has none.
  std::string StateCaption(int AState);

  // The current order followed by its bound orders, each once; here the current order alone.
  virtual TIDs GetCurrentAndBindedOrders() { return {Cur()}; }
  // "Price" / "PriceReceived" += ADelta (Null counting as 0) for AOrder and its bound orders, each posted, in
  // one update.
  void IncreazePriceForOrderAndBindedOrders(const TID& AOrder, TCurrency ADelta);
  void IncreazePriceReceivedForOrderAndBindedOrders(const TID& AOrder, TCurrency ADelta);

  // Takes the deposit mode and the caption of "PriceNeed" from the settings.
  void UpdateByGeneralValues() override;

  // The cash box changed: the order's payments in it are calculated anew at next read.
  void ResetCashboxFields();

 protected:
  // The default "Key" of a new order is a generated key.
  TVariant GetNewRecordFieldValue(TNuvraField* AField) override;
  void AfterEdit() override;
  void BeforePost(int AInsertingIndex, int AEditingIndex) override;
  void AfterPost(int AInsertingIndex, int AEditingIndex) override;
  void BeforeDelete() override;
  void MarksChanged() override;
  // Whether the bookkeeping of posts runs now (not while loading, duplicating or importing).
  bool KeepsBookkeeping() const;
  // Event 409 for the current order, once per deletion (unless SkipDeleteProcessing or without bookkeeping):
  // before its rows go when it is deleted with them, else just before it goes.
  void RaiseBeforeDelete();
  // The fields that follow the stay fields: prepayment, payment state, pledge and agent.
  void AddPaymentFields();

 private:
  void AddStateFields();
  void AddMoneyFields();
  // The order's payments as the cash box holds them (unOrderCashboxFields.cpp).
  void AddCashboxFields();
  void AddCashboxSum(std::string_view AName, std::string_view ACaption, TNullableCurrency TOrderCashboxPayments::*ASum);
  void AddDocumentFields();
  void AddLinkFields();
  void AddJobFields();
  void AddAgentFields();
  TOrderPayment CurrentPayment();
  std::string CurrentLink(std::string_view APath, std::string_view AQueryStart, bool AWithKey);
  void RaiseStateChanged(int APrevState);
  void IncreazeForOrderAndBindedOrders(const TID& AOrder, TNuvraCurrencyField& AField, TCurrency ADelta);

  TNuvraStringField* FKey = nullptr;
  TNuvraEnumField* FState = nullptr;
  TNuvraEnumField* FPrevState = nullptr;
  TNuvraDateField* FCancelledOn = nullptr;
  TNuvraCurrencyField* FPrice = nullptr;
  TNuvraCurrencyField* FPriceReceived = nullptr;
  TNuvraCurrencyField* FPrevPriceReceived = nullptr;
  TNuvraCurrencyField* FPriceNeed = nullptr;
  TNuvraTableVarLookupField* FAgreement = nullptr;
  TNuvraRefsField* FInvoices = nullptr;
  TNuvraStringField* FCancelLink = nullptr;
  TNuvraStringField* FPrePayLink = nullptr;
  TNuvraStringField* FPayLink = nullptr;
  TNuvraRefsField* FServiceJobs = nullptr;
  TNuvraCurrencyField* FServicesPrice = nullptr;
  TNuvraStringField* FJobNames = nullptr;
  TNuvraIntegerField* FJobCount = nullptr;
  TNuvraTableVarLookupField* FLoyaltyCard = nullptr;
  TNuvraCurrencyField* FPrePrice = nullptr;
  TNuvraEnumField* FPayState = nullptr;
  TNuvraBooleanField* FFullPriceReceived = nullptr;
  TNuvraStringField* FPledge = nullptr;
  TNuvraRefField* FPromoEmployeeID = nullptr;
  TNuvraRefField* FPromoPartnerID = nullptr;
  TNuvraRefField* FPromoClientID = nullptr;
  TNuvraRefField* FPromoAdvertisingCampaignID = nullptr;
  TNuvraStringField* FPromoName = nullptr;
  TNuvraBooleanField* FPromoSalaryOnSale = nullptr;
  bool FDepositMode = false;
  std::vector<TNuvraField*> FCashboxFields;
  TID FBeforeDeleteRaisedFor;  // the order whose event 409 ran, until it is deleted
};

// The orders table ("Orders", char name "O"): the stay (items, guests, dates and times, price list and
// tariff), the calculated sums of the order's rows, prolongation settings and the chain of bound parts.
class TOrdersTable : public TCustomOrders2Table {
 public:
  static constexpr int cWithoutItemsKind = 5;

  TOrdersTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
               TNuvraTableOptions AOptions);
  ~TOrdersTable() override;
  std::string ClassName() const override { return "TOrdersTable"; }

  TNuvraDateField* DateFrom() const { return FDateFrom; }
  TNuvraTimeField* TimeFrom() const { return FTimeFrom; }
  TNuvraDateField* DateTo() const { return FDateTo; }
  TNuvraTimeField* TimeTo() const { return FTimeTo; }
  TNuvraIntegerField* PartDays() const { return FPartDays; }
  // Macro "ORDERDAYS".
  TNuvraIntegerField* Days() const { return FDays; }
  TNuvraFloatField* PartHours() const { return FPartHours; }
  // "RoomID", references into "Rooms".
  TNuvraRefsField* Locations() const { return FLocations; }
  TNuvraStringField* LocationNames() const { return FLocationNames; }
  // "Clients", references into "Clients".
  TNuvraRefsField* Clients() const { return FClients; }
  TNuvraStringField* ClientNames() const { return FClientNames; }
  TNuvraIntegerField* ClientCount() const { return FClientCount; }
  // "CTIAssocs".
  TNuvraCommaSeparatedStringField* ClientToItemsAssocs() const { return FClientToItemsAssocs; }
  TNuvraIntegerField* Places() const { return FPlaces; }
  TNuvraEnumField* PriceNumber() const { return FPriceNumber; }
  // "UseHourPrices": 0 daily, 1 hourly, 2 monthly.
  TNuvraEnumField* TimeMode() const { return FTimeMode; }
  TNuvraCurrencyField* PriceLiving() const { return FPriceLiving; }
  TNuvraCurrencyField* PricePreLiving() const { return FPricePreLiving; }
  TNuvraCurrencyField* PriceDiscount() const { return FPriceDiscount; }
  TNuvraCurrencyField* PriceSubDiscount() const { return FPriceSubDiscount; }
  TNuvraCurrencyField* PriceDeposit() const { return FPriceDeposit; }
  TNuvraCurrencyField* PriceDepositWithBack() const { return FPriceDepositWithBack; }
  TNuvraCurrencyField* PriceWithoutDeposit() const { return FPriceWithoutDeposit; }
  TNuvraCurrencyField* PricePromoSalary() const { return FPricePromoSalary; }
  TNuvraCurrencyField* PriceLivingPerDay() const { return FPriceLivingPerDay; }
  TNuvraCurrencyField* PricePreLivingPerDay() const { return FPricePreLivingPerDay; }
  TNuvraCurrencyField* PriceCustoms() const { return FPriceCustoms; }
  // "AutoProlong", module 32775 (check Active()).
  TNuvraBooleanField* AutoProlong() const { return FAutoProlong; }
  // 0 "Увеличивать на фиксированное значение", 1 "Полностью обновлять расчет".
  TNuvraEnumField* ProlongCalcMode() const { return FProlongCalcMode; }
  TNuvraCurrencyField* ProlongPrice() const { return FProlongPrice; }
  TNuvraDateField* ProlongPriceToDate() const { return FProlongPriceToDate; }
  TNuvraRefField* BindFromOrderID() const { return FBindFromOrderID; }
  TNuvraRefField* BindToOrderID() const { return FBindToOrderID; }
  TNuvraBooleanField* IsFirstPart() const { return FIsFirstPart; }
  // "FilialByItem" with the key "FilialByItemID": the zone of the order's first item; module 128.
  TNuvraTableVarLookupField* FilialByItem() const { return FFilialByItem; }
  TNuvraMemoField* Notes() const { return FNotes; }

  // Default arrival / departure time of day (general values "40"/"41", 12:00 when absent or unreadable),
  // re-read whenever the general values change.
  TDateTime DefaultStartTime() const { return FDefaultStartTime; }
  TDateTime DefaultFinishTime() const { return FDefaultFinishTime; }
  // The current order's period: its dates with their times, or 12:00 where a bound part continues the order,
  // or the default times; one moment (the arrival date) for an order without items.
  TDateTimePeriod CurrentPeriod();
  // cWithoutItemsKind without items, else 0.
  int CurrentOrderKind();
  // Counts the order's guests by the clients' gender: 1 male, 2 female, anything else or a client without a
  // record unknown.
  void CurrentOrderGender(int& AMale, int& AFemale, int& AUnknown);

  // The bound parts of the current order: the earlier parts through "BindFromOrderID", then the later ones
  // through "BindToOrderID" from the first part on; each order once, whatever the links (a cycle ends the
  // walk), the current order first when AIncludeCurrent and left out otherwise. ABindedPeriod unites their
  // periods, ABindedDayCount adds their whole days (at least 1 with AIncludeCurrent), ABindedLocations
  // collects their items without repeats. The current record stays.
  TIDs GetBindedOrdersForCurrentEx(TDateTimePeriod& ABindedPeriod, int& ABindedDayCount, TIDs& ABindedLocations,
                                   bool AIncludeCurrent);
  TIDs GetBindedOrdersForCurrent();
  TIDs GetCurrentAndBindedOrders() override;

  // Recalculates the current order with the order calculator and sets "Price" to the calculation's total;
  // AKeepCurrentPrices keeps the prices and discounts of the items already in the order. A failure of the
  // calculator leaves the order unchanged.
  void CurrentUpdateCalc(bool AKeepCurrentPrices);
  // Moves the current order's departure ADays days on (nothing for ADays <= 0) and prices the added days;
  // the order's bound parts take its new "Price".
  void ProlongCurrent(int ADays);
  // Splits the current order on ADate into itself up to ADate and a new bound part from ADate on with the
  // items ANewLocations; returns the new part. A date not strictly inside the order's dates is refused.
  TID SeparateCurrentOrder(TDateTime ADate, const TIDs& ANewLocations);

  // The receipt of the current order and its bound orders (unOrderReceipts.cpp): a line per calculation row
  // with an amount, at its unit price; rows of negative unit price are discounts. When discounts or
  // APriceReceived are above 0 the receipt is corrected to the total less both.
  TReceipt CurrentGetReceipt(TCurrency APriceReceived);
  // One booking-service line for the current order at ARequiredPrice - APriceReceived.
  TReceipt CurrentGetReceiptForRequiredPrice(TCurrency ARequiredPrice, TCurrency APriceReceived);

  // The items' names joined by ", ", each followed by " " + its category's name (AIncludeRoomTypes) and
  // " " + its zone's name (AIncludeFilials) where it has them; an item without a record gives the localized
  // "(record not found)" / "(запись не найдена)".
  std::string CalcLocationNames(const TIDs& ALocations, bool AIncludeFilials, bool AIncludeRoomTypes);

  // The money sums of the rows changed: every calculated money field of the orders is recalculated at next
  // read.
  void ResetRowSums();

  // Takes the default times and the price-list names from the general values.
  void UpdateByGeneralValues() override;

 protected:
  std::string CurrentFullName() override;
  // The sums over bound orders follow every change of the orders.
  void DataChanged() override;
  // The order's living, service and promo-code rows go with it, after its event 409.
  void DeleteSubRecords() override;

 private:
  // A calculated field that reads another table: reset when that table's data change.
  struct TWatchedTable {
    PNuvraTable Var;
    TNuvraTable* Table;
    TNuvraField* Field;
  };

  void AddStayFields();
  void AddLocationFields();
  void AddClientFields();
  void AddTariffFields();
  void AddRowSumFields();
  void AddProlongFields();
  void AddBindFields();
  void AddFilialByItem();
  // The calculations of the sums of the order's rows (unOrderRowSums.cpp).
  void InitRowSumCalcs();
  void InitJobCalcs();
  // AVar's table, with AField reset whenever that table's data change; nullptr while there is none.
  TNuvraTable* WatchedTable(PNuvraTable AVar, TNuvraField& AField);
  void ReadDefaultTimes();
  void UpdatePriceNumberCaptions();
  // The whole days of the current order's period.
  int CurrentPeriodDays();
  // The parts reached from AFrom through ALink, each once, the walk ending at a cycle; current record moves.
  TIDs FollowBindLinks(const TID& AFrom, TNuvraRefField& ALink);

  TNuvraDateField* FDateFrom = nullptr;
  TNuvraTimeField* FTimeFrom = nullptr;
  TNuvraDateField* FDateTo = nullptr;
  TNuvraTimeField* FTimeTo = nullptr;
  TNuvraIntegerField* FPartDays = nullptr;
  TNuvraIntegerField* FDays = nullptr;
  TNuvraFloatField* FPartHours = nullptr;
  TNuvraRefsField* FLocations = nullptr;
  TNuvraStringField* FLocationNames = nullptr;
  TNuvraRefsField* FClients = nullptr;
  TNuvraStringField* FClientNames = nullptr;
  TNuvraIntegerField* FClientCount = nullptr;
  TNuvraCommaSeparatedStringField* FClientToItemsAssocs = nullptr;
  TNuvraIntegerField* FPlaces = nullptr;
  TNuvraEnumField* FPriceNumber = nullptr;
  TNuvraEnumField* FTimeMode = nullptr;
  TNuvraCurrencyField* FPriceLiving = nullptr;
  TNuvraCurrencyField* FPricePreLiving = nullptr;
  TNuvraCurrencyField* FPriceDiscount = nullptr;
  TNuvraCurrencyField* FPriceSubDiscount = nullptr;
  TNuvraCurrencyField* FPriceDeposit = nullptr;
  TNuvraCurrencyField* FPriceDepositWithBack = nullptr;
  TNuvraCurrencyField* FPriceWithoutDeposit = nullptr;
  TNuvraCurrencyField* FPricePromoSalary = nullptr;
  TNuvraCurrencyField* FPriceLivingPerDay = nullptr;
  TNuvraCurrencyField* FPricePreLivingPerDay = nullptr;
  TNuvraCurrencyField* FPriceCustoms = nullptr;
  TNuvraBooleanField* FAutoProlong = nullptr;
  TNuvraEnumField* FProlongCalcMode = nullptr;
  TNuvraCurrencyField* FProlongPrice = nullptr;
  TNuvraDateField* FProlongPriceToDate = nullptr;
  TNuvraRefField* FBindFromOrderID = nullptr;
  TNuvraRefField* FBindToOrderID = nullptr;
  TNuvraBooleanField* FIsFirstPart = nullptr;
  TNuvraTableVarLookupField* FFilialByItem = nullptr;
  TNuvraMemoField* FNotes = nullptr;
  std::vector<TWatchedTable> FWatchedTables;
  TDateTime FDefaultStartTime = 0.5;
  TDateTime FDefaultFinishTime = 0.5;
};

// Installs the creation of the orders table into its class of ARegistry.
void InstallOrdersTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
