// TCustomOrders1Table and TCustomOrders2Table: the full name, the key, the states and money of orders, the
// state bookkeeping of posts, and the installation of the orders class.

#include "unOrdersTable.h"

#include <fmt/format.h>

#include <utility>

#include "cuLog.h"
#include "cuRandom.h"
#include "unCompoundFieldFactories.h"
#include "unCustomJobsTable.h"
#include "unDomainTableVars.h"
#include "unGenSettings.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unNuvraTableGuards.h"
#include "unOrderFields.h"
#include "unOrderKeysIndex.h"
#include "unTableRegistry.h"
#include "unTableVarLookupField.h"
#include "unTriggerEvents.h"

namespace nuvra {

namespace {

using enum TNuvraFieldOption;
// Caption of "PriceNeed" outside deposit mode; UpdateByGeneralValues switches it to
// cBalanceCaption in deposit mode and back, so both captions must stay in step with the sign of
// the calculation in AddMoneyFields.
constexpr std::string_view cPriceNeedCaption = "К оплате";
constexpr std::string_view cBalanceCaption = "Баланс";

// Function-local static, so one source lives for the whole process and starts empty, which makes
// RandomKeyNumber fall back to RandomBelow until SetOrderKeyRandomSource installs one.
TOrderKeyRandomSource& KeyRandomSource() {
  static TOrderKeyRandomSource source;
  return source;
}

// An empty std::function tests false, so the installed source is used only while one is set;
// either way the result is expected in 0 .. ALimit - 1.
std::uint32_t RandomKeyNumber(std::uint32_t ALimit) {
  const TOrderKeyRandomSource& source = KeyRandomSource();
  return source ? source(ALimit) : RandomBelow(ALimit);
}

// Filled into both "State" and "PrevState" so the previous state shows with the same captions; the
// temporary and unprocessed states are offered only with the modules named here, the unprocessed
// one with either of two.
void AddStateItems(TEnum& AEnum) {
  AEnum.Add(osTemporary, -1, "Временный заказ").NeedModule(cWebBookingModule);
  AEnum.Add(osUnprocessed, -1, "Необработанный заказ").NeedAnyModule({cWebBookingModule, cOnlineOrdersModule});
  AEnum.Add(osBooking, -1, "Бронь");
  AEnum.Add(osLiving, -1, "Проживание");
  AEnum.Add(osCheckedOut, -1, "Выезд");
  AEnum.Add(osCancelled, -1, "Аннулированный");
  AEnum.Add(osRepair, -1, "Ремонт");
}

// The pairs follow the ids of TOrderPayState, from not paid to overpaid.
void AddPayStateItems(TEnum& AEnum) {
  for (const auto& [id, caption] :
       {std::pair{opsNotPaid, "Нет оплаты"}, std::pair{opsPartialPrePaid, "Частичная предоплата"},
        std::pair{opsFullPrePaid, "Полная предоплата"}, std::pair{opsPartialPaid, "Частичная оплата"},
        std::pair{opsFullPaid, "Оплачено полностью"}, std::pair{opsOverPaid, "Переплата"}})
    AEnum.Add(id, -1, caption);
}

}  // namespace

// Moving in an empty function clears the installed source and restores the RandomBelow fallback.
void SetOrderKeyRandomSource(TOrderKeyRandomSource ASource) { KeyRandomSource() = std::move(ASource); }

// --- TCustomOrders1Table ---------------------------------------------------------------------------------------

TCustomOrders1Table::TCustomOrders1Table(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                         std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
  // The full name has no source of its own: it is calculated from the pure virtual
  // CurrentFullName, so each concrete table decides its text.
  FFullName = AddStringField(this, "FullName", "Наименование", cOrderCalculated);
  FFullName->InitCalcByEvent({}, [this](TNuvraField& AField) { AField.SetAsVariant(TVariant(CurrentFullName())); });
  SetDisplayNameField(FFullName);
}

// --- TCustomOrders2Table: fields -------------------------------------------------------------------------------

TCustomOrders2Table::TCustomOrders2Table(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                         std::string_view ATableName, TNuvraTableOptions AOptions)
    : TCustomOrders1Table(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Заказы");
  // "Key" declares FullName as its dependent, so the full name is tied to changes of the key.
  FKey = AddStringField(this, "Key", "Номер заказа");
  FKey->AddDependentField(FullName());
  AddStateFields();
  AddMoneyFields();
  AddCashboxFields();
  AddDocumentFields();
  AddLinkFields();
  AddJobFields();
  FLoyaltyCard = new TNuvraTableVarLookupField(this, &LoyaltyCardsTable, "LoyaltyCard", "Карта лояльности");
  AddPaymentFields();
}

// "PrevState" is not edited by hand; AfterEdit copies "State" into it so the post hooks can see
// what the state was when editing began.
void TCustomOrders2Table::AddStateFields() {
  FState = AddEnumField(this, "State", "Состояние");
  AddStateItems(FState->Enum());
  FPrevState = AddEnumField(this, "PrevState", "Предыдущее состояние");
  AddStateItems(FPrevState->Enum());
  FCancelledOn = AddDateField(this, "CancelledOn", "Дата аннулирования");
}

// "PrevPriceReceived" is the snapshot of "PriceReceived" taken in AfterEdit, like "PrevState".
void TCustomOrders2Table::AddMoneyFields() {
  FPrice = AddCurrencyField(this, "Price", "Стоимость");
  FPriceReceived = AddCurrencyField(this, "PriceReceived", "Оплачено");
  FPrevPriceReceived = AddCurrencyField(this, "PrevPriceReceived", "Оплачено до изменения");
  FPriceNeed = AddCurrencyField(this, "PriceNeed", cPriceNeedCaption, cOrderCalculated);
  // Amount due is Price - PriceReceived, in deposit mode the balance PriceReceived - Price: price
  // 1000 with 300 received gives 700, or -700 as a balance. FDepositMode is not a dependency,
  // which is why UpdateByGeneralValues resets this field when the mode changes.
  FPriceNeed->InitCalcByEvent({FPrice, FPriceReceived}, [this](TNuvraField& AField) {
    const TCurrency price = FPrice->Value();
    const TCurrency received = FPriceReceived->Value();
    AField.SetAsVariant(TVariant(FDepositMode ? received - price : price - received));
  });
}

void TCustomOrders2Table::AddDocumentFields() {
  FAgreement = new TNuvraTableVarLookupField(this, &AgreementsTable, "Agreement", "Договор");
  FAgreement->NeedModule(cAgreementsModule);
  FInvoices = AddRefsField(this, "InvoicesIDs", "Счета", InvoicesTable, {foHidden});
  FInvoices->NeedModule(cInvoicesModule);
  TNuvraStringField* names = AddStringField(this, "Invoices", "Счета", cOrderCalculated);
  names->NeedModule(cInvoicesModule);
  // The names are recalculated from the hidden id list; while the invoices table variable is unset
  // the field is left untouched.
  names->InitCalcByEvent({FInvoices}, [this](TNuvraField& AField) {
    if (InvoicesTable != nullptr) AField.SetAsVariant(TVariant(InvoicesTable->DisplayNameByIDs(FInvoices->Values())));
  });
}

void TCustomOrders2Table::AddLinkFields() {
  FCancelLink = AddStringField(this, "CancelLink", "Ссылка для отмены заказа", cOrderCalculated);
  FCancelLink->NeedModule(cWebBookingModule);
  // Only the cancel link depends on the key and passes true as the last argument of CurrentLink;
  // the prepay and pay links have no dependencies.
  FCancelLink->InitCalcByEvent({FKey}, [this](TNuvraField& AField) {
    AField.SetAsVariant(TVariant(CurrentLink("/nuvracommon/cancelorder/cancelorder.php", "", true)));
  });
  FPrePayLink = AddStringField(this, "PrePayLink", "Ссылка для предоплаты", cOrderCalculated);
  FPrePayLink->NeedModule(cWebPaymentsModule);
  FPrePayLink->InitCalcByEvent({}, [this](TNuvraField& AField) {
    AField.SetAsVariant(TVariant(CurrentLink("/nuvrapayment/paylink.php", "kind=prepay&", false)));
  });
  FPayLink = AddStringField(this, "PayLink", "Ссылка для оплаты", cOrderCalculated);
  FPayLink->NeedModule(cWebPaymentsModule);
  FPayLink->InitCalcByEvent({}, [this](TNuvraField& AField) {
    AField.SetAsVariant(TVariant(CurrentLink("/nuvrapayment/paylink.php", "", false)));
  });
}

void TCustomOrders2Table::AddJobFields() {
  // These job fields are marked calculated but get no calculation here.
  FServiceJobs = AddRefsField(this, "ServiceJobs", "Услуги и товары", OrderServicesTable, cOrderCalculated);
  FServiceJobs->NeedModule(cServicesModule);
  FServicesPrice = AddCurrencyField(this, "ServicesPrice", "Стоимость услуг", cOrderCalculated);
  FServicesPrice->NeedModule(cServicesModule);
  FJobNames = AddStringField(this, "JobNames", "Состав заказа", cOrderCalculated);
  FJobCount = AddIntegerField(this, "JobCount", "Количество составляющих заказа", cOrderCalculated);
}

void TCustomOrders2Table::AddPaymentFields() {
  FPrePrice = AddCurrencyField(this, "PrePrice", "Предоплата");
  FPayState = AddEnumField(this, "PayState", "Статус оплаты", cOrderCalculated);
  AddPayStateItems(FPayState->Enum());
  // Both the payment state and the paid flag read the four values gathered by CurrentPayment, so
  // they list exactly those four fields as dependencies.
  FPayState->InitCalcByEvent({FState, FPrice, FPriceReceived, FPrePrice}, [this](TNuvraField& AField) {
    AField.SetAsVariant(TVariant(static_cast<int>(OrderPayState(CurrentPayment()))));
  });
  FFullPriceReceived = AddBooleanField(this, "FullPriceReceived", "Оплачен", cOrderCalculated);
  FFullPriceReceived->InitCalcByEvent({FState, FPrice, FPriceReceived, FPrePrice}, [this](TNuvraField& AField) {
    // The paid flag also depends on FDepositMode, which is not among the dependencies and is
    // handled by the reset in UpdateByGeneralValues.
    static_cast<TNuvraBooleanField&>(AField).SetValue(OrderFullPriceReceived(CurrentPayment(), FDepositMode));
  });
  FPledge = AddStringField(this, "Pledge", "Залог");
  FPledge->NeedModule(cDepositsModule);
  AddAgentFields();
}

void TCustomOrders2Table::AddAgentFields() {
  FPromoEmployeeID = AddRefField(this, "PromoEmployeeID", "Агент (сотрудник)", PersonsTable);
  FPromoPartnerID = AddRefField(this, "PartnerID", "Агент (партнер)", PartnersTable);
  FPromoClientID = AddRefField(this, "PromoClientID", "Агент (клиент)", ClientsTable);
  FPromoAdvertisingCampaignID =
      AddRefField(this, "PromoAdvertisingCampaignID", "Рекламная кампания", AdvertisingCampaignsTable);
  FPromoName = AddStringField(this, "PromoName", "Агент", cOrderCalculated);
  // The table variables are stored by address and dereferenced at calculation time, so a table set
  // after construction is still found.
  const std::vector<std::pair<TNuvraRefField*, PNuvraTable>> agents = {
      {FPromoEmployeeID, &PersonsTable},
      {FPromoPartnerID, &PartnersTable},
      {FPromoClientID, &ClientsTable},
      {FPromoAdvertisingCampaignID, &AdvertisingCampaignsTable}};
  FPromoName->InitCalcByEvent({FPromoEmployeeID, FPromoPartnerID, FPromoClientID, FPromoAdvertisingCampaignID},
                              [agents](TNuvraField& AField) {
                                // The first agent in the fixed order employee, partner, client,
                                // campaign that has an id and a loaded table gives the name: with
                                // a partner and a client both set, the partner's name is shown.
                                // With none set the field is not assigned.
                                for (const auto& [field, table] : agents) {
                                  const TID agent = field->Value();
                                  if (agent.empty() || *table == nullptr) continue;
                                  AField.SetAsVariant(TVariant((*table)->DisplayNameByID(agent)));
                                  return;
                                }
                              });
  // All four agent references and the agent name need the promoter module; the reward flag below
  // does not.
  for (TNuvraField* field :
       {static_cast<TNuvraField*>(FPromoEmployeeID), static_cast<TNuvraField*>(FPromoPartnerID),
        static_cast<TNuvraField*>(FPromoClientID), static_cast<TNuvraField*>(FPromoAdvertisingCampaignID),
        static_cast<TNuvraField*>(FPromoName)})
    field->NeedModule(cPromoutersModule);
  FPromoSalaryOnSale = AddBooleanField(this, "PromoSalaryOnSale", "Вознаграждение агенту при продаже");
}

// --- TCustomOrders2Table: values ---------------------------------------------------------------------------------

TOrderPayment TCustomOrders2Table::CurrentPayment() {
  // Aggregate order must match TOrderPayment: State, Price, Received, PrePrice.
  return {FState->Value(), FPrice->Value(), FPriceReceived->Value(), FPrePrice->Value()};
}

// An id without an enum item gives its number, e.g. 7 gives "7".
std::string TCustomOrders2Table::StateCaption(int AState) {
  const TEnumItem* item = FState->Enum().ItemByID(AState);
  return item != nullptr ? item->Caption() : std::to_string(AState);
}

std::string TCustomOrders2Table::GenerateNextOrderKey() {
  // With cOrderKeyDigits 6 the limit is 1000000. RandomKeyNumber(999999) gives 0..999998, plus 1
  // gives 1..999999, zero-padded to six digits (42 becomes "000042"), so an all-zero key is never
  // produced. Draws repeat until the keys index reports the key free.
  std::uint32_t limit = 1;
  for (int digit = 0; digit < cOrderKeyDigits; ++digit) limit *= 10;
  std::string key;
  do {
    key = fmt::format("{:0{}}", RandomKeyNumber(limit - 1) + 1, cOrderKeyDigits);
  } while (TOrderKeysIndex::Of(*this, *FKey).Taken(key));
  WriteLog("Orders.GenerateNextOrderKey " + key);
  return key;
}

TVariant TCustomOrders2Table::GetNewRecordFieldValue(TNuvraField* AField) {
  // Only "Key" gets a generated default; every other field takes the base default.
  if (AField == FKey) return TVariant(GenerateNextOrderKey());
  return TCustomOrders1Table::GetNewRecordFieldValue(AField);
}

void TCustomOrders2Table::UpdateByGeneralValues() {
  TCustomOrders1Table::UpdateByGeneralValues();
  // The caption is set on every call, but the calculated fields are reset only when the mode
  // actually changes.
  const bool depositMode = ReadGenSettings(GenTable).OrdersDepositMode;
  FPriceNeed->SetCaption(depositMode ? cBalanceCaption : cPriceNeedCaption);
  if (depositMode == FDepositMode) return;
  FDepositMode = depositMode;
  for (TNuvraField* field : {static_cast<TNuvraField*>(FPriceNeed), static_cast<TNuvraField*>(FFullPriceReceived)})
    ResetCalculatedField(*field);
}

// --- TCustomOrders2Table: bookkeeping of posts ---------------------------------------------------------------------

bool TCustomOrders2Table::KeepsBookkeeping() const { return !IsLoading() && !IsDuplicating() && !IsImporting(); }

void TCustomOrders2Table::AfterEdit() {
  TCustomOrders1Table::AfterEdit();
  if (!KeepsBookkeeping()) return;
  // Taken when editing starts, these copies are what BeforePost and AfterPost compare with; while
  // loading, duplicating or importing they are left as they are.
  FPrevState->SetAsVariant(FState->GetAsVariant());
  FPrevPriceReceived->SetAsVariant(FPriceReceived->GetAsVariant());
}

void TCustomOrders2Table::BeforePost(int AInsertingIndex, int AEditingIndex) {
  TCustomOrders1Table::BeforePost(AInsertingIndex, AEditingIndex);
  // Only posts with a non-negative editing index and with bookkeeping active are handled.
  if (AEditingIndex < 0 || !KeepsBookkeeping()) return;
  // The cancellation date is stamped only on the transition into cancelled, so posting an already
  // cancelled order again keeps its original date.
  if (FState->Value() == osCancelled && (FPrevState->IsNull() || FPrevState->Value() != osCancelled))
    FCancelledOn->SetValue(LocalToday());
}

void TCustomOrders2Table::AfterPost(int AInsertingIndex, int AEditingIndex) {
  TCustomOrders1Table::AfterPost(AInsertingIndex, AEditingIndex);
  if (AEditingIndex < 0 || !KeepsBookkeeping()) return;
  const TVariant prevState = FPrevState->GetAsVariant();
  // A null previous state is reported as booking: an order going from null to living raises the
  // event with the booking caption. Equal variants raise nothing.
  if (prevState != FState->GetAsVariant())
    RaiseStateChanged(prevState.IsNull() ? int(osBooking) : prevState.AsInteger());
}

void TCustomOrders2Table::RaiseStateChanged(int APrevState) {
  const std::string prevCaption = StateCaption(APrevState);
  // The trigger gets the previous state's caption as "PREVSTATE"; then every jobs table of this
  // orders table is told, with the current id.
  CallTriggerForCurrent(cOrderStateChangedEvent, tepkAutomatic, [&prevCaption](TTriggerEventParams& AParams) {
    AParams.Values()["PREVSTATE"] = TVariant(prevCaption);
  });
  for (TCustomJobsTable* jobs : JobTablesOf(*this)) jobs->OrderStateChanged(Cur());
}

void TCustomOrders2Table::RaiseBeforeDelete() {
  // FBeforeDeleteRaisedFor makes the event fire once per deleted record even though it can be
  // requested both before sub-records go and from BeforeDelete.
  if (SkipDeleteProcessing() || !KeepsBookkeeping() || FBeforeDeleteRaisedFor == Cur()) return;
  FBeforeDeleteRaisedFor = Cur();
  CallTriggerForCurrent(cOrderDeletingEvent, tepkAutomatic);
}

void TCustomOrders2Table::BeforeDelete() {
  TCustomOrders1Table::BeforeDelete();
  RaiseBeforeDelete();
  // Cleared after the delete processing, so the next deletion raises the event again.
  FBeforeDeleteRaisedFor.clear();
}

void TCustomOrders2Table::MarksChanged() { CallTriggerForCurrent(cOrderMarksChangedEvent, tepkAutomatic); }

// --- TCustomOrders2Table: money of a chain ------------------------------------------------------------------------

void TCustomOrders2Table::IncreazeForOrderAndBindedOrders(const TID& AOrder, TNuvraCurrencyField& AField,
                                                          TCurrency ADelta) {
  // One update guard spans the whole chain. An unknown order changes nothing. Each order in
  // GetCurrentAndBindedOrders (the current one alone here, the bound parts in overrides) is edited
  // and posted separately, so the edit and post hooks run for every order.
  const TNuvraTableUpdateGuard update(*this, true);
  if (!Locate(AOrder)) return;
  const TIDs orders = GetCurrentAndBindedOrders();
  ForEach(orders, [&](bool&) {
    Edit();
    AField.SetValue(AField.Value() + ADelta);
    Post();
  });
}

void TCustomOrders2Table::IncreazePriceForOrderAndBindedOrders(const TID& AOrder, TCurrency ADelta) {
  IncreazeForOrderAndBindedOrders(AOrder, *FPrice, ADelta);
}

void TCustomOrders2Table::IncreazePriceReceivedForOrderAndBindedOrders(const TID& AOrder, TCurrency ADelta) {
  IncreazeForOrderAndBindedOrders(AOrder, *FPriceReceived, ADelta);
}

void InstallOrdersTableClass(TNuvraTableDescriptors& ARegistry) {
  // The registered name matches TOrdersTable::ClassName().
  DefineTableClass<TOrdersTable>(ARegistry, "TOrdersTable");
}

}  // namespace nuvra
