#pragma once
// TOrderCalculator: rebuilds the charges of an order in its calculation table: the living rows from stay
// pricing (reusing rows so that their identifiers survive), deposits, the automatic early-arrival and
// late-departure services, the agent reward and discount, the prices of services that follow the living
// price, and the promo-code discounts.

#include <set>
#include <string>
#include <vector>

#include "cuCurrency.h"
#include "cuDatePeriod.h"
#include "cuID.h"
#include "unEnumSet.h"

namespace nuvra {

class TOrderCalcTable;

// What a recalculation updates; the bit values of the members are 1, 2, 4, 8 and 16.
enum class TNeedUpdateCalc : int {
  nucLiving = 0,
  nucLivingDiscount = 1,
  nucPromoSalary = 2,
  nucServices = 3,
  nucPromoCodes = 4,
};
using TNeedUpdateCalcs = TEnumSet<TNeedUpdateCalc, 5>;

// The arguments of one recalculation, as ExecuteForCurrentOrder collects them from the current order.
struct TOrderCalcArgs {
  TNeedUpdateCalcs NeedUpdateCalcs;
  TID Order;
  TIDs ServiceCalcs;  // the service rows to update when OnlyServices
  bool OnlyServices = false;
  bool PromoSalaryOnSale = false;
  TID PromoPartner;
  TID PromoEmployee;
  int PromouterDiscount = 0;  // percent
  bool UnionPrices = true;
  int PriceNumber = 0;
  int TimeMode = 0;
  int Places = 0;
  TDateTimePeriod PeriodIncludeBindedOrders;
  TDateTimePeriod Period;  // the order's own
  std::vector<std::string> ClientToItemsAssocs;
  TIDs Clients;
  TIDs Items;
  bool KeepCurrentPrices = false;
  int BindedDayCount = 0;  // whole days of the bound orders, the order itself left out
  TIDs BindedOrders;
};

// The "Promouters" record of an agent: the employee's when AEmployee is set, else the partner's; empty when
// there is none.
TID FindPromouter(const TID& AEmployee, const TID& APartner);
// A money value of the agent record APromouter ("OrdersDiscount", "SalaryPercent", "SalaryFixed") on ADate;
// empty when the agents table has no such field or no value.
TNullableCurrency PromouterValueOn(const TID& APromouter, std::string_view AField, TDateTime ADate);

// The calculator. Ownership: works on a calculation table that outlives it.
class TOrderCalculator {
 public:
  explicit TOrderCalculator(TOrderCalcTable& AOrderCalc);

  // Collects the arguments from the current order of "Orders" and calls Execute with living, services and
  // promo codes.
  void ExecuteForCurrentOrder(bool AKeepCurrentPrices);
  // Under one update of the calculation table: the living rows, then the services when nucServices is set
  // by then, then the promo codes when nucPromoCodes is set.
  void Execute(const TOrderCalcArgs& AArgs);

  void UpdateLiving(TNeedUpdateCalcs& ANeedUpdateCalcs, const TOrderCalcArgs& AArgs);
  void UpdateServices(const TOrderCalcArgs& AArgs);
  void UpdatePromoCodes(const TID& AOrder);

 private:
  // A remembered item price of AKeepCurrentPrices.
  struct TKeptPrice {
    TID Item;
    TNullableCurrency Price;
    int Discount = 0;
  };

  std::vector<TKeptPrice> RememberPrices();
  // The remembered price of AItem; the first remembered one when AItem has none; nullptr when none is kept.
  static const TKeptPrice* KeptPriceOf(const std::vector<TKeptPrice>& AKeptPrices, const TID& AItem);
  bool HasPercentService();
  void MarkRowsToDelete(const TNeedUpdateCalcs& ANeedUpdateCalcs, int APriceNumber);
  // A row marked for deletion that a new charge can take: "Mode" 1, AKind, no bound order, that price and
  // (when AItem is not empty) that item; empty when there is none.
  TID FindReusableRow(int AKind, const TID& AItem, const TNullableCurrency& APrice);
  // A row of AKind marked for deletion; empty when there is none.
  TID FindReusableKind(int AKind);
  // Unmarks and edits AReusable when it is a row, else appends a row; whether a row was reused.
  bool EditOrAppendRow(const TID& AReusable);
  void RebuildLiving(const TOrderCalcArgs& AArgs, const std::vector<TKeptPrice>& AKeptPrices);
  void UpdateDeposit(const TID& AItem);
  // Replaces the automatic early-arrival and late-departure services; whether one was added.
  bool AddStayServices(const TOrderCalcArgs& AArgs);
  bool AddStayService(const TID& AService);
  void UpdatePromoSalary(const TOrderCalcArgs& AArgs);
  void DeleteMarkedRows();
  void UpdateLivingDiscount(int APromouterDiscount);
  // The base of a service priced by percent: the living price, the first day's or the last day's price.
  TNullableCurrency ServiceBasePrice(int APriceMode, const TOrderCalcArgs& AArgs, const TNullableCurrency& ALiving);

  TOrderCalcTable& FOrderCalc;
  std::set<TID> FItemsToDelete;
};

}  // namespace nuvra
