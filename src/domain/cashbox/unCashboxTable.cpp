// TCustomCashboxTable: the fields of the cash box, the writing of movements, and the searches and sums the
// orders and clients read; the class tree's installation.

#include "unCashboxTable.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cuException.h"
#include "cuLog.h"
#include "unCashboxOrderSums.h"
#include "unClientBalances.h"
#include "unCompoundFieldFactories.h"
#include "unCustomOrderRowsTable.h"
#include "unDateTimeGroup.h"
#include "unDomainTableVars.h"
#include "unModuleCodes.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraIDField.h"
#include "unNuvraTableClass.h"
#include "unNuvraTableGuards.h"
#include "unOrderFields.h"
#include "unOrdersTable.h"
#include "unPersonTables.h"
#include "unTableRegistry.h"
#include "unTableVarLookupField.h"
#include "unUserSession.h"

namespace nuvra {

namespace {

// The client-balance and loyalty-card modes are each tied to their module through NeedModule.
void AddCashModeItems(TEnum& AEnum) {
  AEnum.Add(cmCash, -1, "Наличными");
  AEnum.Add(cmCard, -1, "Банковской картой");
  AEnum.Add(cmTransfer, -1, "Безналичный перевод");
  AEnum.Add(cmClientBalance, -1, "Баланс клиента").NeedModule(cClientBalancesModule);
  AEnum.Add(cmLoyaltyCard, -1, "Карта лояльности").NeedModule(cLoyaltyModule);
}

// These values are only ever produced by the Kind calculation in InitKindCalcs; the two check
// values belong to the cash-box check module.
void AddKindItems(TEnum& AEnum) {
  AEnum.Add(ckIncome, -1, "Приход");
  AEnum.Add(ckOutgo, -1, "Расход");
  AEnum.Add(ckExamSucceeded, -1, "Успешная сверка").NeedModule(cCashboxExamModule);
  AEnum.Add(ckExamFailed, -1, "Неуспешная сверка").NeedModule(cCashboxExamModule);
}

// The item order here is for display only; the priority among sources is set by the list in
// CurrentSourceKind.
void AddSourceKindItems(TEnum& AEnum) {
  AEnum.Add(cskInvoice, -1, "Счет").NeedModule(cInvoicesModule);
  AEnum.Add(cskExpense, -1, "Общий расход").NeedModule(cExpensesModule);
  AEnum.Add(cskItemExpense, -1, "Расход в позиции").NeedModule(cExpensesModule);
  AEnum.Add(cskAdvCampExpense, -1, "Расход в рекламной кампании")
      .NeedModule(cAdvertisingCampaignsModule)
      .NeedModule(cExpensesModule);
  AEnum.Add(cskSalary, -1, "Зарплата").NeedModule(cSalaryModule);
  AEnum.Add(cskPartnerCalc, -1, "Расчет с партнером").NeedModule(cPartnerCalcsModule);
  AEnum.Add(cskClientBalance, -1, "Личная касса клиента").NeedModule(cClientBalancesModule);
  AEnum.Add(cskOrder, -1, "Заказ");
  AEnum.Add(cskOther, -1, "Прочее");
}

}  // namespace

// --- fields ------------------------------------------------------------------------------------------------------

TCustomCashboxTable::TCustomCashboxTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                         std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTable(ADataBase, ACharName, ATableName, AOptions) {
  // The field groups must be added before the Init calls below, because their lambdas read FExam,
  // FOrder, FClient and the other field pointers.
  SetTableCaption("Касса");
  SetTableDescription("Таблица содержит информацию о поступлении и расходе средств.");
  SetTableUserAccessItemName("Cashbox");
  NeedModule(cCashboxModule);
  AddMoneyFields();
  AddSourceFields();
  AddDocumentFields();
  AddOrderFields();
  AddExamFields();
  AddLoyaltyFields();
  FNotes = AddNotesField("Примечание", "");
  AddCreateDateTimeFields();
  AddOwnerPersonFields();
  // The employee owner and the partner owner each get one caption, shared by their ID field and
  // their Name field.
  for (const auto& [owner, caption] :
       {std::pair{OwnerEmployee(), "Пользователь сотрудник"}, std::pair{OwnerPartner(), "Пользователь партнер"}}) {
    owner->ID()->SetCaption(caption);
    owner->Name()->SetCaption(caption);
  }
  InitKindCalcs();
  InitFullName();
  InitOrderSumCalcs();
  // The order and invoice indexes are built on the ID fields. Records() on them supplies the
  // per-order and per-invoice record lists used by the sums and searches.
  FByOrder.emplace(*this, *FOrder->ID());
  FByInvoice.emplace(*this, *FInvoice->ID());
  // The observer is built over the client, order and money fields. Ownership passes to
  // AttachRecordObserver, and only a raw pointer is kept for ClientBalance.
  auto balances = std::make_unique<TClientBalances>(*this, *FClient->ID(), *FOrder->ID(), *FMoney);
  FClientBalances = balances.get();
  AttachRecordObserver(std::move(balances));
}

TCustomCashboxTable::~TCustomCashboxTable() {
  // A watched table is known to be alive only while its variable still holds it.
  for (const auto& [variable, table] : FWatchedTables)
    if (*variable == table)
      for (TNuvraField* field : OrderSumFields()) table->UnregisterReferencingLookupField(field);
}

void TCustomCashboxTable::AddMoneyFields() {
  // Money is signed. A positive amount is income and a negative amount is outgo, as the
  // MoneyPositive, MoneyNegative and Kind calculations read it.
  FMoney = AddCurrencyField(this, "Money", "Сумма");
  FMoney->SetMacro("AMOUNT");
  FMoneyPositive = AddCurrencyField(this, "MoneyPositive", "Приход", cOrderCalculated);
  FMoneyPositive->SetMacro("AMOUNTPOSITIVE");
  FMoneyNegative = AddCurrencyField(this, "MoneyNegative", "Расход", cOrderCalculated);
  FMoneyNegative->SetMacro("AMOUNTNEGATIVE");
  FMoneyCustomCurr = AddCurrencyField(this, "MoneyCustomCurr", "Сумма в валюте оплаты");
  FCurrencyType = new TNuvraTableVarLookupField(this, &MultiCurrencyTypesTable, "CurrencyType", "Валюта оплаты");
  FCashMode = AddEnumField(this, "CashMode", "Способ оплаты");
  FCashMode->SetMacro("CASHMODE");
  AddCashModeItems(FCashMode->Enum());
  FKind = AddEnumField(this, "Kind", "Действие", cOrderCalculated);
  FKind->SetMacro("KIND");
  AddKindItems(FKind->Enum());
  // The operation lookup uses the same dictionary variable as TCashboxOperationsTable.
  FOperation = new TNuvraTableVarLookupField(this, &CashboxDeletionTypesTable, "DeletionType", "Операция");
  FOperation->ID()->SetMacro("OPERATION");
  FSubtypes = AddRefsField(this, "SubtypeID", "Подвиды операций", CashboxSubtypesTable);
  FSubtypes->SetMacro("SUBTYPES");
}

void TCustomCashboxTable::AddSourceFields() {
  // SourceKind and Source are calculated from the source references in InitKindCalcs; they are not
  // entered.
  FSourceKind = AddEnumField(this, "SourceKind", "Вид источника", cOrderCalculated);
  FSourceKind->SetMacro("SOURCEKIND");
  FSourceKind->SetDescription("Вид источника поступления средств.");
  AddSourceKindItems(FSourceKind->Enum());
  FSource = AddStringField(this, "Source", "Источник", cOrderCalculated);
  FSource->SetMacro("SOURCE");
  FSource->SetDescription("Источник поступления средств.");
  FExpense = new TNuvraTableVarLookupField(this, &ExpenseTypesTable, "Expense", "Расход");
  FExpense->ID()->SetMacro("EXPENSE");
  FItemExpense = new TNuvraTableVarLookupField(this, &ItemExpensesTable, "ItemExpense", "Расход в позиции");
  FItemExpense->ID()->SetMacro("ITEMEXPENSE");
  FAdvCampExpense =
      new TNuvraTableVarLookupField(this, &AdvCampExpensesTable, "AdvCampExpense", "Расход в рекламной кампании");
  FAdvCampExpense->ID()->SetMacro("ADVCAMPEXPENSE");
  FAdvCampExpense->NeedModule(cAdvertisingCampaignsModule);
  FSalaryID = AddRefField(this, "SalaryID", "Начисление зарплаты", SalaryTable);
  FPartnerCalcID = AddRefField(this, "PartnerCalcID", "Начисление в расчетах с партнерами", PartnerCalcsTable);
  FExternalSystemID = AddStringField(this, "BankTransactionID", "Идентификатор платежа в сторонней системе");
  FExternalSystemID->SetMacro("EXTERNALID");
  // AddExam fills this date and time from the creation moment.
  FProcessDateTime = AddDateTimeFields(this, "Process", "Дата оформления", "Время оформления");
  FProcessDateTime->Date()->SetMacro("PROCESSDATE");
  FProcessDateTime->Time()->SetMacro("PROCESSTIME");
}

void TCustomCashboxTable::AddDocumentFields() {
  FFullName = AddStringField(this, "FullName", "Наименование", cOrderCalculated);
  // FullName is the display name of a record and is built by CurrentFullName.
  SetDisplayNameField(FFullName);
  FInvoice = new TNuvraTableVarLookupField(this, &InvoicesTable, "Invoice", "Счет");
  FInvoice->ID()->SetMacro("INVOICE");
  FInvoice->NeedModule(cInvoicesModule);
  AddRefField(this, "CashRegisterReceiptID", "Чек", CashRegisterReceiptsTable)->NeedModule(cCashRegistersModule);
  AddRefField(this, "CPOSCheckID", "Слип", CPOSChecksTable)->NeedModule(cCPOSModule);
  FBSOID = AddRefField(this, "BSOID", "БСО", BSOTable);
  FBSOID->NeedModule(cBSOModule);
  AddRefField(this, "EmployeeID", "Сотрудник", PersonsTable)->NeedModule(cEmployeesModule);
  FClient = new TNuvraTableVarLookupField(this, &ClientsTable, "Client", "Клиент");
  FClient->NeedModule(cClientBalancesModule);
}

void TCustomCashboxTable::AddOrderFields() {
  FOrder = new TNuvraTableVarLookupField(this, &OrdersTable, "Order", "Заказ");
  FOrder->ID()->SetMacro("ORDER");
  // agents and captions are parallel: one index pairs a reference field with its caption, so a new
  // agent needs an entry in both.
  const std::vector<std::pair<std::string_view, PNuvraTable>> agents = {
      {"PromoEmployeeID", &PersonsTable},
      {"PromoPartnerID", &PartnersTable},
      {"PromoClientID", &ClientsTable},
      {"PromoAdvertisingCampaignID", &AdvertisingCampaignsTable}};
  const std::vector<std::string_view> captions = {"Агент сотрудник", "Агент партнер", "Агент клиент",
                                                  "Агент рекламная кампания"};
  std::vector<std::pair<TNuvraRefField*, PNuvraTable>> agentFields;
  std::vector<TNuvraField*> agentKeys;
  for (std::size_t index = 0; index < agents.size(); ++index) {
    TNuvraRefField* field = AddRefField(this, agents[index].first, captions[index], *agents[index].second);
    agentFields.emplace_back(field, agents[index].second);
    agentKeys.push_back(field);
  }
  TNuvraStringField* promoName = AddStringField(this, "PromoName", "Агент", cOrderCalculated);
  // Shows the display name of the first agent, in list order, whose ID is set and whose table
  // variable holds a table. The variable is read inside the lambda, so a table created later is
  // still found. With no match the field is left unset.
  promoName->InitCalcByEvent(agentKeys, [agentFields](TNuvraField& AField) {
    for (const auto& [field, table] : agentFields) {
      const TID agent = field->Value();
      if (agent.empty() || *table == nullptr) continue;
      AField.SetAsVariant(TVariant((*table)->DisplayNameByID(agent)));
      return;
    }
  });
  // These three fields are filled by InitOrderSumCalcs from the order's chain of payments and its
  // main-item cost.
  FOrderSummBefore = AddCurrencyField(this, "OrderSummBefore", "Предыдущие платежи за заказ", cOrderCalculated);
  FOrderSummBefore->SetMacro("ORDERSUMMBEFORE");
  FOrderLiving = AddCurrencyField(this, "OrderLiving", "Стоимость основных позиций заказа", cOrderCalculated);
  FOrderLiving->SetMacro("ORDERLIVING");
  FOrderLivingPaymentPart =
      AddCurrencyField(this, "OrderLivingPaymentPart", "Платежи на основные позиции заказа", cOrderCalculated);
  FOrderLivingPaymentPart->SetMacro("ORDERLIVINGPAYMENTPART");
  FOrderLivingPaymentPart->SetDescription("При оплате за заказ какая часть платежа пошла на основные позиции.");
  TNuvraDateTimeFields* receive = AddDateTimeFields(this, "Receive", "Дата сдачи", "Время сдачи");
  receive->Date()->SetMacro("RECEIVEDATE");
  receive->Time()->SetMacro("RECEIVETIME");
}

void TCustomCashboxTable::AddExamFields() {
  FExam = AddBooleanField(this, "Exam", "Сверка");
  FExam->SetMacro("EXAM");
  FExamCalc = AddCurrencyField(this, "ExamCalc", "Расчетная сумма");
  FExamCalc->SetDescription("Расчетная сумма при сверке.");
  FExamReal = AddCurrencyField(this, "ExamReal", "Фактическая сумма");
  FExamReal->SetDescription("Фактическая сумма при сверке.");
  FExamDiff = AddCurrencyField(this, "ExamDiff", "Разница", cOrderCalculated);
  // All four check fields belong to the cash-box check module.
  for (TNuvraField* field : {static_cast<TNuvraField*>(FExam), static_cast<TNuvraField*>(FExamCalc),
                             static_cast<TNuvraField*>(FExamReal), static_cast<TNuvraField*>(FExamDiff)})
    field->NeedModule(cCashboxExamModule);
}

void TCustomCashboxTable::AddLoyaltyFields() {
  FLoyaltyCard = new TNuvraTableVarLookupField(this, &LoyaltyCardsTable, "LoyaltyCard", "Карта лояльности");
  FLoyaltyCard->NeedModule(cLoyaltyModule);
  FLoyaltyScores = AddFloatField(this, "LoyaltyScores", "Баллы по карте лояльности");
  FLoyaltyScores->SetMacro("BONUSSCORES");
  FLoyaltyScores->NeedModule(cLoyaltyModule);
}

// --- calculated fields -----------------------------------------------------------------------------------------

void TCustomCashboxTable::InitKindCalcs() {
  // Only a positive amount fills MoneyPositive, and only a negative one fills MoneyNegative. A
  // movement of -300 gives MoneyNegative 300; zero or empty fills neither.
  FMoneyPositive->InitCalcByEvent({FMoney}, [this](TNuvraField& AField) {
    const TNullableCurrency money = CurrentCurrency(*FMoney);
    if (money && *money > TCurrency()) SetCalculatedCurrency(AField, money);
  });
  FMoneyNegative->InitCalcByEvent({FMoney}, [this](TNuvraField& AField) {
    const TNullableCurrency money = CurrentCurrency(*FMoney);
    if (money && *money < TCurrency()) SetCalculatedCurrency(AField, -*money);
  });
  // A check record overrides the sign-based kind: unequal calculated and real sums make it a
  // failed check, otherwise a successful one.
  FKind->InitCalcByEvent({FExam, FExamCalc, FExamReal, FMoney}, [this](TNuvraField& AField) {
    int kind = FMoney->Value() < TCurrency() ? ckOutgo : ckIncome;
    if (FExam->Value())
      kind = CurrentCurrency(*FExamCalc) != CurrentCurrency(*FExamReal) ? ckExamFailed : ckExamSucceeded;
    AField.SetAsVariant(TVariant(kind));
  });
  // The difference is real minus calculated, so real 950 and calculated 1000 give -50. It is set
  // only on a check record with a non-zero difference.
  FExamDiff->InitCalcByEvent({FExam, FExamCalc, FExamReal}, [this](TNuvraField& AField) {
    const TCurrency diff = FExamReal->Value() - FExamCalc->Value();
    if (FExam->Value() && !diff.IsZero()) SetCalculatedCurrency(AField, diff);
  });
  // These triggers must cover every field that CurrentSourceKind tests, or SourceKind and Source
  // would not follow a change to it.
  const std::vector<TNuvraField*> sources = {FInvoice->ID(),        FOrder->ID(), FExpense->ID(), FItemExpense->ID(),
                                             FAdvCampExpense->ID(), FSalaryID,    FPartnerCalcID, FClient->ID()};
  FSourceKind->InitCalcByEvent(sources,
                               [this](TNuvraField& AField) { AField.SetAsVariant(TVariant(CurrentSourceKind())); });
  FSource->InitCalcByEvent(
      sources, [this](TNuvraField& AField) { AField.SetAsVariant(TVariant(CurrentSourceText(CurrentSourceKind()))); });
}

// The first source that is set decides: invoice, order, the expenses, salary, partner settlement, the
// client's personal balance; otherwise "other".
int TCustomCashboxTable::CurrentSourceKind() {
  // The list order is the priority, so a record with both an invoice and an order is an invoice
  // movement.
  const std::vector<std::pair<TNuvraRefField*, int>> sources = {{FInvoice->ID(), cskInvoice},
                                                                {FOrder->ID(), cskOrder},
                                                                {FExpense->ID(), cskExpense},
                                                                {FItemExpense->ID(), cskItemExpense},
                                                                {FAdvCampExpense->ID(), cskAdvCampExpense},
                                                                {FSalaryID, cskSalary},
                                                                {FPartnerCalcID, cskPartnerCalc},
                                                                {FClient->ID(), cskClientBalance}};
  for (const auto& [field, kind] : sources)
    if (!field->Value().empty()) return kind;
  return cskOther;
}

std::string TCustomCashboxTable::CurrentSourceText(int ASourceKind) {
  // Without a referenced table the raw ID is shown instead of a name.
  const auto nameOf = [](TNuvraTable* ATable, const TID& AID) {
    return ATable != nullptr ? ATable->DisplayNameByID(AID) : AID;
  };
  switch (ASourceKind) {
    case cskInvoice: return nameOf(FInvoice->RefTable(), FInvoice->ID()->Value());
    case cskOrder: return nameOf(FOrder->RefTable(), FOrder->ID()->Value());
    case cskExpense: return nameOf(FExpense->RefTable(), FExpense->ID()->Value());
    case cskItemExpense: return nameOf(FItemExpense->RefTable(), FItemExpense->ID()->Value());
    case cskAdvCampExpense: return nameOf(FAdvCampExpense->RefTable(), FAdvCampExpense->ID()->Value());
    // Salary and partner calculations are plain reference fields, so their table variables are
    // read directly.
    case cskSalary: return nameOf(SalaryTable, FSalaryID->Value());
    case cskPartnerCalc: return nameOf(PartnerCalcsTable, FPartnerCalcID->Value());
    case cskClientBalance: return nameOf(FClient->RefTable(), FClient->ID()->Value());
    default: return {};
  }
}

void TCustomCashboxTable::InitFullName() {
  // The triggers are exactly the fields CurrentFullName reads, including both parts of the
  // creation moment.
  FFullName->InitCalcByEvent(
      {FKind, FMoney, FExamCalc, FInvoice->ID(), FOrder->ID(), CreateDateTime()->Date(), CreateDateTime()->Time()},
      [this](TNuvraField& AField) { AField.SetAsVariant(TVariant(CurrentFullName())); });
}

std::string TCustomCashboxTable::CurrentFullName() {
  const int kind = FKind->Value();
  const std::string created = CreateDateTime()->AsDisplayText();
  // A check is named by its calculated sum and time. Any other movement is named by kind, amount
  // and time, plus the invoice and order names when they are set.
  if (kind == ckExamSucceeded || kind == ckExamFailed) return "Сверка на " + FExamCalc->AsDisplayText() + " " + created;
  std::string name = FKind->AsDisplayText() + " " + FMoney->AsDisplayText() + " " + created;
  if (!FInvoice->ID()->Value().empty()) name += " счет " + CurrentSourceText(cskInvoice);
  if (!FOrder->ID()->Value().empty()) name += " заказ " + CurrentSourceText(cskOrder);
  return name;
}

void TCustomCashboxTable::InitOrderSumCalcs() {
  // The first callback computes one record through CurrentOrderSummBefore. The second fills the
  // whole column in one pass through CalcOrderSummBeforeColumn.
  FOrderSummBefore->InitCalcByEvent(
      {FOrder->ID(), FMoney}, [this](TNuvraField& AField) { SetCalculatedCurrency(AField, CurrentOrderSummBefore()); },
      [this](TNuvraField& AField) { CalcOrderSummBeforeColumn(AField); });
  FOrderLiving->InitCalcByEvent({FOrder->ID()}, [this](TNuvraField& AField) {
    // The orders tables must be watched before they are read, so that they know these fields
    // depend on them.
    WatchOrderTables();
    auto* orders = dynamic_cast<TOrdersTable*>(OrdersTable);
    const TID order = FOrder->ID()->Value();
    if (orders == nullptr || order.empty()) return;
    const TNuvraTableReadGuard read(*orders);
    if (orders->Locate(order)) SetCalculatedCurrency(AField, CurrentCurrency(*orders->PriceLiving()));
  });
  FOrderLivingPaymentPart->InitCalcByEvent({FOrderSummBefore, FOrderLiving, FMoney}, [this](TNuvraField& AField) {
    // Without an order the part stays empty. It also stays empty when the order's main-item cost
    // is empty or not above zero.
    if (FOrder->ID()->Value().empty()) return;
    SetCalculatedCurrency(
        AField, LivingPaymentPart(CurrentCurrency(*FOrderLiving), FOrderSummBefore->Value(), FMoney->Value()));
  });
}

// Empty date or time parts count as 0, so a record with no creation moment sorts as the earliest.
TDateTime TCustomCashboxTable::CreatedAt(int ARecord) {
  const TVariant date = CreateDateTime()->Date()->VariantAtRecord(ARecord);
  const TVariant time = CreateDateTime()->Time()->VariantAtRecord(ARecord);
  return (date.IsNull() ? 0 : date.AsDateTime()) + (time.IsNull() ? 0 : time.AsDateTime());
}

// A watched entry pairs a variable with the table it held. When the variable later holds a new
// table, that table is registered as well, and the destructor skips the replaced one.
void TCustomCashboxTable::WatchOrderTables() {
  for (PNuvraTable variable : {&OrdersTable, &OrderLivingTable}) {
    TNuvraTable* table = *variable;
    if (table == nullptr || std::ranges::find(FWatchedTables, std::pair{variable, table}) != FWatchedTables.end())
      continue;
    FWatchedTables.emplace_back(variable, table);
    for (TNuvraField* field : OrderSumFields()) table->RegisterReferencingLookupField(field);
  }
}

// The chain is the order together with its bound orders. It falls back to the order alone when the
// orders table is absent, of another class, or lacks the order.
TIDs TCustomCashboxTable::OrderChain(const TID& AOrder) {
  WatchOrderTables();
  auto* orders = dynamic_cast<TCustomOrders2Table*>(OrdersTable);
  if (orders == nullptr) return {AOrder};
  const TNuvraTableReadGuard read(*orders);
  if (!orders->Locate(AOrder)) return {AOrder};
  return orders->GetCurrentAndBindedOrders();
}

// Collects every payment of every order in the chain and sums those created strictly before this
// record. The record itself and payments from the same moment are therefore excluded.
TNullableCurrency TCustomCashboxTable::CurrentOrderSummBefore() {
  const TID order = FOrder->ID()->Value();
  if (order.empty()) return std::nullopt;
  const TDateTime created = CreatedAt(CurrentRecordIndex());
  std::vector<TChainPayment> payments;
  for (const TID& part : OrderChain(order))
    for (int record : FByOrder->Records(part)) {
      const TVariant money = FMoney->VariantAtRecord(record);
      // The chain name stays empty because every collected payment belongs to one chain.
      payments.push_back({{}, CreatedAt(record), money.IsNull() ? TCurrency() : money.AsCurrency()});
    }
  return ChainSumBefore(payments, created);
}

void TCustomCashboxTable::CalcOrderSummBeforeColumn(TNuvraField& AField) {
  // Each order's chain is named by its smallest identifier, found once per order.
  std::unordered_map<TID, TID> chainOf;
  std::vector<TChainPayment> payments;
  std::vector<int> records;
  for (int record = 0; record < RecordCount(); ++record) {
    const TID order = FOrder->ID()->VariantAtRecord(record).AsString();
    if (order.empty()) continue;
    auto found = chainOf.find(order);
    if (found == chainOf.end()) {
      const TIDs chain = OrderChain(order);
      // The chain's smallest ID is its shared name, so bound orders fall into one group of
      // ChainSumsBefore. Each distinct order still costs one OrderChain call.
      found = chainOf.emplace(order, *std::ranges::min_element(chain)).first;
    }
    const TVariant money = FMoney->VariantAtRecord(record);
    payments.push_back({found->second, CreatedAt(record), money.IsNull() ? TCurrency() : money.AsCurrency()});
    records.push_back(record);
  }
  const std::vector<TCurrency> sums = ChainSumsBefore(payments);
  // Records are visited quietly. Every record is cleared first so that records without an order
  // stay empty. sums[index] then belongs to records[index], because ChainSumsBefore keeps input
  // order.
  const TNuvraTableQuietVisit visit(*this);
  for (int record = 0; record < RecordCount(); ++record) {
    SetCurrentRecordIndex(record);
    AField.Clear();
  }
  for (std::size_t index = 0; index < records.size(); ++index) {
    SetCurrentRecordIndex(records[index]);
    AField.SetAsVariant(TVariant::FromCurrency(sums[index]));
  }
}

std::vector<TNuvraField*> TCustomCashboxTable::OrderSumFields() const {
  return {FOrderSummBefore, FOrderLiving, FOrderLivingPaymentPart};
}

// Resetting forces the three order sums to be recomputed the next time they are read.
void TCustomCashboxTable::ResetOrderSumFields() {
  for (TNuvraField* field : OrderSumFields()) ResetCalculatedField(*field);
}

// --- writing movements -----------------------------------------------------------------------------------------

void TCustomCashboxTable::FillFromTransaction(const TMoneyTransaction& ATransaction) {
  // A zero moment keeps the creation time that Append set.
  if (ATransaction.DateTime != 0) CreateDateTime()->SetValueLocal(ATransaction.DateTime);
  OwnerEmployee()->ID()->SetValue(ATransaction.UserEmployee);
  OwnerPartner()->ID()->SetValue(ATransaction.UserPartner);
  FMoney->SetValue(ATransaction.Money);
  // The custom-currency amount and its currency type are written only for a non-zero custom
  // amount.
  if (!ATransaction.MoneyCustomCurr.IsZero()) {
    FMoneyCustomCurr->SetValue(ATransaction.MoneyCustomCurr);
    FCurrencyType->ID()->SetValue(ATransaction.CurrencyType);
  }
  FCashMode->SetValue(ATransaction.CashMode);
  FOperation->ID()->SetValue(ATransaction.Operation);
  FSubtypes->SetValues(ATransaction.Subtypes);
  FExternalSystemID->SetValue(ATransaction.ExternalSystemID);
  FNotes->SetValue(ATransaction.Notes);
}

// Append, fill and Post run under one update guard. The ID is read before Post, and ANegate stores
// the amount with its sign turned, so 500 becomes -500.
TID TCustomCashboxTable::AppendMovement(const TMoneyTransaction& ATransaction, const TID& AOrder, bool ANegate) {
  const TNuvraTableUpdateGuard update(*this, true);
  Append();
  FillFromTransaction(ATransaction);
  if (ANegate) FMoney->SetValue(-ATransaction.Money);
  if (!AOrder.empty()) FOrder->ID()->SetValue(AOrder);
  const TID id = Cur();
  Post();
  return id;
}

TID TCustomCashboxTable::AddPayment(const TMoneyTransaction& ATransaction) {
  return AppendMovement(ATransaction, {}, false);
}

// The two unnamed IDs are ignored; only the order is recorded.
TID TCustomCashboxTable::AddOrderPayment(const TMoneyTransaction& ATransaction, const TID& AOrder, const TID&,
                                         const TID&) {
  WriteLog("Cashbox.AddOrderPayment " + AOrder);
  return AppendMovement(ATransaction, AOrder, false);
}

// The amount is negated, so a positive transaction becomes an outgo.
TID TCustomCashboxTable::AddBalancePopForPayment(const TMoneyTransaction& ATransaction) {
  WriteLog("Cashbox.AddBalancePopForPayment");
  return AppendMovement(ATransaction, {}, true);
}

// A check record carries no Money. Its kind comes from FExam, and TotalCash leaves it out of the
// cash sums. The unnamed ID is ignored.
void TCustomCashboxTable::AddExam(const TID& AUserEmployee, const TID& AUserPartner, const TID&, TCurrency ACalc,
                                  TCurrency AReal, std::string_view ANotes) {
  WriteLog("Cashbox.AddExam");
  const TNuvraTableUpdateGuard update(*this, true);
  Append();
  OwnerEmployee()->ID()->SetValue(AUserEmployee);
  OwnerPartner()->ID()->SetValue(AUserPartner);
  FExamCalc->SetValue(ACalc);
  FExamReal->SetValue(AReal);
  FCashMode->SetValue(cmCash);
  FExam->SetValue(true);
  // CreateDateTime has been set by Append at this point, so the processing moment equals the
  // creation moment.
  FProcessDateTime->SetValue(CreateDateTime()->Value());
  FNotes->SetValue(std::string(ANotes));
  Post();
}

// The base check runs first. A record linked to an order is then refused, unless user rights do
// not apply or the session is in god mode; ARaiseException is passed on to Refuse.
bool TCustomCashboxTable::CurrentCheckDeleteAccess(bool ARaiseException) {
  if (!TNuvraTable::CurrentCheckDeleteAccess(ARaiseException)) return false;
  if (!UserRightsApply() || FOrder->ID()->Value().empty() || UserSession()->GodMode()) return true;
  return Refuse(ARaiseException, std::string(cOrderPaymentDeleteRefused));
}

// A data change invalidates the cached order sums here, the cash-box fields of the orders table
// and the money fields of the clients table.
void TCustomCashboxTable::DataChanged() {
  TNuvraTable::DataChanged();
  ResetOrderSumFields();
  if (auto* orders = dynamic_cast<TCustomOrders2Table*>(OrdersTable)) orders->ResetCashboxFields();
  if (auto* clients = dynamic_cast<TClientsTable*>(ClientsTable)) clients->ResetMoneyFields();
}

// --- searches and sums -------------------------------------------------------------------------------------------

bool TCustomCashboxTable::LocateLatestAmong(const std::vector<int>& ARecords) {
  // The latest creation moment wins, and the >= lets a tie go to the later record in ARecords. An
  // empty list returns false and leaves the current record unchanged.
  int latest = -1;
  TDateTime latestCreated = 0;
  for (int record : ARecords) {
    const TDateTime created = CreatedAt(record);
    if (latest < 0 || created >= latestCreated) {
      latest = record;
      latestCreated = created;
    }
  }
  if (latest < 0) return false;
  SetCurrentRecordIndex(latest);
  return true;
}

// Empty IDs are skipped. The records are sorted and deduplicated, so an order listed twice
// contributes its payments once.
std::vector<int> TCustomCashboxTable::OrderRecords(const TIDs& AOrders) {
  std::vector<int> records;
  for (const TID& order : AOrders)
    if (!order.empty()) std::ranges::copy(FByOrder->Records(order), std::back_inserter(records));
  std::ranges::sort(records);
  records.erase(std::unique(records.begin(), records.end()), records.end());
  return records;
}

bool TCustomCashboxTable::LocateLastPayByOrder(const TIDs& AOrders) { return LocateLatestAmong(OrderRecords(AOrders)); }

bool TCustomCashboxTable::LocateLastPayByInvoice(const TID& AInvoice) {
  if (AInvoice.empty()) return false;
  return LocateLatestAmong(FByInvoice->Records(AInvoice));
}

// The first pass finds the latest check. The second pass sums cash movements, skipping checks and
// any record whose cash mode is set to something other than cash. Both ID parameters are ignored.
TCashTotals TCustomCashboxTable::TotalCash(const TID&, const TID&) {
  TCashTotals totals;
  const TNuvraTableReadGuard read(*this);
  int lastExam = -1;
  TDateTime lastExamCreated = 0;
  for (int record = 0; record < RecordCount(); ++record) {
    if (!FExam->VariantAtRecord(record).IsNull() && FExam->VariantAtRecord(record).AsBoolean()) {
      const TDateTime created = CreatedAt(record);
      if (lastExam < 0 || created >= lastExamCreated) {
        lastExam = record;
        lastExamCreated = created;
      }
    }
  }
  for (int record = 0; record < RecordCount(); ++record) {
    const TVariant exam = FExam->VariantAtRecord(record);
    const TVariant mode = FCashMode->VariantAtRecord(record);
    if ((!exam.IsNull() && exam.AsBoolean()) || (!mode.IsNull() && mode.AsInteger() != cmCash)) continue;
    const TVariant money = FMoney->VariantAtRecord(record);
    const TCurrency amount = money.IsNull() ? TCurrency() : money.AsCurrency();
    totals.Cash += amount;
    // With a check of real sum 1000 at t5 and cash of 200 at t3 and 300 at t7, Cash is 500,
    // DiffFromLastExam is 300 and CashFromLastExam is 1300.
    if (lastExam < 0 || CreatedAt(record) > lastExamCreated) totals.DiffFromLastExam += amount;
  }
  totals.CashFromLastExam = totals.DiffFromLastExam;
  if (lastExam >= 0) {
    const TVariant real = FExamReal->VariantAtRecord(lastExam);
    if (!real.IsNull()) totals.CashFromLastExam += real.AsCurrency();
  }
  return totals;
}

// All adds every non-null amount. An empty cash mode counts as cash, and an unknown mode reaches
// All only. Last is the latest-created record, including records with no amount; ties go to the
// higher index.
TOrderCashboxPayments TCustomCashboxTable::OrderPayments(const TIDs& AOrders) {
  TOrderCashboxPayments payments;
  TDateTime latest = 0;
  for (int record : OrderRecords(AOrders)) {
    const TVariant money = FMoney->VariantAtRecord(record);
    if (!money.IsNull()) {
      const TNullableCurrency amount = money.AsCurrency();
      payments.All = SumCurrency(payments.All, amount);
      const TVariant mode = FCashMode->VariantAtRecord(record);
      switch (mode.IsNull() ? cmCash : static_cast<int>(mode.AsInteger())) {
        case cmCash: payments.Cash = SumCurrency(payments.Cash, amount); break;
        case cmCard: payments.Card = SumCurrency(payments.Card, amount); break;
        case cmTransfer: payments.Transfer = SumCurrency(payments.Transfer, amount); break;
        case cmClientBalance: payments.Balance = SumCurrency(payments.Balance, amount); break;
        case cmLoyaltyCard: payments.LoyaltyScores = SumCurrency(payments.LoyaltyScores, amount); break;
        default: break;
      }
    }
    const TDateTime created = CreatedAt(record);
    if (!payments.Last || created >= latest) {
      payments.Last = record;
      latest = created;
    }
  }
  return payments;
}

// Balances come from the record observer attached in the constructor.
TNullableCurrency TCustomCashboxTable::ClientBalance(const TID& AClient) { return FClientBalances->Balance(AClient); }

// An empty external ID returns an empty ID without searching. Otherwise the first matching
// record's ID is returned.
TID TCustomCashboxTable::FindByExternalSystemID(std::string_view AExternalID) {
  if (AExternalID.empty()) return {};
  // The column compares its own texts, without a value made per record.
  const int record = FExternalSystemID->IndexOf(TVariant(std::string(AExternalID)), 0);
  return record < 0 ? TID() : ID()->VariantAtRecord(record).AsString();
}

// --- TCashboxTable -----------------------------------------------------------------------------------------------

void TCashboxTable::FillFromTransaction(const TMoneyTransaction& ATransaction) {
  // The base fill runs first. Then the form number and balance client are set, and the card fields
  // only when a card is given.
  TCustomCashboxTable::FillFromTransaction(ATransaction);
  BSOID()->SetValue(ATransaction.BSO);
  Client()->ID()->SetValue(ATransaction.BalanceClient);
  if (ATransaction.LoyaltyCard.empty()) return;
  LoyaltyCard()->ID()->SetValue(ATransaction.LoyaltyCard);
  // The chargers that turn cash, transfer and card payments into points have no rules in this system, so
  // those payments earn none; a payment with the card spends its amount in points.
  if (ATransaction.CashMode == cmLoyaltyCard) LoyaltyScores()->SetValue(-ATransaction.Money.ToDouble());
}

// Registers both concrete cash-box table classes in ARegistry under their class names.
void InstallCashboxTableClasses(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TCashboxTable>(ARegistry, "TCashboxTable");
  DefineTableClass<TBookingCashboxTable>(ARegistry, "TBookingCashboxTable");
}

}  // namespace nuvra
