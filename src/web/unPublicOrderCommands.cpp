// TCustomWebPublicQuery: the commands about orders: lists for a personal account page or a staff page, one
// order with its money and receipts, a few values changed, the marks of orders and the ticket scanner's
// settings.

#include <optional>
#include <string>
#include <vector>

#include "cuDateTime.h"
#include "cuKnot.h"
#include "cuLog.h"
#include "unBookingAvailabilityItems.h"
#include "unCustomWebPublicQuery.h"
#include "unGenSettings.h"
#include "unMarksKnots.h"
#include "unNeedValues.h"
#include "unNuvraTableGuards.h"
#include "unNuvraTableMarks.h"
#include "unOrderLocate.h"
#include "unOrderParams.h"
#include "unOrdersListFilter.h"
#include "unOrdersTable.h"
#include "unQueryEnvironment.h"
#include "unTableVars.h"
#include "unWebParams.h"

namespace nuvra {

namespace {

// The states "GetOrders" may list, each with the Boolean parameter that accepts it, in the order they are
// read. State 2 (a repair) is never listed.
struct TListedState {
  // The Boolean query parameter that, when true, adds State to the filter.
  std::string_view Param;
  int State;
};
constexpr TListedState cListedStates[] = {
    {"temporary", osTemporary}, {"unprocessed", osUnprocessed}, {"reserved", osBooking},
    {"active", osLiving},       {"finished", osCheckedOut},     {"cancelled", osCancelled},
};

// Builds the list filter from the query. It adds one state per true flag, in cListedStates order,
// so "temporary" and "active" both true give States {osTemporary, osLiving}. It then reads the
// creation and execution date ranges from their from/to parameters and, for a client session only,
// sets the client.
TOrdersListFilter OrdersFilterOf(const TCustomWebQuery& AQuery) {
  TOrdersListFilter filter;
  for (const TListedState& listed : cListedStates)
    if (WebStrToBool(AQuery.ParamByName(listed.Param))) filter.States.push_back(listed.State);
  WriteLog("StateCount " + std::to_string(filter.States.size()));
  filter.Created = {WebStrToDate(AQuery.ParamByName("created_from")), WebStrToDate(AQuery.ParamByName("created_to"))};
  filter.Executed = {WebStrToDate(AQuery.ParamByName("execute_from")), WebStrToDate(AQuery.ParamByName("execute_to"))};
  WriteLog("CreatePeriod " + filter.Created.ToString());
  WriteLog("ExecutePeriod " + filter.Executed.ToString());
  const TQueryEnvironment environment = CurrentQueryEnvironment();
  // Only a browser user of type "C" narrows the list to orders of that user as client; other types
  // and an empty type leave Client unset.
  if (environment.BrowserUserType == "C") filter.Client = environment.BrowserUserID;
  return filter;
}

}  // namespace

void TCustomWebPublicQuery::GetOrders(TKnot& AKnot) {
  WriteLog("GetOrders.Begin");
  const TOrdersListFilter filter = OrdersFilterOf(*this);
  const TNeedValues needValues = TNeedValues::CreateFromCommandLine(*this, "");
  const std::string sortMode = ParamByName("sort");
  TOrdersTable& orders = Orders();
  AKnot.SetDynamicChildren();
  // With no state flag set, the table is never walked and the result has no items.
  if (!filter.States.empty()) {
    ForEachOrderToTest(orders, filter, [&] {
      // Accepts reads the orders table's current row, which ForEachOrderToTest moves. Each
      // accepted order becomes a new "Item" child, filled with its ID and the sort mode, so its
      // "Sort" text follows the "sort" parameter.
      if (filter.Accepts(orders)) FillCurrentOrder(true, needValues, *AKnot.AddKnot("Item"), sortMode);
    });
  }
  // Runs once every item exists, on the children of AKnot, whether or not any were added.
  SortBySortValue(AKnot);
  WriteLog("GetOrders.End");
}

void TCustomWebPublicQuery::GetOrder(TKnot& AKnot) {
  WriteLog("GetOrder.Begin");
  TOrdersTable& orders = Orders();
  // Held over the locate, the access check and the fill, so the located row stays current for all
  // three.
  const TNuvraTableReadGuard read(orders);
  LocateOrder(orders, ParamByName("order"));
  // Comes after LocateOrder so it tests the requested order, and before anything is written into
  // AKnot.
  orders.CurrentCheckReadAccess(true);
  FillCurrentOrder(true, TNeedValues::CreateFromCommandLine(*this, ""), AKnot, "");
  WriteLog("GetOrder.End");
}

void TCustomWebPublicQuery::ViewOrder(TKnot& AKnot) {
  ViewOrderWith(TNeedValues::CreateFromCommandLine(*this, ""), AKnot);
}

// Asks only for "ConfirmOrPay", so the order comes with payment receipts and confirmation values
// but no "Jobs" or "Styles".
void TCustomWebPublicQuery::OrderPayLink(TKnot& AKnot) {
  ViewOrderWith(TNeedValues::CreateNeedValues({"ConfirmOrPay"}, ""), AKnot);
}

// Shared by ViewOrder and OrderPayLink: finds the order by the "id" parameter and fills AKnot with
// its ID under the given needs.
void TCustomWebPublicQuery::ViewOrderWith(const TNeedValues& ANeedValues, TKnot& AKnot) {
  TOrdersTable& orders = Orders();
  const TNuvraTableReadGuard read(orders);
  LocateOrder(orders, ParamByName("id"));
  FillCurrentOrder(true, ANeedValues, AKnot, "");
}

void TCustomWebPublicQuery::GetOrderByKey(TKnot& AKnot) {
  ViewOrderByKeyWith(TNeedValues::CreateDefaultValues(), AKnot);
}

void TCustomWebPublicQuery::ViewOrderByKey(TKnot& AKnot) {
  ViewOrderByKeyWith(TNeedValues::CreateFromCommandLine(*this, ""), AKnot);
}

// Finds the order by the "key" parameter instead of its ID; otherwise it works as ViewOrderWith
// does.
void TCustomWebPublicQuery::ViewOrderByKeyWith(const TNeedValues& ANeedValues, TKnot& AKnot) {
  TOrdersTable& orders = Orders();
  const TNuvraTableReadGuard read(orders);
  LocateOrderByKey(orders, ParamByName("key"));
  FillCurrentOrder(true, ANeedValues, AKnot, "");
}

// Changes the order named by "id" using values read from the query parameters; nothing is written
// into the result knot.
void TCustomWebPublicQuery::EditOrder(TKnot&) { nuvra::EditOrder(ParamByName("id"), OrderValuesFromParams(*this)); }

void TCustomWebPublicQuery::GetOrdersMarks(TKnot& AKnot) {
  WriteLog("GetOrdersMarks.Begin");
  GetTableMarks(*Orders().MarksTable(), AKnot);
  WriteLog("GetOrdersMarks.End");
}

TOrderLinks TCustomWebPublicQuery::GetCurrentOrderLinks() {
  WriteLog("GetCurrentOrderLinks.1");
  return {};
}

// Writes only what is set: a false switch, an absent number or an empty mark leaves its name out.
// The Disable values appear only under QRCodeScannerValidating, while the include and exclude
// marks and the state to set appear either way. With Validating off and only IncludeOrderMark
// filled, the knot gets that one string.
void TCustomWebPublicQuery::GetQRCodeScannerSettings(TKnot& AKnot) {
  const TQRCodeScannerSettings scanner = ReadGenSettings(GenTable).QRCodeScanner;
  const auto writeSwitch = [&AKnot](std::string_view AName, bool AOn) {
    if (AOn) AKnot.WriteBool(AName, true);
  };
  const auto writeNumber = [&AKnot](std::string_view AName, std::optional<int> AValue) {
    if (AValue) AKnot.WriteInt(AName, *AValue);
  };
  const auto writeMark = [&AKnot](std::string_view AName, const std::string& AMark) {
    if (!AMark.empty()) AKnot.WriteStr(AName, AMark);
  };
  if (scanner.Validating) {
    AKnot.WriteBool("QRCodeScannerValidating", true);
    writeSwitch("QRCodeScannerDisableUnpayed", scanner.DisableUnpayed);
    writeSwitch("QRCodeScannerDisableByDate", scanner.DisableByDate);
    writeSwitch("QRCodeScannerDisableByTime", scanner.DisableByTime);
    writeNumber("QRCodeScannerDisableMinutesBefore", scanner.DisableMinutesBefore);
    writeNumber("QRCodeScannerDisableMinutesAfter", scanner.DisableMinutesAfter);
    writeMark("QRCodeScannerDisableWithMark", scanner.DisableWithMark);
  }
  writeMark("QRCodeScannerIncludeOrderMark", scanner.IncludeOrderMark);
  writeMark("QRCodeScannerExcludeOrderMark", scanner.ExcludeOrderMark);
  writeNumber("QRCodeScannerSetOrderState", scanner.SetOrderState);
}

}  // namespace nuvra
