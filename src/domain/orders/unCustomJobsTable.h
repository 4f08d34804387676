#pragma once
// TCustomJobsTable: the base of the job sub-tables of orders ("OrderServices", "OrderPromoCodes"): an
// order's services, goods and promo codes with count, times, price and discounts, and the row's money
// before and after the discount.

#include <string>
#include <string_view>

#include "unCustomOrderRowsTable.h"

namespace nuvra {

class TNuvraBooleanField;
class TNuvraCurrencyField;
class TNuvraFloatField;
class TNuvraPercentField;
class TNuvraStringField;
class TNuvraTableVarLookupField;

// A job table of orders. The full name of a row is the name of what the row sells, which the derived table
// names with SetFullNameSource.
class TCustomJobsTable : public TCustomOrderRowsTable {
 public:
  TCustomJobsTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                   TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TCustomJobsTable"; }
  bool IsJobTable() const override { return true; }

  TNuvraTableVarLookupField* Order() const { return FOrder; }
  TNuvraStringField* FullName() const { return FFullName; }
  TNuvraStringField* Measure() const { return FMeasure; }
  TNuvraFloatField* Count() const { return FCount; }
  TNuvraBooleanField* AutoTimes() const { return FAutoTimes; }
  TNuvraFloatField* Times() const { return FTimes; }
  TNuvraBooleanField* AutoPrice() const { return FAutoPrice; }
  TNuvraCurrencyField* Price() const { return FPrice; }
  TNuvraCurrencyField* PreDiscountSumm() const { return FPreDiscountSumm; }
  TNuvraPercentField* DiscountPercent() const { return FDiscountPercent; }
  TNuvraCurrencyField* DiscountFixed() const { return FDiscountFixed; }
  TNuvraCurrencyField* DiscountValue() const { return FDiscountValue; }
  TNuvraCurrencyField* Summ() const { return FSumm; }
  TNuvraCurrencyField* PreDiscountPrice() const { return FPreDiscountPrice; }

  // The current row's money: before discount, the discount, after it, and the price after it.
  TNullableCurrency CurrentPreDiscountSumm();
  TNullableCurrency CurrentDiscountValue();
  TNullableCurrency CurrentSumm();
  TNullableCurrency CurrentPreDiscountPrice();

  // The sum of "Summ" over the rows of AOrders; empty when every value is empty.
  TNullableCurrency CalcSumm(const TIDs& AOrders);
  // The sum of "DiscountValue" over the rows of AOrder; empty when every value is empty.
  TNullableCurrency CalcDiscountSumm(const TID& AOrder);

  // The orders table tells the job tables that an order's state changed; nothing to do yet.
  virtual void OrderStateChanged(const TID& AOrder);

 protected:
  // The full name shows AName (the shown name of the row's service or promo code).
  void SetFullNameSource(TNuvraTableVarLookupField& ALookup);
  // Adds "Notes" after the derived table's own fields.
  void AddJobNotes();

 private:
  void AddMoneyFields();

  TNuvraTableVarLookupField* FOrder = nullptr;
  TNuvraStringField* FFullName = nullptr;
  TNuvraStringField* FMeasure = nullptr;
  TNuvraFloatField* FCount = nullptr;
  TNuvraBooleanField* FAutoTimes = nullptr;
  TNuvraFloatField* FTimes = nullptr;
  TNuvraBooleanField* FAutoPrice = nullptr;
  TNuvraCurrencyField* FPrice = nullptr;
  TNuvraCurrencyField* FPreDiscountSumm = nullptr;
  TNuvraPercentField* FDiscountPercent = nullptr;
  TNuvraCurrencyField* FDiscountFixed = nullptr;
  TNuvraCurrencyField* FDiscountValue = nullptr;
  TNuvraCurrencyField* FSumm = nullptr;
  TNuvraCurrencyField* FPreDiscountPrice = nullptr;
};

}  // namespace nuvra
