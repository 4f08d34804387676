/*
 * Checks and applies the values of an order edit request. Check refuses bad values before anything
 * is written. ApplyForCurrent writes only the groups flagged in SetValues, except the marks, which
 * are always rewritten. EditOrder runs Check and then the locate-apply-post overload with
 * ApplyForCurrent.
 */
#include "unOrderValues.h"

#include <algorithm>
#include <string>

#include "cuCurrencyText.h"
#include "cuLocalization.h"
#include "cuLog.h"
#include "cuScopeGuard.h"
#include "unDomainTableVars.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraIDField.h"
#include "unNuvraTableGuards.h"
#include "unOrderLivingTable.h"
#include "unOrderLocate.h"
#include "unOrdersTable.h"
#include "unPersonValues.h"

namespace nuvra {

namespace {

constexpr TLocalizedText cBadSumm = {"The order amount \"%1\" is not an amount.",
                                     "Сумма заказа \"%1\" не является суммой."};
constexpr TLocalizedText cBadState = {"The order state %1 does not exist.", "Состояние заказа %1 не существует."};
constexpr TLocalizedText cRecordNotFound = {"The record %1 is not found in the table %2",
                                            "Запись %1 не найдена в таблице %2"};
constexpr std::string_view cCustomPriceRowName = "Особая стоимость заказа";
// The price list number written with an amount set by hand, together with the single custom living
// row.
constexpr int cCustomPriceList = -1;

using enum TOrderValuesFlag;

bool RecordExists(TNuvraTable* ATable, const TID& AID) {
  // A record exists when looking up its own ID gives a non-null value; a missing table means no
  // record exists.
  return ATable != nullptr && !ATable->Lookup(AID, ATable->ID()).IsNull();
}

// Raises the not-found text unless AID is empty or a record of ATable.
void CheckRecordExists(TNuvraTable* ATable, const TID& AID) {
  // An empty ID means no value was given and passes the check.
  if (!AID.empty() && !RecordExists(ATable, AID))
    RaiseLocalizedText(cRecordNotFound, {AID, ATable != nullptr ? ATable->TableCaption() : std::string()});
}

// Replaces the living rows of AOrder by one row at ASumm.
void ReplaceLivingRows(const TID& AOrder, TCurrency ASumm) {
  // The reference dynamic_cast throws std::bad_cast if the living table is of another class.
  auto& living = dynamic_cast<TOrderLivingTable&>(*OrderLivingTable);
  const TNuvraTableUpdateGuard update(living, true);
  living.DeleteOrderRows(AOrder);
  living.Append();
  // Armed right after Append, so a failure in any later step cancels the appended row instead of
  // leaving it half filled.
  const TScopeFailure cancel([&living] { living.Cancel(); });
  living.OrderID()->SetValue(AOrder);
  living.CustomName()->SetValue(cCustomPriceRowName);
  living.Count()->SetValue(1);
  living.Price()->SetValue(ASumm);
  living.Post();
}

// Included marks are added once each, in their order. Exclusion runs afterwards and wins: a mark
// in both lists is removed. For example, marks {A}, include {B, C} and exclude {C} give {A, B}.
TIDs MarksAfterChange(TIDs AMarks, const TIDs& AInclude, const TIDs& AExclude) {
  for (const TID& mark : AInclude)
    if (std::ranges::find(AMarks, mark) == AMarks.end()) AMarks.push_back(mark);
  std::erase_if(AMarks, [&AExclude](const TID& AMark) { return std::ranges::find(AExclude, AMark) != AExclude.end(); });
  return AMarks;
}

}  // namespace

void TOrderValues::Check() const {
  // The amount text is checked only when the amount is flagged; Summ itself is not compared with
  // it.
  if (SetValues.Contains(ovSumm) && !TryTextToCurrency(SummText)) RaiseLocalizedText(cBadSumm, {SummText});
  // A flagged state must lie between osBooking and osTemporary inclusive.
  if (SetValues.Contains(ovState) && (State < osBooking || State > osTemporary))
    RaiseLocalizedText(cBadState, {std::to_string(State)});
  if (SetValues.Contains(ovCustomer) && !Customer.empty() && !RecordExists(ClientsTable, Customer))
    RaiseClientNotFound(Customer);
  if (SetValues.Contains(ovPromouter)) {
    CheckRecordExists(PersonsTable, PromouterEmployee);
    CheckRecordExists(PartnersTable, PromouterPartner);
    CheckRecordExists(ClientsTable, PromouterClient);
  }
}

void TOrderValues::ApplyForCurrent(TOrdersTable& AOrders) const {
  if (SetValues.Contains(ovState)) AOrders.State()->SetValue(State);
  // An empty customer clears the order's clients, while any other customer replaces them with that
  // single client.
  if (SetValues.Contains(ovCustomer)) AOrders.Clients()->SetValues(Customer.empty() ? TIDs() : TIDs{Customer});
  if (SetValues.Contains(ovPromouter)) {
    AOrders.PromoEmployeeID()->SetValue(PromouterEmployee);
    AOrders.PromoPartnerID()->SetValue(PromouterPartner);
    AOrders.PromoClientID()->SetValue(PromouterClient);
  }
  // The living rows are replaced only when the price is null or differs, so resending the same
  // amount keeps the existing rows.
  if (SetValues.Contains(ovSumm) && (AOrders.Price()->IsNull() || AOrders.Price()->Value() != Summ)) {
    ReplaceLivingRows(AOrders.Cur(), Summ);
    AOrders.PriceNumber()->SetValue(cCustomPriceList);
    AOrders.Price()->SetValue(Summ);
  }
  if (SetValues.Contains(ovNotes)) AOrders.Notes()->SetValue(Notes);
  // Marks are written on every call: from Marks when flagged, otherwise from the order's current
  // marks, then adjusted by the include and exclude lists.
  const TIDs marks =
      MarksAfterChange(SetValues.Contains(ovMarks) ? Marks : AOrders.Marks()->Values(), IncludeMarks, ExcludeMarks);
  AOrders.Marks()->SetValues(marks);
}

void EditOrder(const TID& AOrder, const TOrderValues& AValues) {
  WriteLog("EditOrder.Begin " + AOrder);
  // Check runs before the order is located, so refused values stop the edit before anything is
  // written.
  AValues.Check();
  EditOrder(AOrder, [&AValues](TOrdersTable& AOrders) { AValues.ApplyForCurrent(AOrders); });
  WriteLog("EditOrder.End");
}

}  // namespace nuvra
