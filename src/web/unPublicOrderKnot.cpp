// TCustomWebPublicQuery::FillCurrentOrder: the current order as a result knot: its state, period and
// customer, its calculation, its money and receipts, its creation moment and its sort text.

#include "cuDateTime.h"
#include "cuException.h"
#include "cuKnot.h"
#include "cuLog.h"
#include "unCustomPersonsTable.h"
#include "unCustomWebPublicQuery.h"
#include "unDateTimeGroup.h"
#include "unDomainTableVars.h"
#include "unMarksKnots.h"
#include "unNeedValues.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unNuvraTableMarks.h"
#include "unOrderCalcTable.h"
#include "unOrdersTable.h"
#include "unWebBookingTable.h"
#include "unWebConfirmationFields.h"

namespace nuvra {

namespace {

// The "sort" value that makes the sort text the execution start instead of the creation moment.
constexpr std::string_view cExecuteSortMode = "executedatetime";

// A zero start or finish is left out, so an order without a period gets neither value.
void WritePeriod(TOrdersTable& AOrders, TKnot& AKnot) {
  const TDateTimePeriod period = AOrders.CurrentPeriod();
  if (period.Start != 0) AKnot.WriteDateTime("ExecuteStart", period.Start);
  if (period.Finish != 0) AKnot.WriteDateTime("ExecuteFinish", period.Finish);
}

// Uses only the order's first client; an empty list, an empty first ID or no clients table writes
// nothing. Customer and CustomerContact both carry the person's ID, and both names are its display
// name. Phone and email follow only when the user may read the person.
void WriteCustomer(TOrdersTable& AOrders, TKnot& AKnot) {
  const TIDs clients = AOrders.Clients()->Values();
  if (clients.empty() || clients.front().empty() || ClientsTable == nullptr) return;
  // A reference dynamic_cast throws std::bad_cast when ClientsTable is not a TCustomPersonsTable.
  auto& persons = dynamic_cast<TCustomPersonsTable&>(*ClientsTable);
  const TNuvraTableReadGuard read(persons);
  if (!persons.Locate(clients.front())) return;
  const std::string name = persons.CurrentDisplayName();
  AKnot.WriteStr("Customer", persons.Cur());
  AKnot.WriteStr("CustomerName", name);
  AKnot.WriteStr("CustomerContact", persons.Cur());
  AKnot.WriteStr("CustomerContactName", name);
  if (!persons.UserHasReadAccess()) return;
  AKnot.WriteStr("CustomerContactPhone", persons.Phone()->AsDisplayText());
  AKnot.WriteStr("CustomerContactEmail", persons.Email()->Value());
}

// An order without marks writes neither value; otherwise the IDs go out comma-separated, followed
// by their names.
void WriteMarks(TOrdersTable& AOrders, TKnot& AKnot) {
  const TIDs marks = AOrders.Marks()->Values();
  if (marks.empty()) return;
  AKnot.WriteStr("Marks", IDsToCommaText(marks));
  AKnot.WriteStr("MarkNames", AOrders.MarksTable()->NamesOf(marks));
}

// An "Item" per row of the order's calculation, its bound orders' rows included.
void WriteJobs(TOrdersTable& AOrders, TKnot& AKnot) {
  TKnot& jobs = *AKnot.AddKnot("Jobs");
  jobs.SetDynamicChildren();
  // The calculation covers the order's own period and also lists the rows of the orders bound to
  // it.
  TOrderCalcTable calc;
  calc.SetPeriod(AOrders.CurrentPeriod());
  calc.ShowValues(AOrders.Cur(), AOrders.GetBindedOrdersForCurrent());
  calc.ForEachRead([&](bool&) {
    TKnot& item = *jobs.AddKnot("Item");
    item.WriteStr("Name", calc.NameNoMeasure()->Value());
    item.WriteStr("Measure", calc.Measure()->Value());
    item.WriteStr("Price", calc.Price()->AsDisplayText());
    item.WriteStr("Count", calc.Count()->AsDisplayText());
    item.WriteStr("Times", calc.Times()->AsDisplayText());
    item.WriteStr("Discount", calc.Discount()->AsDisplayText());
    item.WriteStr("Summ", calc.Summ()->AsDisplayText());
    if (calc.CurrentMode() == TOrderCalcMode::ocmService && calc.ServiceDate()->Value() != 0)
      item.WriteDate("ServiceDate", calc.ServiceDate()->Value());
  });
}

// Each money field gives two values: the number under the field's name and its display text under
// the name plus "Str", so Price gives "Price" and "PriceStr". A field the user may not read gives
// neither.
void WriteMoney(TNuvraCurrencyField& AField, TKnot& AKnot) {
  if (!AField.UserHasReadAccess()) return;
  AKnot.WriteFloat(AField.FieldName(), AField.Value().ToDouble());
  AKnot.WriteStr(AField.FieldName() + "Str", AField.AsDisplayText());
}

void WriteCreation(TOrdersTable& AOrders, TKnot& AKnot) {
  // The creation moment in local time, split into its date and an "hh:nn" time.
  const TDateTime created = AOrders.CreateDateTime()->ValueLocal();
  AKnot.WriteDate("CreateDate", DateOf(created));
  AKnot.WriteStr("CreateTime", FormatDateTime("hh:nn", created));
}

std::string SortText(TOrdersTable& AOrders, std::string_view ASortMode) {
  // The fixed-width "yyyy.mm.dd-hh:nn" text sorts as plain text in time order; any other mode uses
  // the creation field's own sort value.
  if (ASortMode == cExecuteSortMode) return FormatDateTime("yyyy.mm.dd-hh:nn", AOrders.CurrentPeriod().Start);
  return AOrders.CreateDateTime()->AsSortValue();
}

}  // namespace

// Computes the full receipt and the prepayment receipt from the order's amounts before the
// settings are read. The booking settings' first row holds the confirmation fields; in payment
// test mode both receipts are corrected to a sum of 1. Payment secrets go into the knot only when
// the query carries the account API key.
void TCustomWebPublicQuery::WriteOrderPayment(TOrdersTable& AOrders, TKnot& AKnot) const {
  auto* settings = dynamic_cast<TWebBookingTable*>(WebBookingTable);
  // Fails the whole fill when WebBookingTable is missing or of another type.
  if (settings == nullptr) throw Exception("The booking settings table is missing");
  const TCurrency price = AOrders.Price()->Value();
  const TCurrency prePrice = AOrders.PrePrice()->Value();
  const TCurrency received = AOrders.PriceReceived()->Value();
  TReceipt payReceipt = AOrders.CurrentGetReceipt(received);
  TReceipt prePayReceipt = AOrders.CurrentGetReceiptForRequiredPrice(prePrice, received);
  const TNuvraTableReference reference(*settings);
  const TNuvraTableReadGuard read(*settings);
  settings->SetCurrentRecordIndex(0);
  TWebConfirmationFields& confirmation = *settings->Confirmation();
  if (confirmation.PaymentTestMode()->Value()) {
    const TCurrency one = TCurrency::FromInt(1);
    payReceipt.CorrectToSumm(one);
    prePayReceipt.CorrectToSumm(one);
  }
  WritePaymentReceipts(prePayReceipt, payReceipt, AKnot);
  confirmation.SaveValuesToKnot(AKnot, confirmation.ConfirmMode()->Value(), prePrice, price, received,
                                CarriesAccountApiKey() ? TPaymentSecrets::psInclude : TPaymentSecrets::psLeaveOut);
}

// Writes the orders table's current row, so the caller must have located it first. AWithID adds
// the ID, full name and key. "Styles", "Jobs" and "ConfirmOrPay" are added only when ANeedValues
// asks for them; the rest is always written. ASortMode changes only the "Sort" text.
void TCustomWebPublicQuery::FillCurrentOrder(bool AWithID, const TNeedValues& ANeedValues, TKnot& AKnot,
                                             std::string_view ASortMode) {
  WriteLog("FillCurrentOrder.Begin");
  auto& orders = dynamic_cast<TOrdersTable&>(*OrdersTable);
  if (AWithID) {
    AKnot.WriteStr("ID", orders.Cur());
    AKnot.WriteStr("FullName", orders.FullName()->Value());
    AKnot.WriteStr("OrderKey", orders.Key()->Value());
  }
  if (ANeedValues.Has("Styles", false)) WriteCurrentMarksStyle(orders, AKnot, "Styles");
  const int state = orders.State()->Value();
  AKnot.WriteInt("State", state);
  AKnot.WriteStr("StateName", orders.StateCaption(state));
  WritePeriod(orders, AKnot);
  WriteCustomer(orders, AKnot);
  AKnot.WriteStr("Notes", orders.Notes()->Value());
  WriteMarks(orders, AKnot);
  if (ANeedValues.Has("Jobs", false)) WriteJobs(orders, AKnot);
  // The three money fields, in this order, each passed through WriteMoney's access check.
  for (TNuvraCurrencyField* field : {orders.Price(), orders.PriceReceived(), orders.PriceNeed()})
    WriteMoney(*field, AKnot);
  if (ANeedValues.Has("ConfirmOrPay", false)) WriteOrderPayment(orders, AKnot);
  WriteCreation(orders, AKnot);
  AKnot.WriteStr("Sort", SortText(orders, ASortMode));
  WriteLog("FillCurrentOrder.End");
}

}  // namespace nuvra
