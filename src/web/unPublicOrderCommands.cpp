// TCustomWebPublicQuery: the commands about orders: lists for a personal account page or a staff page, one
// order with its money and receipts, a few values changed, the marks of orders and the ticket scanner's
// settings.

#include <algorithm>
#include <optional>
#include <vector>

#include "cuDatePeriod.h"
#include "cuDateTime.h"
#include "cuKnot.h"
#include "cuLog.h"
#include "unBookingAvailabilityItems.h"
#include "unCustomWebPublicQuery.h"
#include "unDateTimeGroup.h"
#include "unMarksKnots.h"
#include "unNeedValues.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTableGuards.h"
#include "unNuvraTableMarks.h"
#include "unOrderLocate.h"
#include "unOrderValues.h"
#include "unOrdersItemIndex.h"
#include "unOrdersTable.h"
#include "unQueryEnvironment.h"
#include "unTableVars.h"
#include "unWebParams.h"

namespace nuvra {

namespace {

// The states "GetOrders" may list, each with the Boolean parameter that accepts it, in the order they are
// read. State 2 (a repair) is never listed.
struct TListedState {
  std::string_view Param;
  int State;
};
constexpr TListedState cListedStates[] = {
    {"temporary", osTemporary}, {"unprocessed", osUnprocessed}, {"reserved", osBooking},
    {"active", osLiving},       {"finished", osCheckedOut},     {"cancelled", osCancelled},
};

// Two dates bounding a period, either of them 0 for an open end.
struct TOpenDatePeriod {
  TDateTime From = 0;
  TDateTime To = 0;

  bool IsOpen() const { return From == 0 && To == 0; }
  bool Contains(TDateTime ADate) const { return (From == 0 || ADate >= From) && (To == 0 || ADate <= To); }
  bool Overlaps(TDateTime AStart, TDateTime AFinish) const {
    return (To == 0 || AStart <= To) && (From == 0 || AFinish >= From);
  }
  std::string ToString() const { return DateToStr(From) + " " + DateToStr(To); }
};

// What an order must be to be listed by "GetOrders".
struct TOrdersFilter {
  std::vector<int> States;
  TOpenDatePeriod Created;
  TOpenDatePeriod Executed;
  std::optional<TID> Client;  // a client's session sees only the orders of that client

  // The cheap tests first: most orders of a large account fail on their state.
  bool Accepts(TOrdersTable& AOrders) const {
    if (std::ranges::find(States, AOrders.State()->Value()) == States.end()) return false;
    if (AOrders.Locations()->Value().empty()) return false;
    if (Client && !HasClient(AOrders)) return false;
    if (!AOrders.CurrentCheckReadAccess(false)) return false;
    if (!Created.IsOpen() && !Created.Contains(DateOf(AOrders.CreateDateTime()->ValueLocal()))) return false;
    if (Executed.IsOpen()) return true;
    const TDateTimePeriod period = AOrders.CurrentPeriod();
    return Executed.Overlaps(DateOf(period.Start), DateOf(period.Finish));
  }

 private:
  bool HasClient(TOrdersTable& AOrders) const {
    const TIDs clients = AOrders.Clients()->Values();
    return std::ranges::find(clients, *Client) != clients.end();
  }
};

TOrdersFilter OrdersFilterOf(const TCustomWebQuery& AQuery) {
  TOrdersFilter filter;
  for (const TListedState& listed : cListedStates)
    if (WebStrToBool(AQuery.ParamByName(listed.Param))) filter.States.push_back(listed.State);
  WriteLog("StateCount " + std::to_string(filter.States.size()));
  filter.Created = {WebStrToDate(AQuery.ParamByName("created_from")), WebStrToDate(AQuery.ParamByName("created_to"))};
  filter.Executed = {WebStrToDate(AQuery.ParamByName("execute_from")), WebStrToDate(AQuery.ParamByName("execute_to"))};
  WriteLog("CreatePeriod " + filter.Created.ToString());
  WriteLog("ExecutePeriod " + filter.Executed.ToString());
  const TQueryEnvironment environment = CurrentQueryEnvironment();
  if (environment.BrowserUserType == "C") filter.Client = environment.BrowserUserID;
  return filter;
}

// Calls AProcess on each order AFilter may accept, the current record set to it, in record order: with a
// stay period, only the orders the items index finds for its dates (an order listed holds an item).
template <typename TProcess>
void ForEachOrderToTest(TOrdersTable& AOrders, const TOrdersFilter& AFilter, TProcess AProcess) {
  if (AFilter.Executed.IsOpen()) {
    AOrders.ForEachRead([&](bool&) { AProcess(); });
    return;
  }
  const TNuvraTableReference reference(AOrders);
  const std::vector<int> records =
      TOrdersItemIndex::Of(AOrders).CandidatesOfDates(AFilter.Executed.From, AFilter.Executed.To);
  const TNuvraTableReadGuard read(AOrders);
  for (const int record : records) {
    AOrders.SetCurrentRecordIndex(record);
    AProcess();
  }
}

}  // namespace

void TCustomWebPublicQuery::GetOrders(TKnot& AKnot) {
  WriteLog("GetOrders.Begin");
  const TOrdersFilter filter = OrdersFilterOf(*this);
  const TNeedValues needValues = TNeedValues::CreateFromCommandLine(*this, "");
  const std::string sortMode = ParamByName("sort");
  TOrdersTable& orders = Orders();
  AKnot.SetDynamicChildren();
  if (!filter.States.empty()) {
    ForEachOrderToTest(orders, filter, [&] {
      if (filter.Accepts(orders)) FillCurrentOrder(true, needValues, *AKnot.AddKnot("Item"), sortMode);
    });
  }
  SortBySortValue(AKnot);
  WriteLog("GetOrders.End");
}

void TCustomWebPublicQuery::GetOrder(TKnot& AKnot) {
  WriteLog("GetOrder.Begin");
  TOrdersTable& orders = Orders();
  const TNuvraTableReadGuard read(orders);
  LocateOrder(orders, ParamByName("order"));
  orders.CurrentCheckReadAccess(true);
  FillCurrentOrder(true, TNeedValues::CreateFromCommandLine(*this, ""), AKnot, "");
  WriteLog("GetOrder.End");
}

void TCustomWebPublicQuery::ViewOrder(TKnot& AKnot) { ViewOrderWith(TNeedValues::CreateFromCommandLine(*this, ""), AKnot); }

void TCustomWebPublicQuery::OrderPayLink(TKnot& AKnot) {
  ViewOrderWith(TNeedValues::CreateNeedValues({"ConfirmOrPay"}, ""), AKnot);
}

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

void TCustomWebPublicQuery::ViewOrderByKeyWith(const TNeedValues& ANeedValues, TKnot& AKnot) {
  TOrdersTable& orders = Orders();
  const TNuvraTableReadGuard read(orders);
  LocateOrderByKey(orders, ParamByName("key"));
  FillCurrentOrder(true, ANeedValues, AKnot, "");
}

void TCustomWebPublicQuery::EditOrder(TKnot&) {
  nuvra::EditOrder(ParamByName("id"), TOrderValues::CreateFromParams(*this));
}

void TCustomWebPublicQuery::GetOrdersMarks(TKnot& AKnot) {
  WriteLog("GetOrdersMarks.Begin");
  GetTableMarks(*Orders().MarksTable(), AKnot);
  WriteLog("GetOrdersMarks.End");
}

TOrderLinks TCustomWebPublicQuery::GetCurrentOrderLinks() {
  WriteLog("GetCurrentOrderLinks.1");
  return {};
}

void TCustomWebPublicQuery::GetQRCodeScannerSettings(TKnot& AKnot) {
  TNuvraTable& gen = *GenTable;
  const TNuvraTableReference reference(gen);
  const TNuvraTableReadGuard read(gen);
  gen.SetCurrentRecordIndex(0);
  const auto setting = [&gen](std::string_view AName) { return gen.FindField(AName)->AsVariant(); };
  const auto writeSwitch = [&](std::string_view AName) {
    if (setting(AName).AsBoolean()) AKnot.WriteBool(AName, true);
  };
  const auto writeNumber = [&](std::string_view AName) {
    if (const TVariant value = setting(AName); !value.IsNull()) AKnot.WriteInt(AName, static_cast<int>(value.AsInteger()));
  };
  const auto writeMark = [&](std::string_view AName) {
    if (const std::string mark = setting(AName).AsString(); !mark.empty()) AKnot.WriteStr(AName, mark);
  };
  if (setting("QRCodeScannerValidating").AsBoolean()) {
    AKnot.WriteBool("QRCodeScannerValidating", true);
    writeSwitch("QRCodeScannerDisableUnpayed");
    writeSwitch("QRCodeScannerDisableByDate");
    writeSwitch("QRCodeScannerDisableByTime");
    writeNumber("QRCodeScannerDisableMinutesBefore");
    writeNumber("QRCodeScannerDisableMinutesAfter");
    writeMark("QRCodeScannerDisableWithMark");
  }
  writeMark("QRCodeScannerIncludeOrderMark");
  writeMark("QRCodeScannerExcludeOrderMark");
  writeNumber("QRCodeScannerSetOrderState");
}

}  // namespace nuvra
