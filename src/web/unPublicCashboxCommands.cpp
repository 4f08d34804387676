// TCustomWebPublicQuery: the cash box journal for staff pages ("GetCashbox").

#include <cmath>
#include <string>

#include "cuDatePeriod.h"
#include "cuKnot.h"
#include "cuLog.h"
#include "unCashboxTable.h"
#include "unCustomWebPublicQuery.h"
#include "unDateTimeGroup.h"
#include "unDomainTableVars.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unTableVarLookupField.h"
#include "unWebParams.h"

namespace nuvra {

namespace {

// The name of whoever owns the current record: its employee, else its partner.
std::string CurrentOwnerName(TCustomCashboxTable& ACashbox) {
  // The employee's name is used when the record has an employee; otherwise the partner's name is
  // used, which may be empty.
  if (!ACashbox.OwnerEmployee()->ID()->Value().empty()) return ACashbox.OwnerEmployee()->Name()->Value();
  return ACashbox.OwnerPartner()->Name()->Value();
}

// Writes the current movement as an item of the journal.
void FillCashboxItem(TCustomCashboxTable& ACashbox, TKnot& AItem) {
  AItem.WriteStr("ID", ACashbox.Cur());
  AItem.WriteInt("CashMode", ACashbox.CashMode()->Value());
  AItem.WriteStr("CashModeName", ACashbox.CashMode()->AsDisplayText());
  AItem.WriteStr("OwnerName", CurrentOwnerName(ACashbox));
  AItem.WriteStr("Source", ACashbox.Source()->Value());
  const TID order = ACashbox.Order()->ID()->Value();
  if (!order.empty()) AItem.WriteStr("Order", order);
  const TID invoice = ACashbox.Invoice()->ID()->Value();
  if (!invoice.empty()) AItem.WriteStr("Invoice", invoice);
  // The amount is written twice, as a number for calculation and as display text.
  AItem.WriteFloat("Money", ACashbox.Money()->Value().ToDouble());
  AItem.WriteStr("MoneyStr", ACashbox.Money()->AsDisplayText());
  const TID operation = ACashbox.Operation()->ID()->Value();
  if (!operation.empty()) {
    AItem.WriteStr("Operation", operation);
    // The names are added only when the matching lookup table exists; the IDs are written either
    // way.
    if (CashboxDeletionTypesTable != nullptr)
      AItem.WriteStr("OperationName", CashboxDeletionTypesTable->DisplayNameByID(operation));
  }
  const TIDs subtypes = ACashbox.Subtypes()->Values();
  if (!subtypes.empty()) {
    AItem.WriteStr("Subtype", IDsToCommaText(subtypes));
    if (CashboxSubtypesTable != nullptr) AItem.WriteStr("SubtypeName", CashboxSubtypesTable->DisplayNameByIDs(subtypes));
  }
  AItem.WriteStr("Notes", ACashbox.Notes()->Value());
  // Local time is used for the date, the time and, in GetCashbox, the period filter.
  const TDateTime created = ACashbox.CreateDateTime()->ValueLocal();
  AItem.WriteDate("CreateDate", created);
  AItem.WriteTime("CreateTime", created, false);
  // A temporary key used only for ordering; GetCashbox removes it afterwards.
  AItem.WriteStr("Sort", ACashbox.CreateDateTime()->AsSortValue());
}

}  // namespace

void TCustomWebPublicQuery::GetCashbox(TKnot& AKnot) {
  WriteLog("GetCashbox.Begin");
  CheckTableActive(*CashboxTable);
  auto& cashbox = dynamic_cast<TCustomCashboxTable&>(*CashboxTable);
  const TDatePeriod period{WebStrToDate(ParamByName("date_from")), WebStrToDate(ParamByName("date_to"))};
  // The reference is held for the whole iteration over the journal.
  const TNuvraTableReference reference(cashbox);
  cashbox.ForEachRead([&](bool&) {
    const int kind = cashbox.Kind()->Value();
    // Only income and outgo movements are listed; every other kind is skipped.
    if (kind != ckIncome && kind != ckOutgo) return;
    // Flooring the local date-time drops the time of day, so a movement at any hour of the last
    // day counts as inside the period.
    if (!period.Contains(std::floor(cashbox.CreateDateTime()->ValueLocal()))) return;
    // Records the session may not read are skipped silently instead of failing the command.
    if (!cashbox.CurrentCheckReadAccess(false)) return;
    FillCashboxItem(cashbox, *AKnot.AddKnot("Item"));
  });
  AKnot.SortKnots("Sort");
  // The Sort key is removed from every item after sorting so it does not reach the response.
  for (TKnot* item = AKnot.FirstKnot(); item != nullptr; item = item->NextSiblingKnot()) item->RemoveParam("Sort");
  WriteLog("GetCashbox.End");
}

}  // namespace nuvra
