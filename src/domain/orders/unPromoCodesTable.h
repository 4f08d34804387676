#pragma once
// TPromoCodesTable ("PromoCodes"): the promo codes a guest types to lower an order's price; checks a typed
// code and applies the current code's discount to an order's price. Needs module 33.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "cuCurrency.h"
#include "cuID.h"
#include "unNuvraTablePeriodRecords.h"
#include "unPromoCodeFields.h"

namespace nuvra {

class TNuvraTableDescriptors;
class TNuvraTableVarLookupField;

// How often a code is used, given the code's identifier.
using TPromoCodesGetUsingProc = std::function<int(const TID&)>;

// The promo codes: named period records whose name is the code, with the discount group and an owner.
class TPromoCodesTable : public TNuvraTableWithNamedPeriodRecords {
 public:
  TPromoCodesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName, std::string_view ATableName,
                   TNuvraTableOptions AOptions);
  std::string ClassName() const override { return "TPromoCodesTable"; }

  TPromoCodeFields& Promo() const { return *FPromo; }
  TNuvraTableVarLookupField* OwnerClient() const { return FOwnerClient; }
  TNuvraTableVarLookupField* OwnerPartner() const { return FOwnerPartner; }

  // Whether a code is named AName (compared as the name index compares).
  bool HasName(std::string_view AName);
  // The identifier of the code named APromoCodeName (empty for an empty name); raises an Exception with the
  // guest's message when there is no such code, it is not actual today, it is used more than once in the
  // order (AGetInternalUsing) or its use count is spent (AGetExternalUsing). Missing callbacks count 0.
  TID CheckPromoCode(std::string_view APromoCodeName, const TPromoCodesGetUsingProc& AGetInternalUsing = {},
                     const TPromoCodesGetUsingProc& AGetExternalUsing = {});
  // The price of order AOrder after the current code's discount; Null for a Null price. Never above APrice,
  // never below 0.
  TNullableCurrency ApplyCurrentToPrice(const TID& AOrder, const TNullableCurrency& APrice);
  // The total "Price" of the orders other than AExceptOrder that use APromoCode, each order once, cancelled
  // orders left out; Null when there is none.
  TNullableCurrency CalcOtherActualOrdersSumm(const TID& APromoCode, const TID& AExceptOrder);

 protected:
  // A new code is valid from today, by the worker's clock.
  TVariant GetNewRecordFieldValue(TNuvraField* AField) override;

 private:
  // Whether the current code applies to the order AOrder by its acceptance formula.
  bool CurrentAcceptsOrder(const TID& AOrder);
  // The amount of the current code's discount formula for the order and price; 0 when it fails.
  TCurrency CurrentFormulaDiscount(const TID& AOrder, TCurrency APrice);

  std::unique_ptr<TPromoCodeFields> FPromo;
  TNuvraTableVarLookupField* FOwnerClient = nullptr;
  TNuvraTableVarLookupField* FOwnerPartner = nullptr;
};

// The booking unit's promo codes, registered in place of TPromoCodesTable.
class TBookingPromoCodesTable : public TPromoCodesTable {
 public:
  using TPromoCodesTable::TPromoCodesTable;
  std::string ClassName() const override { return "TBookingPromoCodesTable"; }
};

// Installs the creation of TPromoCodesTable and TBookingPromoCodesTable into their classes of ARegistry.
void InstallPromoCodesTableClass(TNuvraTableDescriptors& ARegistry);

}  // namespace nuvra
