/*
 * Keeps the promo codes themselves: named, dated records that carry a discount field group and an
 * optional owning client or partner. CheckPromoCode turns a typed name into a code's identifier,
 * or raises an exception giving the reason the code cannot be used. ApplyCurrentToPrice prices an
 * order with the code that is current in this table, so the caller locates the code first. It asks
 * CurrentAcceptsOrder whether the acceptance formula holds on the order and CurrentFormulaDiscount
 * for the formula part, which can ask CalcOtherActualOrdersSumm for the total of the code's other
 * orders.
 */
#include "unPromoCodesTable.h"

#include <fmt/printf.h>
#include <algorithm>
#include <set>

#include "cuDateTime.h"
#include "cuFormula.h"
#include "cuFormulaValues.h"
#include "cuLog.h"
#include "unCustomOrderRowsTable.h"
#include "unDomainTableVars.h"
#include "unFormulaInterface.h"
#include "unGeneralMacros.h"
#include "unModuleCodes.h"
#include "unModuleList.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldFactories.h"
#include "unNuvraTableClass.h"
#include "unNuvraTableGuards.h"
#include "unOrderFields.h"
#include "unOrderPromoCodesTable.h"
#include "unOrdersTable.h"
#include "unPromoCodeFormula.h"
#include "unTableRegistry.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {

constexpr int cPromoCodeImage = 140;
constexpr std::string_view cPromoCodesAccessItem = "PromoCodes";

// Messages formatted with fmt::sprintf; the %s and %d arguments follow the order shown.
constexpr const char* cNotFound = "Промокод не найден. Проверьте правильность ввода промокода";
constexpr const char* cNotActual = "Невозможно использовать промокод %s. Срок действия этого промокода с %s по %s";
constexpr const char* cUsedInOrder = "Невозможно использовать промокод %s. Промокод уже используется в этом заказе";
constexpr const char* cUseCountSpent =
    "Невозможно использовать промокод %s. Промокод может использоваться только %d раз(а)";

int UsingOf(const TPromoCodesGetUsingProc& AGetUsing, const TID& APromoCode) {
  // A missing callback counts as no use, so the check it feeds never fails.
  return AGetUsing ? AGetUsing(APromoCode) : 0;
}

TNuvraTableVarLookupField* AddOwner(TNuvraTable& ATable, PNuvraTable AOwners, std::string_view AName,
                                    std::string_view ACaption, TModuleCode AModule) {
  auto* owner = new TNuvraTableVarLookupField(&ATable, AOwners, AName, ACaption);
  owner->ID()->SetControlCaption("Владелец");
  owner->NeedModule(AModule);
  return owner;
}

// APrice × APercent / 100, rounded to cents halves away from zero.
TCurrency PercentOf(TCurrency APrice, int APercent) { return (APrice * APercent / 100).RoundTo2(); }

// A formula value as an amount rounded to cents; Null (which a formula gives as the empty text) counts as 0.
// Raises EFormula for a value that is no amount.
TCurrency FormulaAmount(const TVariant& AValue) {
  // Tested before conversion, so an empty result is a zero discount rather than an error.
  if (AValue.IsNull() || (AValue.IsString() && AValue.AsString().empty())) return {};
  TCurrency amount;
  if (!TCurrency::TryFromDouble(FaNumber(AValue), amount))
    throw EFormula("Не удается преобразовать \"" + FaText(AValue) + "\" в число");
  // For example 12.345 becomes 12.35.
  return amount.RoundTo2();
}

}  // namespace

TPromoCodesTable::TPromoCodesTable(TTableDataBaseLink* ADataBase, std::string_view ACharName,
                                   std::string_view ATableName, TNuvraTableOptions AOptions)
    : TNuvraTableWithNamedPeriodRecords(ADataBase, ACharName, ATableName, AOptions) {
  SetTableCaption("Промокоды");
  SetTableDescription("Таблица содержит список всех созданных промокодов, предоставляющих скидки на заказы.");
  SetTableUserAccessItemName(cPromoCodesAccessItem);
  SetImageIndex(cPromoCodeImage);
  NeedModule(cPromoCodesModule);
  ActualFrom()->SetCaption("Срок действия с");
  ActualTo()->SetCaption("Срок действия по");
  FPromo = std::make_unique<TPromoCodeFields>(*this);
  FOwnerClient = AddOwner(*this, &ClientsTable, "OwnerClient", "Владелец клиент", cClientsModule);
  FOwnerPartner = AddOwner(*this, &PartnersTable, "OwnerPartner", "Владелец партнер", cPartnersModule);
  KeepNotesLast();
}

// --- checking a typed code ---------------------------------------------------------------------------------

TID TPromoCodesTable::CheckPromoCode(std::string_view APromoCodeName, const TPromoCodesGetUsingProc& AGetInternalUsing,
                                     const TPromoCodesGetUsingProc& AGetExternalUsing) {
  // An empty name gives an empty identifier without a lookup or an exception.
  if (APromoCodeName.empty()) return {};
  const std::string name(APromoCodeName);
  WriteLog("CheckPromoCode.Begin " + name);
  TID promoCode;
  {
    const TNuvraTableReadGuard read(*this);
    if (!Locate1(Name(), TVariant(name))) throw Exception(cNotFound);
    promoCode = Cur();
    WriteLog("PromoCode " + promoCode + " " + DateToStr(ActualFrom()->Value()) + " " + DateToStr(ActualTo()->Value()));
    // Validity is checked against the local date, not against the order's dates.
    if (!CurrentIsActualOnDate(LocalToday()))
      throw Exception(fmt::sprintf(cNotActual, name, ActualFrom()->AsDisplayText(), ActualTo()->AsDisplayText()));
    // An internal count of 1 passes and 2 is rejected.
    if (UsingOf(AGetInternalUsing, promoCode) > 1) throw Exception(fmt::sprintf(cUsedInOrder, name));
    // An empty limit means unlimited use; with a limit of 1 and one use elsewhere, the code is
    // rejected.
    if (!FPromo->MaxUseCount->GetIsNull()) {
      const int maxUseCount = FPromo->MaxUseCount->Value();
      if (UsingOf(AGetExternalUsing, promoCode) >= maxUseCount)
        throw Exception(fmt::sprintf(cUseCountSpent, name, maxUseCount));
    }
  }
  WriteLog("CheckPromoCode.End " + promoCode);
  return promoCode;
}

TVariant TPromoCodesTable::GetNewRecordFieldValue(TNuvraField* AField) {
  // New codes start today; AddByCurrentTemplate computes the end date from this value.
  if (AField == ActualFrom()) return TVariant::FromDateTime(LocalToday());
  return TNuvraTableWithNamedPeriodRecords::GetNewRecordFieldValue(AField);
}

bool TPromoCodesTable::HasName(std::string_view AName) {
  const TNuvraTableReadGuard read(*this);
  return Locate1(Name(), TVariant(std::string(AName)));
}

// --- applying the current code -------------------------------------------------------------------------------

TNullableCurrency TPromoCodesTable::ApplyCurrentToPrice(const TID& AOrder, const TNullableCurrency& APrice) {
  if (!APrice) return std::nullopt;
  const TCurrency price = *APrice;
  // An order the code does not accept keeps its full price.
  if (!CurrentAcceptsOrder(AOrder)) return price;
  TCurrency p = price;
  // Steps run in order, each on the reduced price: a price of 1000 with a formula discount of 100,
  // 10 % and a fixed 50 gives 900, 810, then 760. An 80 % minimum of the original 1000 then lifts
  // that to 800.
  if (!FPromo->DiscountFormula->Value().empty()) p -= CurrentFormulaDiscount(AOrder, price);
  if (!FPromo->DiscountPercent->GetIsNull()) p -= PercentOf(p, FPromo->DiscountPercent->Value());
  if (const TNullableCurrency fixed = CurrentCurrency(*FPromo->DiscountFixed)) p -= *fixed;
  // The percentage minimum is taken of the original price, not of the reduced one.
  if (!FPromo->MinOrderPricePercent->GetIsNull())
    p = std::max(p, PercentOf(price, FPromo->MinOrderPricePercent->Value()));
  if (const TNullableCurrency minPrice = CurrentCurrency(*FPromo->MinOrderPriceFixed)) p = std::max(p, *minPrice);
  // A discount never raises the price nor takes it below nothing.
  return std::max(std::min(p, price), TCurrency());
}

bool TPromoCodesTable::CurrentAcceptsOrder(const TID& AOrder) {
  const std::string text = FPromo->AcceptionFormula->Value();
  // With no formula every order is accepted, even an empty one.
  if (text.empty()) return true;
  // With a formula, a missing order or orders table rejects the code.
  if (AOrder.empty() || OrdersTable == nullptr) return false;
  const TNuvraTableReadGuard read(*OrdersTable);
  if (!OrdersTable->Locate(AOrder)) {
    WriteError("PromoCodes.AcceptOrderNotFound " + AOrder);
    return false;
  }
  // Compiled on each call against "Orders" while the order is current; a compile error rejects the
  // code without logging.
  const std::unique_ptr<TFieldFormula> formula = CompileFieldFormula(text, *OrdersTable, nullptr);
  if (!formula->GetError().empty()) return false;
  try {
    // Evaluation errors are logged and count as not accepted.
    return formula->EvaluateCondition();
  } catch (const EFormula& E) {
    WriteError("PromoCodes.AcceptOrder", E);
    return false;
  }
}

TCurrency TPromoCodesTable::CurrentFormulaDiscount(const TID& AOrder, TCurrency APrice) {
  if (OrdersTable == nullptr) return {};
  auto* dataBase = dynamic_cast<TNuvraDataBase*>(DataBase());
  TGeneralMacrosSource generalMacros;
  // Without a TNuvraDataBase the macro source stays empty.
  if (dataBase != nullptr)
    generalMacros = [dataBase] {
      return CreateGeneralMacros(*dataBase, TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll, TID());
    };
  TPromoCodeFormula formula(*OrdersTable, std::move(generalMacros));
  formula.SetFormula(FPromo->DiscountFormula->Value());
  if (const std::string error = formula.GetError(); !error.empty()) {
    WriteError(error);
    return {};
  }
  // The code's identifier is captured now, so the callback sums the other orders of the code being
  // applied.
  formula.Prepare([this, promoCode = Cur(), AOrder] { return CalcOtherActualOrdersSumm(promoCode, AOrder); }, APrice);
  // The formula's fields read the order being priced.
  const TNuvraTableReadGuard read(*OrdersTable);
  // With an empty AOrder, the formula reads whatever order is current.
  if (!AOrder.empty()) OrdersTable->Locate(AOrder);
  try {
    // A formula value that is no amount is logged and gives a zero discount.
    return FormulaAmount(formula.CalcValue());
  } catch (const EFormula& E) {
    WriteError("PromoCodesTable.ApplyCurrentToPrice", E);
    return {};
  }
}

// --- the other orders of a code ------------------------------------------------------------------------------

TNullableCurrency TPromoCodesTable::CalcOtherActualOrdersSumm(const TID& APromoCode, const TID& AExceptOrder) {
  auto& rows = dynamic_cast<TOrderPromoCodesTable&>(*OrderPromoCodesTable);
  // A set, so an order holding the code on several rows is summed once; AExceptOrder, the order
  // being priced, is left out.
  std::set<TID> orders;
  rows.ForEachRead([&rows, &orders, &APromoCode, &AExceptOrder](bool&) {
    if (rows.PromoCode()->ID()->Value() != APromoCode) return;
    const TID order = rows.Order()->ID()->Value();
    if (order != AExceptOrder) orders.insert(order);
  });
  auto& ordersTable = dynamic_cast<TOrdersTable&>(*OrdersTable);
  // Null when no order passes the filter below.
  TNullableCurrency summ;
  const TNuvraTableReadGuard read(ordersTable);
  for (const TID& order : orders) {
    // Orders no longer found and cancelled orders add nothing.
    if (!ordersTable.Locate(order) || ordersTable.State()->Value() == osCancelled) continue;
    summ = SumCurrency(summ, CurrentCurrency(*ordersTable.Price()));
  }
  return summ;
}

void InstallPromoCodesTableClass(TNuvraTableDescriptors& ARegistry) {
  DefineTableClass<TPromoCodesTable>(ARegistry, "TPromoCodesTable");
  DefineTableClass<TBookingPromoCodesTable>(ARegistry, "TBookingPromoCodesTable");
}

}  // namespace nuvra
