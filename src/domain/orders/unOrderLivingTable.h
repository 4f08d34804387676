#pragma once
// TOrderLivingTable ("OrderLiving"): the living charges of orders, one row per item and price period, and
// the deposits, deposit returns, discounts, agent rewards and custom-named charges of an order; with the
// money sums the orders table shows.

#include <initializer_list>
#include <string>
#include <string_view>

#include "unCustomOrderRowsTable.h"

namespace nuvra {

class TNuvraCurrencyField;
class TNuvraDateField;
class TNuvraEnumField;
class TNuvraFloatField;
class TNuvraPercentField;
class TNuvraStringField;
class TNuvraTableDescriptors;
class TEnum;

// The kinds of living rows ("Kind").
enum class TOrderLivingKind : int {
  olkLiving = 0,         // use of an item
  olkDiscount = 1,       // discount
  olkDeposit = 2,        // deposit
  olkDepositReturn = 3,  // return of a deposit
  olkAgentReward = 22,   // agent reward
};

// Adds the kinds of living rows with their captions to AEnum, in their order.
void AddOrderLivingKindItems(TEnum& AEnum);

// The living rows of orders. Display name: "Заказ " and the order's identifier.
class TOrderLivingTable : public TCustomOrderRowsTable {
 public:
  TOrderLivingTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                    TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TOrderLivingTable"; }
  std::string CurrentDisplayName() override;

  TNuvraRefField* OrderID() const { return FOrderID; }
  TNuvraEnumField* LivingKind() const { return FLivingKind; }
  TNuvraRefField* LocationID() const { return FLocationID; }
  TNuvraDateField* FromDate() const { return FFromDate; }
  TNuvraStringField* CustomName() const { return FCustomName; }
  TNuvraFloatField* Count() const { return FCount; }
  TNuvraFloatField* Times() const { return FTimes; }
  TNuvraEnumField* TimeMode() const { return FTimeMode; }
  TNuvraCurrencyField* Price() const { return FPrice; }
  TNuvraPercentField* Discount() const { return FDiscount; }
  TNuvraCurrencyField* PreSumm() const { return FPreSumm; }

  // The current row's amount before discount ("PreSumm") and after it.
  TNullableCurrency CurrentPreSumm();
  TNullableCurrency CurrentSumm();

  // Sums over the rows of AOrders; empty when every value summed is empty. With AItem only that item's rows.
  // Living: rows of kind 0 without a custom name.
  TNullableCurrency CalcLivingSumm(const TIDs& AOrders, const TID& AItem = {});
  TNullableCurrency CalcLivingPreSumm(const TIDs& AOrders, const TID& AItem = {});
  TNullableCurrency CalcDiscountSumm(const TIDs& AOrders);         // kind 1
  TNullableCurrency CalcDepositSumm(const TIDs& AOrders);          // kind 2
  TNullableCurrency CalcDepositWithBackSumm(const TIDs& AOrders);  // kinds 2 and 3
  TNullableCurrency CalcCustomsSumm(const TIDs& AOrders);          // rows with a custom name
  TNullableCurrency CalcPromoSalary(const TIDs& AOrders);          // kind 22

 private:
  void AddKindField();
  void AddTimeModeField();
  bool CurrentIsKind(TOrderLivingKind AKind);
  bool CurrentHasCustomName();
  // The current sums of the rows of AOrders of one of AKinds (any name).
  TNullableCurrency SumOfKinds(const TIDs& AOrders, std::initializer_list<TOrderLivingKind> AKinds);
  // The rows of kind 0 without a custom name, of AItem when not empty.
  TNullableCurrency SumOfLiving(const TIDs& AOrders, const TID& AItem,
                                TNullableCurrency (TOrderLivingTable::*AValue)());

  TNuvraRefField* FOrderID = nullptr;
  TNuvraEnumField* FLivingKind = nullptr;
  TNuvraRefField* FLocationID = nullptr;
  TNuvraDateField* FFromDate = nullptr;
  TNuvraStringField* FCustomName = nullptr;
  TNuvraFloatField* FCount = nullptr;
  TNuvraFloatField* FTimes = nullptr;
  TNuvraEnumField* FTimeMode = nullptr;
  TNuvraCurrencyField* FPrice = nullptr;
  TNuvraPercentField* FDiscount = nullptr;
  TNuvraCurrencyField* FPreSumm = nullptr;
};

// Installs the creation of the living rows table into its class of ARegistry.
void InstallOrderLivingTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
