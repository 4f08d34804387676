// TOrdersTable: the calculated sums of an order's rows (living rows, services, promo codes) over the order
// and its bound parts, the fields derived from them, and what the order's rows hear of the order.

#include <string>

#include "unCustomJobsTable.h"
#include "unDomainTableVars.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOrderFields.h"
#include "unOrderLivingTable.h"
#include "unOrdersTable.h"

namespace nuvra {

namespace {

// Null when the global table variable is unset or of another class, so every calculation below
// tests the result before using it.
TOrderLivingTable* LivingRows() { return dynamic_cast<TOrderLivingTable*>(OrderLivingTable); }
TCustomJobsTable* Services() { return dynamic_cast<TCustomJobsTable*>(OrderServicesTable); }

// AAmount per day of ADays, rounded to 1/10000; the amount itself for fewer than two days.
TNullableCurrency PerDay(const TNullableCurrency& AAmount, int ADays) {
  // For fewer than two days the whole amount counts as the daily amount; longer stays divide it by
  // the day count.
  if (!AAmount || ADays < 2) return AAmount;
  return *AAmount / ADays;
}

}  // namespace

// The job tables of the database of ATable, in their order.
std::vector<TCustomJobsTable*> JobTablesOf(const TNuvraTable& ATable) {
  std::vector<TCustomJobsTable*> jobs;
  // An empty list when the table's database is not a TNuvraDataBase; job tables of another class
  // are skipped.
  const auto* dataBase = dynamic_cast<const TNuvraDataBase*>(ATable.DataBase());
  if (dataBase == nullptr) return jobs;
  for (int index = 0; index < dataBase->JobTableCount(); ++index)
    if (auto* table = dynamic_cast<TCustomJobsTable*>(dataBase->JobTables(index))) jobs.push_back(table);
  return jobs;
}

void TOrdersTable::InitRowSumCalcs() {
  // Registers a calculation with no trigger fields. It sums the living rows over the current order
  // and its bound orders, and leaves the field unset when no living table exists.
  const auto chainSum = [this](TNuvraCurrencyField* AField, auto ASum) {
    AField->InitCalcByEvent({}, [this, ASum](TNuvraField& AResult) {
      if (TOrderLivingTable* rows = LivingRows())
        SetCalculatedCurrency(AResult, ASum(*rows, GetCurrentAndBindedOrders()));
    });
  };
  chainSum(FPriceLiving, [](TOrderLivingTable& ARows, const TIDs& AChain) { return ARows.CalcLivingSumm(AChain); });
  chainSum(FPricePreLiving,
           [](TOrderLivingTable& ARows, const TIDs& AChain) { return ARows.CalcLivingPreSumm(AChain); });
  chainSum(FPriceDeposit, [](TOrderLivingTable& ARows, const TIDs& AChain) { return ARows.CalcDepositSumm(AChain); });
  chainSum(FPriceDepositWithBack,
           [](TOrderLivingTable& ARows, const TIDs& AChain) { return ARows.CalcDepositWithBackSumm(AChain); });
  chainSum(FPriceCustoms, [](TOrderLivingTable& ARows, const TIDs& AChain) { return ARows.CalcCustomsSumm(AChain); });
  // The living rows' discount over the chain, plus each chain part's service discount added part
  // by part.
  chainSum(FPriceDiscount, [](TOrderLivingTable& ARows, const TIDs& AChain) {
    TNullableCurrency discount = ARows.CalcDiscountSumm(AChain);
    if (TCustomJobsTable* services = Services())
      for (const TID& part : AChain) discount = SumCurrency(discount, services->CalcDiscountSumm(part));
    return discount;
  });
  // The promo salary is calculated only while PromoSalaryOnSale is set; otherwise this calculation
  // leaves the field unset.
  FPricePromoSalary->InitCalcByEvent({PromoSalaryOnSale()}, [this](TNuvraField& AField) {
    TOrderLivingTable* rows = LivingRows();
    if (rows != nullptr && PromoSalaryOnSale()->Value())
      SetCalculatedCurrency(AField, rows->CalcPromoSalary(GetCurrentAndBindedOrders()));
  });
  // Recalculated whenever Price or FPriceDiscount changes, as their sum.
  FPriceSubDiscount->InitCalcByEvent({Price(), FPriceDiscount}, [this](TNuvraField& AField) {
    SetCalculatedCurrency(AField, SumCurrency(CurrentCurrency(*Price()), CurrentCurrency(*FPriceDiscount)));
  });
  // The price less the deposit; Negated flips the deposit's sign before the sum.
  FPriceWithoutDeposit->InitCalcByEvent({Price(), FPriceDeposit}, [this](TNuvraField& AField) {
    SetCalculatedCurrency(AField, SumCurrency(CurrentCurrency(*Price()), Negated(CurrentCurrency(*FPriceDeposit))));
  });
  FPriceLivingPerDay->InitCalcByEvent({FPriceLiving, FDays}, [this](TNuvraField& AField) {
    SetCalculatedCurrency(AField, PerDay(CurrentCurrency(*FPriceLiving), FDays->Value()));
  });
  FPricePreLivingPerDay->InitCalcByEvent({FPricePreLiving, FDays}, [this](TNuvraField& AField) {
    SetCalculatedCurrency(AField, PerDay(CurrentCurrency(*FPricePreLiving), FDays->Value()));
  });
  InitJobCalcs();
}

void TOrdersTable::InitJobCalcs() {
  // Unlike the living sums, the service lists and sums cover only the current order, not its bound
  // parts.
  ServiceJobs()->InitCalcByEvent({}, [this](TNuvraField& AField) {
    if (TCustomJobsTable* services = Services())
      static_cast<TNuvraRefsField&>(AField).SetValues(services->OrderRows(Cur()));
  });
  ServicesPrice()->InitCalcByEvent({}, [this](TNuvraField& AField) {
    if (TCustomJobsTable* services = Services()) SetCalculatedCurrency(AField, services->CalcSumm({Cur()}));
  });
  JobNames()->InitCalcByEvent({}, [this](TNuvraField& AField) {
    std::string names;
    // Walks every job table in database order, joining with ", " the full name of each row it can
    // locate; rows it cannot locate add nothing.
    for (TCustomJobsTable* jobs : JobTablesOf(*this)) {
      const TNuvraTableReadGuard read(*jobs);
      for (const TID& row : jobs->OrderRows(Cur())) {
        if (!jobs->Locate(row)) continue;
        if (!names.empty()) names += ", ";
        names += jobs->FullName()->Value();
      }
    }
    AField.SetAsVariant(TVariant(names));
  });
  JobCount()->InitCalcByEvent({}, [this](TNuvraField& AField) {
    int count = 0;
    // Counts every row OrderRows returns for the current order, without locating it.
    for (TCustomJobsTable* jobs : JobTablesOf(*this)) count += static_cast<int>(jobs->OrderRows(Cur()).size());
    AField.SetAsVariant(TVariant(count));
  });
}

void TOrdersTable::DeleteSubRecords() {
  // RaiseBeforeDelete runs before the current order's rows are deleted.
  RaiseBeforeDelete();
  DeleteRowsOfOrder(Cur());
}

}  // namespace nuvra
