#pragma once
// The cash box ("Cashbox"): every movement of money, payments for orders and invoices, outgoings, top-ups of
// a client's personal balance and cash reconciliations, with their calculated fields. TCustomCashboxTable
// holds the fields and the writing of movements, TCashboxTable the balance client and loyalty points,
// TBookingCashboxTable is the class the booking unit registers.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cuCurrency.h"
#include "cuID.h"
#include "unMoneyTransaction.h"
#include "unNuvraTable.h"
#include "unRecordsByKeyIndex.h"
#include "unTableVars.h"

namespace nuvra {

class TNuvraBooleanField;
class TNuvraCurrencyField;
class TNuvraDateTimeFields;
class TNuvraEnumField;
class TNuvraFloatField;
class TNuvraMemoField;
class TNuvraRefField;
class TNuvraRefsField;
class TNuvraStringField;
class TNuvraTableDescriptors;
class TNuvraTableVarLookupField;
class TClientBalances;

// "CashMode".
enum TCashMode : int { cmCash = 0, cmTransfer = 1, cmCard = 2, cmClientBalance = 3, cmLoyaltyCard = 4 };

// "Kind".
enum TCashboxKind : int { ckIncome = 0, ckOutgo = 1, ckExamSucceeded = 2, ckExamFailed = 3 };

// "SourceKind".
enum TCashboxSourceKind : int {
  cskInvoice = 1,
  cskExpense = 2,
  cskItemExpense = 3,
  cskClientBalance = 6,
  cskOther = 7,
  cskSalary = 8,
  cskPartnerCalc = 9,
  cskOrder = 10,
  cskAdvCampExpense = 14,
};

// What the cash box holds for an order chain: the sums by payment kind and the latest payment.
struct TOrderCashboxPayments {
  TNullableCurrency All, Cash, Card, Transfer, Balance, LoyaltyScores;
  std::optional<int> Last;  // the record index of the latest payment
};

// The sums of the cash as TotalCash finds them.
struct TCashTotals {
  TCurrency Cash;              // every cash movement that is not a reconciliation
  TCurrency CashFromLastExam;  // the latest reconciliation's real sum plus DiffFromLastExam
  TCurrency DiffFromLastExam;  // the cash movements created after the latest reconciliation (all without one)
};

// The fields and operations of every cash box.
class TCustomCashboxTable : public TNuvraTable {
 public:
  TCustomCashboxTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                      TNuvraTableOptions AOptions);
  ~TCustomCashboxTable() override;
  std::string ClassName() const override { return "TCustomCashboxTable"; }

  TNuvraCurrencyField* Money() const { return FMoney; }
  TNuvraCurrencyField* MoneyPositive() const { return FMoneyPositive; }
  TNuvraCurrencyField* MoneyNegative() const { return FMoneyNegative; }
  TNuvraCurrencyField* MoneyCustomCurr() const { return FMoneyCustomCurr; }
  TNuvraTableVarLookupField* CurrencyType() const { return FCurrencyType; }
  TNuvraEnumField* CashMode() const { return FCashMode; }
  TNuvraEnumField* Kind() const { return FKind; }
  // Stored as "DeletionType".
  TNuvraTableVarLookupField* Operation() const { return FOperation; }
  // Stored as "SubtypeID".
  TNuvraRefsField* Subtypes() const { return FSubtypes; }
  TNuvraEnumField* SourceKind() const { return FSourceKind; }
  TNuvraStringField* Source() const { return FSource; }
  // Stored as "BankTransactionID".
  TNuvraStringField* ExternalSystemID() const { return FExternalSystemID; }
  TNuvraDateTimeFields* ProcessDateTime() const { return FProcessDateTime; }
  TNuvraStringField* FullName() const { return FFullName; }
  TNuvraTableVarLookupField* Invoice() const { return FInvoice; }
  TNuvraRefField* BSOID() const { return FBSOID; }
  TNuvraTableVarLookupField* Client() const { return FClient; }
  TNuvraTableVarLookupField* Order() const { return FOrder; }
  TNuvraCurrencyField* OrderSummBefore() const { return FOrderSummBefore; }
  TNuvraCurrencyField* OrderLiving() const { return FOrderLiving; }
  TNuvraCurrencyField* OrderLivingPaymentPart() const { return FOrderLivingPaymentPart; }
  TNuvraBooleanField* Exam() const { return FExam; }
  TNuvraCurrencyField* ExamCalc() const { return FExamCalc; }
  TNuvraCurrencyField* ExamReal() const { return FExamReal; }
  TNuvraCurrencyField* ExamDiff() const { return FExamDiff; }
  TNuvraTableVarLookupField* LoyaltyCard() const { return FLoyaltyCard; }
  TNuvraFloatField* LoyaltyScores() const { return FLoyaltyScores; }
  TNuvraMemoField* Notes() const { return FNotes; }

  // Appends one record filled from ATransaction, posts it and returns its identifier.
  TID AddPayment(const TMoneyTransaction& ATransaction);
  // AddPayment for order AOrder. The two executions are not used here.
  TID AddOrderPayment(const TMoneyTransaction& ATransaction, const TID& AOrder, const TID& AResourceExecution = {},
                      const TID& AParkingExecution = {});
  // AddPayment of the negated amount: takes the amount off the transaction's balance client.
  TID AddBalancePopForPayment(const TMoneyTransaction& ATransaction);
  // Appends a reconciliation of the cash: calculated ACalc, real AReal. ASaler is not used here.
  void AddExam(const TID& AUserEmployee, const TID& AUserPartner, const TID& ASaler, TCurrency ACalc,
               TCurrency AReal, std::string_view ANotes);

  // Makes current the latest created record whose order is one of AOrders; false when there is none.
  bool LocateLastPayByOrder(const TIDs& AOrders);
  // The same by invoice.
  bool LocateLastPayByInvoice(const TID& AInvoice);
  // The cash in the box, in total and since the latest reconciliation. AFilial and ASaler do not filter here.
  TCashTotals TotalCash(const TID& AFilial, const TID& ASaler);

  // The payments of the orders AOrders (an order chain), each record once.
  TOrderCashboxPayments OrderPayments(const TIDs& AOrders);
  // The sum of "Money" of the records of client AClient without an order; empty when there is none. Kept in
  // an index, so it does not walk the cash box.
  TNullableCurrency ClientBalance(const TID& AClient);
  // The index of the balances.
  TClientBalances& ClientBalances() { return *FClientBalances; }
  // The first record whose "ExternalSystemID" is AExternalID; empty for an empty text or none.
  TID FindByExternalSystemID(std::string_view AExternalID);

  // A payment for an order is deleted only in god mode, besides the ordinary check.
  bool CurrentCheckDeleteAccess(bool ARaiseException) override;

  // The creation moment (universal time) of record ARecord.
  TDateTime CreatedAt(int ARecord);

  static constexpr std::string_view cOrderPaymentDeleteRefused = "Нельзя удалить платеж, связанный с заказом";

 protected:
  // Fills the current new record from ATransaction (the creation moment, owners, amounts and texts).
  virtual void FillFromTransaction(const TMoneyTransaction& ATransaction);
  // The orders' and clients' paid sums and balances are calculated anew after every change.
  void DataChanged() override;

 private:
  void AddMoneyFields();
  void AddSourceFields();
  void AddDocumentFields();
  void AddOrderFields();
  void AddExamFields();
  void AddLoyaltyFields();
  void InitKindCalcs();
  void InitOrderSumCalcs();
  void InitFullName();
  // AMoney with ATransaction's amount negated when ANegate; appends, fills, sets AOrder when given, posts.
  TID AppendMovement(const TMoneyTransaction& ATransaction, const TID& AOrder, bool ANegate);
  std::string CurrentFullName();
  std::string CurrentSourceText(int ASourceKind);
  int CurrentSourceKind();
  // OrderSummBefore of the current record; of every record at once.
  TNullableCurrency CurrentOrderSummBefore();
  void CalcOrderSummBeforeColumn(TNuvraField& AField);
  // The chain of order AOrder (the order and its bound parts), AOrder alone when the orders do not know it.
  TIDs OrderChain(const TID& AOrder);
  // The order sums are calculated anew whenever the orders or their living rows change.
  void WatchOrderTables();
  // The records of AOrders, ascending and each once.
  std::vector<int> OrderRecords(const TIDs& AOrders);
  bool LocateLatestAmong(const std::vector<int>& ARecords);
  // OrderSummBefore, OrderLiving and OrderLivingPaymentPart.
  std::vector<TNuvraField*> OrderSumFields() const;
  void ResetOrderSumFields();

  TNuvraCurrencyField* FMoney = nullptr;
  TNuvraCurrencyField* FMoneyPositive = nullptr;
  TNuvraCurrencyField* FMoneyNegative = nullptr;
  TNuvraCurrencyField* FMoneyCustomCurr = nullptr;
  TNuvraTableVarLookupField* FCurrencyType = nullptr;
  TNuvraEnumField* FCashMode = nullptr;
  TNuvraEnumField* FKind = nullptr;
  TNuvraTableVarLookupField* FOperation = nullptr;
  TNuvraRefsField* FSubtypes = nullptr;
  TNuvraEnumField* FSourceKind = nullptr;
  TNuvraStringField* FSource = nullptr;
  TNuvraTableVarLookupField* FExpense = nullptr;
  TNuvraTableVarLookupField* FItemExpense = nullptr;
  TNuvraTableVarLookupField* FAdvCampExpense = nullptr;
  TNuvraRefField* FSalaryID = nullptr;
  TNuvraRefField* FPartnerCalcID = nullptr;
  TNuvraStringField* FExternalSystemID = nullptr;
  TNuvraDateTimeFields* FProcessDateTime = nullptr;
  TNuvraStringField* FFullName = nullptr;
  TNuvraTableVarLookupField* FInvoice = nullptr;
  TNuvraRefField* FBSOID = nullptr;
  TNuvraTableVarLookupField* FClient = nullptr;
  TNuvraTableVarLookupField* FOrder = nullptr;
  TNuvraCurrencyField* FOrderSummBefore = nullptr;
  TNuvraCurrencyField* FOrderLiving = nullptr;
  TNuvraCurrencyField* FOrderLivingPaymentPart = nullptr;
  TNuvraBooleanField* FExam = nullptr;
  TNuvraCurrencyField* FExamCalc = nullptr;
  TNuvraCurrencyField* FExamReal = nullptr;
  TNuvraCurrencyField* FExamDiff = nullptr;
  TNuvraTableVarLookupField* FLoyaltyCard = nullptr;
  TNuvraFloatField* FLoyaltyScores = nullptr;
  TNuvraMemoField* FNotes = nullptr;
  // The tables whose changes reset the order sums, with the variables that hold them while they live.
  std::vector<std::pair<PNuvraTable, TNuvraTable*>> FWatchedTables;
  std::optional<TRecordsByKeyIndex> FByOrder;
  std::optional<TRecordsByKeyIndex> FByInvoice;
  TClientBalances* FClientBalances = nullptr;  // attached to the table, which owns it
};

// The cash box of the rental domain: a record names the client whose balance it moves, and a payment with a
// loyalty card stores its points.
class TCashboxTable : public TCustomCashboxTable {
 public:
  using TCustomCashboxTable::TCustomCashboxTable;
  std::string ClassName() const override { return "TCashboxTable"; }

 protected:
  void FillFromTransaction(const TMoneyTransaction& ATransaction) override;
};

// The class the booking unit registers for the cash box; it adds nothing.
class TBookingCashboxTable : public TCashboxTable {
 public:
  using TCashboxTable::TCashboxTable;
  std::string ClassName() const override { return "TBookingCashboxTable"; }
};

// Installs the creation of the cash box into its classes of ARegistry.
void InstallCashboxTableClasses(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
