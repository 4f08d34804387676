// TNuvraBookingWebPublic2: the current order as the second-generation widget writes it (its dates, items,
// clients, services and living rows after the public API's values) and the payment pages' links of the
// booking settings filled with the order's macros.

#include <memory>
#include <string>
#include <string_view>

#include "cuCurrency.h"
#include "cuDateTime.h"
#include "cuException.h"
#include "cuKnot.h"
#include "cuLog.h"
#include "cuURLEncode.h"
#include "unBookingAvailabilityItems.h"
#include "unDateTimeGroup.h"
#include "unDomainTableVars.h"
#include "unGeneralMacros.h"
#include "unNeedValues.h"
#include "unNuvraBookingWebPublic2.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOrderLivingTable.h"
#include "unOrderLocate.h"
#include "unOrderServicesTable.h"
#include "unOrdersTable.h"
#include "unPersonKnots.h"
#include "unServicesTable.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {

// Resolves one of the shared table pointers to the type its caller reads. A null pointer raises
// the "order tables are missing" exception. A table of another dynamic type makes the reference
// dynamic_cast throw std::bad_cast. Either way, no writer below works on a null or mistyped table.
template <class TTable>
TTable& TableOf(TNuvraTable* ATable) {
  if (ATable == nullptr) throw Exception("The order tables are missing");
  return dynamic_cast<TTable&>(*ATable);
}

// Writes the order row that is current in AOrders. The sale date and sale time both come from one
// local creation time, so they always agree. The two bind links appear only when set, so an
// unbound order has neither child.
void WriteDates(TOrdersTable& AOrders, bool AWithID, TKnot& AKnot) {
  if (AWithID) AKnot.WriteStr("OrderID", AOrders.Cur());
  AKnot.WriteDate("DateFrom", AOrders.DateFrom()->Value());
  AKnot.WriteDate("DateTo", AOrders.DateTo()->Value());
  const TDateTime sale = AOrders.CreateDateTime()->ValueLocal();
  AKnot.WriteDate("SaleDate", DateOf(sale));
  AKnot.WriteTime("SaleTime", sale, false);
  if (const TID bindFrom = AOrders.BindFromOrderID()->Value(); !bindFrom.empty()) AKnot.WriteStr("BindFrom", bindFrom);
  if (const TID bindTo = AOrders.BindToOrderID()->Value(); !bindTo.empty()) AKnot.WriteStr("BindTo", bindTo);
}

// An "Item" with "ID" and "Name" for each of the order's rooms that the rooms table holds.
void WriteItems(TOrdersTable& AOrders, TKnot& AKnot) {
  WriteLog("FillItems");
  TKnot& items = *AKnot.AddKnot("Items");
  items.SetDynamicChildren();
  TNuvraTable& rooms = TableOf<TNuvraTable>(RoomsTable);
  const TNuvraTableReference reference(rooms);
  // The read guard spans the whole loop because each Locate moves the rooms table's current row,
  // and the "Name" below is read from that row.
  const TNuvraTableReadGuard read(rooms);
  for (const TID& room : AOrders.Locations()->Values()) {
    if (!rooms.Locate(room)) continue;
    TKnot& item = *items.AddKnot("Item");
    item.WriteStr("ID", room);
    item.WriteStr("Name", rooms.FindField("Name")->GetAsVariant().AsString());
  }
}

// A "Client" for each of the order's clients that the clients table holds, with its guardian.
void WriteClients(TOrdersTable& AOrders, TKnot& AKnot) {
  WriteLog("FillClients");
  TKnot& knot = *AKnot.AddKnot("Clients");
  knot.SetDynamicChildren();
  TNuvraTable& clients = TableOf<TNuvraTable>(ClientsTable);
  const TNuvraTableReference reference(clients);
  // Clients get the default need values, not the caller's ANeedValues, which only the
  // first-generation writer receives.
  const TNeedValues needValues = TNeedValues::CreateDefaultValues();
  clients.ForEachRead(AOrders.Clients()->Values(),
                      [&](bool&) { FillCurrentPerson(clients, needValues, true, *knot.AddKnot("Client")); });
}

// A "Service" for each service row of AOrder, in table order.
void WriteServices(const TID& AOrder, TKnot& AKnot) {
  WriteLog("FillServices");
  auto& rows = TableOf<TOrderServicesTable>(OrderServicesTable);
  auto& services = TableOf<TServicesTable>(ServicesTable);
  const TNuvraTableReference rowsReference(rows);
  const TNuvraTableReference servicesReference(services);
  // Only the services table takes a guard here, because its Locate runs inside the rows'
  // ForEachRead, once per row.
  const TNuvraTableReadGuard readServices(services);
  TKnot& knot = *AKnot.AddKnot("Services");
  knot.SetDynamicChildren();
  rows.ForEachRead(rows.OrderRows(AOrder), [&](bool&) {
    TKnot& entry = *knot.AddKnot("Service");
    const TID service = rows.Service()->ID()->Value();
    entry.WriteStr("ID", service);
    entry.WriteStr("Name", rows.Service()->Name()->Value());
    entry.WriteFloat("Count", rows.Count()->Value());
    // A row whose service date is zero gets no "Date" child.
    if (const TDateTime date = rows.ServiceDate()->Value(); date != 0) entry.WriteDate("Date", date);
    // The measure comes from the service's own record. A service no longer in the table, or one
    // with an empty measure, gets no "Measure" child.
    if (services.Locate(service) && !services.Measure()->Value().empty())
      entry.WriteStr("Measure", services.Measure()->Value());
  });
}

// An "OrderLiving" for each living row of AOrder, in table order.
void WriteLivingRows(const TID& AOrder, TKnot& AKnot) {
  WriteLog("FillOrderLiving");
  auto& living = TableOf<TOrderLivingTable>(OrderLivingTable);
  const TNuvraTableReference reference(living);
  TKnot& knot = *AKnot.AddKnot("OrderLivings");
  knot.SetDynamicChildren();
  living.ForEachRead(living.OrderRows(AOrder), [&](bool&) {
    TKnot& row = *knot.AddKnot("OrderLiving");
    row.WriteInt("LivingKind", living.LivingKind()->Value());
    row.WriteFloat("Count", living.Count()->Value());
    row.WriteStr("Price", living.Price()->AsDisplayText());
    row.WriteInt("Discount", static_cast<int>(living.Discount()->Value()));
    const TNullableCurrency summ = living.CurrentSumm();
    // A null current sum is written as an empty "Summ", so the child is present on every row.
    row.WriteStr("Summ", summ ? CurrencyToStr(*summ) : std::string());
  });
}

}  // namespace

// The first-generation writer runs first, and these sections are appended after its output in a
// fixed order. The order ID is read once from the current orders row, and services and living rows
// are looked up by it. ASortMode reaches only the base writer.
void TNuvraBookingWebPublic2::FillCurrentOrder(bool AWithID, const TNeedValues& ANeedValues, TKnot& AKnot,
                                               std::string_view ASortMode) {
  WriteLog("FillCurrentOrder2.Begin");
  TNuvraBookingWebPublic1::FillCurrentOrder(AWithID, ANeedValues, AKnot, ASortMode);
  TOrdersTable& orders = Orders();
  const TID order = orders.Cur();
  WriteDates(orders, AWithID, AKnot);
  WriteItems(orders, AKnot);
  WriteClients(orders, AKnot);
  WriteServices(order, AKnot);
  WriteLivingRows(order, AKnot);
  WriteLog("FillCurrentOrder2.End");
}

TOrderLinks TNuvraBookingWebPublic2::GetCurrentOrderLinks() {
  TNuvraBookingWebPublic1::GetCurrentOrderLinks();
  // An absent setting becomes an empty text, which the macro replacement returns unchanged because
  // it holds no '{'.
  const auto link = [this](std::string_view AName) {
    return ReplaceMacrosByCurrentOrderInText(BookingSetting(AName).value_or(TVariant(std::string())).AsString());
  };
  return {link("BackToShopLink"), link("SuccessPayLink"), link("FailPayLink")};
}

std::string TNuvraBookingWebPublic2::ReplaceMacrosByCurrentOrderInText(std::string_view AText) {
  WriteLog("ReplaceMacrosByCurrentOrderInText");
  // A text with no '{' can hold no macro, so it is returned without building the macro set.
  if (AText.find('{') == std::string_view::npos) return std::string(AText);
  const std::unique_ptr<TMacros> macros =
      CreateGeneralMacros(*NuvraDataBase(), TMacrosTarget::mtGeneral, TMacrosFillMode::mfmPlainValues, TID());
  // The macros take the values of the current orders row, so the caller must have located the
  // order first, as OrderFailPay does.
  Orders().CurrentFillMacros(*macros);
  // The texts are web addresses: a value inserted must not change their parameters.
  return macros->ReplaceMacrosInText(AText, [](std::string_view, std::string& AValue) { AValue = URLEncode(AValue); });
}

}  // namespace nuvra
