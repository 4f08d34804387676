/*
 * Rebuilds the charge rows of an order's calculation table from the current order, its bound
 * orders and the room, service, agent and promo-code tables. ExecuteForCurrentOrder gathers a
 * TOrderCalcArgs, and Execute then runs the living step, then the services, then the promo codes.
 * That order lets percent-priced services see the new living price and lets promo discounts see
 * every other row. The living step first marks the old living-mode rows in FItemsToDelete. The
 * rebuild then takes over marked rows of the same kind, item and price so their identifiers stay,
 * and only rows still marked at the end are deleted. FItemsToDelete is state shared by these
 * steps, and it is emptied at the start and at the end of each living step.
 */
#include "unOrderCalculator.h"

#include <algorithm>
#include <cmath>

#include "unDomainTableVars.h"
#include "unGeneralValuesSource.h"
#include "unModuleCodes.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOrderCalcTable.h"
#include "unOrderLivingTable.h"
#include "unOrdersTable.h"
#include "unPriceValueOn.h"
#include "unPricesTable.h"
#include "unPromoCodeFields.h"
#include "unPromoCodesTable.h"
#include "unPromoutersTable.h"
#include "unRoomsTable.h"
#include "unServicesTable.h"
#include "unStayPricingRooms.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {

using enum TNeedUpdateCalc;

// Price number of an order priced by hand; with it, own living rows can be turned into custom rows
// instead of being deleted (see MarkRowsToDelete).
constexpr int cManualPriceNumber = -1;
// General-values key; when its value is "1", orders priced by hand lose their own living rows like
// any other order.
constexpr std::string_view cKeepManualRowsKey = "43";
// Promo-code price area that discounts only the sum of living-kind rows; any other area discounts
// the sum of all non-promo rows.
constexpr int cPromoCodeBasePriceArea = 1;
// Integer forms of the enums, for comparing with the stored field values.
constexpr int cLiving = static_cast<int>(TOrderLivingKind::olkLiving);
constexpr int cDeposit = static_cast<int>(TOrderLivingKind::olkDeposit);
constexpr int cAgentReward = static_cast<int>(TOrderLivingKind::olkAgentReward);
constexpr int cLivingMode = static_cast<int>(TOrderCalcMode::ocmLiving);

// Checked casts of the global tables; a table of another type throws std::bad_cast.
TOrdersTable& Orders() { return dynamic_cast<TOrdersTable&>(*OrdersTable); }
TRoomsTable& Rooms() { return dynamic_cast<TRoomsTable&>(*RoomsTable); }
TServicesTable& Services() { return dynamic_cast<TServicesTable&>(*ServicesTable); }

// Without a database, no module counts as enabled.
bool ModuleEnabled(TModuleCode AModule) {
  TTableDataBaseLink* dataBase = OrdersTable->DataBase();
  if (dataBase == nullptr) return false;
  const TModuleCodes modules = dataBase->EnabledModules();
  return std::ranges::find(modules, AModule) != modules.end();
}

// Minutes since midnight of AMoment, e.g. 14:30 gives 870.
std::int64_t MinuteOfDay(TDateTime AMoment) { return MinuteNumber(AMoment) - MinuteNumber(DateOf(AMoment)); }

// Whole hours (rounded up) of AMinutes.
int HoursUp(std::int64_t AMinutes) { return static_cast<int>((AMinutes + 59) / 60); }

// The service a category gives for AHours of early arrival (APrefix "BeforeStart") or late departure
// ("AfterEnd"): the first bound of at least AHours with its service, else the service beyond the bounds.
TID CategoryStayService(TNuvraTable& ACategories, const std::string& APrefix, int AHours) {
  // Checks bound 1, then bound 2, skipping empty bounds. With 1Hours 2 and 2Hours 4, a need of 3
  // hours takes the step-2 service, 2 hours takes the step-1 service, and 5 hours falls through to
  // ElseServiceID.
  for (const char* step : {"1", "2"}) {
    TNuvraField* hours = ACategories.FindField(APrefix + step + "Hours");
    if (!hours->AsVariant().IsNull() && hours->AsVariant().AsInteger() >= AHours)
      return ACategories.FindField(APrefix + step + "ServiceID")->AsVariant().AsString();
  }
  // An empty ElseServiceID yields an empty ID, which callers read as no service.
  const TVariant beyond = ACategories.FindField(APrefix + "ElseServiceID")->AsVariant();
  return beyond.IsNull() ? TID() : beyond.AsString();
}

// The stay service of the first item of AItems whose category yields one.
TID ItemsStayService(const TIDs& AItems, const std::string& APrefix, int AHours) {
  TRoomsTable& rooms = Rooms();
  // Items without a category, or whose category record is not found, are skipped, as are
  // categories that give no service for these hours.
  for (const TID& item : AItems) {
    const TID category = rooms.GetItemItemType(item);
    if (category.empty()) continue;
    // The read guard is taken per item and covers the Locate and the field reads of that category.
    const TNuvraTableReadGuard read(*RoomTypesTable);
    if (!RoomTypesTable->Locate(category)) continue;
    TID service = CategoryStayService(*RoomTypesTable, APrefix, AHours);
    if (!service.empty()) return service;
  }
  return {};
}

// A discount of 0 is an empty discount.
void SetDiscount(TNuvraPercentField& AField, int APercent) {
  if (APercent != 0)
    AField.SetValue(APercent);
  else
    AField.Clear();
}

// Null stays empty instead of turning into zero, so callers can tell no value from 0.
TNullableCurrency VariantCurrency(const TVariant& AValue) {
  if (AValue.IsNull()) return std::nullopt;
  return AValue.AsCurrency();
}

}  // namespace

// The employee takes precedence: when AEmployee is set but has no agent record, the partner is not
// tried. A missing agents table or empty arguments give an empty ID.
TID FindPromouter(const TID& AEmployee, const TID& APartner) {
  auto* agents = dynamic_cast<TPromoutersTable*>(PromoutersTable);
  if (agents == nullptr) return {};
  const TNuvraTableReadGuard read(*agents);
  if (!AEmployee.empty()) return agents->Locate1(agents->EmployeeID(), TVariant(AEmployee)) ? agents->Cur() : TID();
  if (!APartner.empty()) return agents->Locate1(agents->PartnerID(), TVariant(APartner)) ? agents->Cur() : TID();
  return {};
}

TNullableCurrency PromouterValueOn(const TID& APromouter, std::string_view AField, TDateTime ADate) {
  if (APromouter.empty() || PromoutersTable == nullptr) return std::nullopt;
  TNuvraField* field = PromoutersTable->FindField(AField);
  if (field == nullptr) return std::nullopt;
  // A price-list field is read on ADate; a plain field gives its single value for the record.
  if (auto* prices = dynamic_cast<TNuvraPricesField*>(field)) return ValueOnDate(*prices, APromouter, ADate);
  return VariantCurrency(PromoutersTable->Lookup(APromouter, field));
}

TOrderCalculator::TOrderCalculator(TOrderCalcTable& AOrderCalc) : FOrderCalc(AOrderCalc) {}

void TOrderCalculator::ExecuteForCurrentOrder(bool AKeepCurrentPrices) {
  TOrdersTable& orders = Orders();
  TOrderCalcArgs args;
  TIDs bindedItems;
  TDateTimePeriod bindedPeriod;
  // The bound orders exclude the current one, so BindedDayCount counts only the other parts of the
  // chain.
  args.BindedOrders = orders.GetBindedOrdersForCurrentEx(bindedPeriod, args.BindedDayCount, bindedItems, false);
  args.Period = orders.CurrentPeriod();
  args.PeriodIncludeBindedOrders = args.Period;
  // The span over the chain is the union of the own period and the bound orders' span; the stay
  // services and the first-day and last-day service prices use it.
  if (!args.BindedOrders.empty()) {
    args.PeriodIncludeBindedOrders.Start = std::min(args.Period.Start, bindedPeriod.Start);
    args.PeriodIncludeBindedOrders.Finish = std::max(args.Period.Finish, bindedPeriod.Finish);
  }
  args.Order = orders.Cur();
  args.PromoEmployee = orders.PromoEmployeeID()->Value();
  args.PromoPartner = orders.PromoPartnerID()->Value();
  args.PromoSalaryOnSale = orders.PromoSalaryOnSale()->Value();
  const TNullableCurrency discount = PromouterValueOn(FindPromouter(args.PromoEmployee, args.PromoPartner),
                                                      "OrdersDiscount", orders.DateFrom()->Value());
  // The agent's money value is rounded half to even to whole units and used as a whole percent,
  // e.g. 12.5 becomes 12 and 13.5 becomes 14.
  args.PromouterDiscount = discount ? static_cast<int>(discount->RoundToUnitsHalfEven().Raw() / TCurrency::Scale) : 0;
  args.Items = orders.Locations()->Values();
  args.Clients = orders.Clients()->Values();
  args.ClientToItemsAssocs = orders.ClientToItemsAssocs()->Values();
  args.Places = orders.Places()->Value();
  args.TimeMode = orders.TimeMode()->Value();
  args.PriceNumber = orders.PriceNumber()->Value();
  // Discount and agent reward are not listed here; UpdateLiving adds them because living is
  // listed.
  args.NeedUpdateCalcs = {nucLiving, nucServices, nucPromoCodes};
  args.UnionPrices = true;
  args.KeepCurrentPrices = AKeepCurrentPrices;
  Execute(args);
}

void TOrderCalculator::Execute(const TOrderCalcArgs& AArgs) {
  // One update of the calculation table spans all steps, including the guards nested inside them.
  const TNuvraTableUpdateGuard update(FOrderCalc, false);
  // A copy, because UpdateLiving may add nucServices, and the next line must see that.
  TNeedUpdateCalcs need = AArgs.NeedUpdateCalcs;
  UpdateLiving(need, AArgs);
  if (need.Contains(nucServices)) UpdateServices(AArgs);
  if (need.Contains(nucPromoCodes)) UpdatePromoCodes(AArgs.Order);
}

void TOrderCalculator::UpdateLiving(TNeedUpdateCalcs& ANeedUpdateCalcs, const TOrderCalcArgs& AArgs) {
  // Rebuilt living rows invalidate the discount and the agent reward, so both are recomputed.
  if (ANeedUpdateCalcs.Contains(nucLiving)) ANeedUpdateCalcs.Include(nucLivingDiscount).Include(nucPromoSalary);
  const TNuvraTableReadGuard readCategories(*RoomTypesTable);
  const TNuvraTableReadGuard readItems(*RoomsTable);
  const TNuvraTableUpdateGuard update(FOrderCalc, false);
  // Prices are remembered before MarkRowsToDelete and RebuildLiving touch the rows.
  const std::vector<TKeptPrice> kept = AArgs.KeepCurrentPrices ? RememberPrices() : std::vector<TKeptPrice>();
  // A service priced by percent of living needs new prices once living changes.
  if (ANeedUpdateCalcs.Contains(nucLiving) && !ANeedUpdateCalcs.Contains(nucServices) && HasPercentService())
    ANeedUpdateCalcs.Include(nucServices);
  // Marks left from an earlier run are dropped before this run marks its own.
  FItemsToDelete.clear();
  MarkRowsToDelete(ANeedUpdateCalcs, AArgs.PriceNumber);
  if (ANeedUpdateCalcs.Contains(nucLiving)) {
    RebuildLiving(AArgs, kept);
    if (AddStayServices(AArgs)) ANeedUpdateCalcs.Include(nucServices);
  }
  // The agent's discount comes before the reward, so that the reward is taken from the living price the
  // order keeps and a second recalculation gives the same reward.
  if (ANeedUpdateCalcs.Contains(nucLivingDiscount) && !AArgs.KeepCurrentPrices)
    UpdateLivingDiscount(AArgs.PromouterDiscount);
  // The reward row, marked when nucPromoSalary is set, is reused here; if UpdatePromoSalary
  // returns early, DeleteMarkedRows below removes it.
  if (ANeedUpdateCalcs.Contains(nucPromoSalary)) UpdatePromoSalary(AArgs);
  // Only rows left marked, i.e. not taken over by a rebuilt charge, are deleted.
  DeleteMarkedRows();
}

std::vector<TOrderCalculator::TKeptPrice> TOrderCalculator::RememberPrices() {
  std::vector<TKeptPrice> kept;
  // Every living-mode row of the living kind is remembered in table order, with or without a bound
  // order.
  FOrderCalc.ForEachRead([&](bool&) {
    if (FOrderCalc.CurrentMode() == TOrderCalcMode::ocmLiving && FOrderCalc.LivingKind()->Value() == cLiving)
      kept.push_back(
          {FOrderCalc.LocationID()->Value(), CurrentCurrency(*FOrderCalc.Price()), FOrderCalc.Discount()->Value()});
  });
  return kept;
}

bool TOrderCalculator::HasPercentService() {
  bool found = false;
  TServicesTable& services = Services();
  const TNuvraTableReadGuard read(services);
  // Stops at the first service row whose service is found and priced below spmFixed; these are the
  // modes that UpdateServices prices from a base.
  FOrderCalc.ForEachRead([&](bool& ABreak) {
    found = FOrderCalc.CurrentMode() == TOrderCalcMode::ocmService &&
            services.Locate(FOrderCalc.Service()->ID()->Value()) &&
            services.PriceMode()->Value() < static_cast<int>(TServicePriceMode::spmFixed);
    ABreak = found;
  });
  return found;
}

void TOrderCalculator::MarkRowsToDelete(const TNeedUpdateCalcs& ANeedUpdateCalcs, int APriceNumber) {
  // Own living rows are kept only for a hand-priced order, and only when the general-values
  // setting is absent or not "1".
  const bool keepManualRows =
      APriceNumber == cManualPriceNumber &&
      (GeneralValuesSource() == nullptr || GeneralValuesSource()->GetValues(cKeepManualRowsKey) != "1");
  FOrderCalc.ForEach([&](bool&) {
    // Only living-mode rows are touched; service, custom and promo rows stay.
    if (FOrderCalc.CurrentMode() != TOrderCalcMode::ocmLiving) return;
    const int kind = FOrderCalc.LivingKind()->Value();
    // Agent-reward rows depend on nucPromoSalary alone; the other kinds depend only on nucLiving.
    if (kind == cAgentReward) {
      if (ANeedUpdateCalcs.Contains(nucPromoSalary)) FItemsToDelete.insert(FOrderCalc.Cur());
    } else if (!ANeedUpdateCalcs.Contains(nucLiving)) {
      return;
    } else if (kind == cDeposit) {
      FItemsToDelete.insert(FOrderCalc.Cur());
    } else if (kind == cLiving && FOrderCalc.BindedOrderID()->Value().empty()) {
      if (!keepManualRows) {
        FItemsToDelete.insert(FOrderCalc.Cur());
        return;
      }
      // A kept row becomes a custom row named as it was shown, so later runs neither rebuild nor
      // delete it.
      const std::string name = FOrderCalc.ViewName()->Value();
      FOrderCalc.Edit();
      FOrderCalc.Mode()->SetValue(static_cast<int>(TOrderCalcMode::ocmCustom));
      FOrderCalc.CustomName()->SetValue(name);
      FOrderCalc.Post();
    }
  });
}

TID TOrderCalculator::FindReusableRow(int AKind, const TID& AItem, const TNullableCurrency& APrice) {
  // A null price matches only a null stored price, because the variants are compared.
  const TVariant price = APrice ? TVariant(*APrice) : TVariant::Null();
  TID found;
  FOrderCalc.ForEachRead([&](bool& ABreak) {
    // Finds the first row that is marked, in living mode, of AKind, without a bound order, for
    // AItem when given, and at exactly this price; a row with another price is not reused.
    ABreak = FItemsToDelete.contains(FOrderCalc.Cur()) && FOrderCalc.CurrentMode() == TOrderCalcMode::ocmLiving &&
             FOrderCalc.LivingKind()->Value() == AKind && FOrderCalc.BindedOrderID()->Value().empty() &&
             (AItem.empty() || FOrderCalc.LocationID()->Value() == AItem) && FOrderCalc.Price()->AsVariant() == price;
    if (ABreak) found = FOrderCalc.Cur();
  });
  return found;
}

bool TOrderCalculator::EditOrAppendRow(const TID& AReusable) {
  // A reused row is unmarked so that DeleteMarkedRows keeps it. Either way the row is left in edit
  // or insert state for the caller to fill and post.
  if (AReusable.empty() || !FOrderCalc.Locate(AReusable)) {
    FOrderCalc.Append();
    return false;
  }
  FItemsToDelete.erase(AReusable);
  FOrderCalc.Edit();
  return true;
}

void TOrderCalculator::RebuildLiving(const TOrderCalcArgs& AArgs, const std::vector<TKeptPrice>& AKeptPrices) {
  std::vector<TStayPriceRow> priceRows;
  // An empty or reversed period yields no price rows, so every marked own living row is deleted
  // later.
  if (AArgs.Period.Start < AArgs.Period.Finish) {
    TStayPricingRequest request;
    request.Locations = AArgs.Items;
    request.Clients = AArgs.Clients;
    request.UnionPrices = true;
    request.PriceNumber = AArgs.PriceNumber;
    request.TimeMode = static_cast<TStayTimeMode>(AArgs.TimeMode);
    request.Places = AArgs.Places;
    request.Period = AArgs.Period;
    request.ClientToItemsAssocs = AArgs.ClientToItemsAssocs;
    priceRows = CalcPricingOfDataBase(request);
  }
  TRoomsTable& rooms = Rooms();
  const std::string measure = TariffMeasure(AArgs.TimeMode);
  std::set<TID> depositItems;
  for (const TStayPriceRow& row : priceRows) {
    // Reuses a marked row with this item and price, so an unchanged charge keeps its identifier.
    const bool reused = EditOrAppendRow(FindReusableRow(cLiving, row.Location, row.Price));
    FOrderCalc.Mode()->SetValue(cLivingMode);
    FOrderCalc.LivingKind()->SetValue(cLiving);
    FOrderCalc.Measure()->SetValue(measure);
    FOrderCalc.LivingName()->SetValue(FOrderCalc.GetOrderLivingStr(row.Location, measure));
    FOrderCalc.LocationID()->SetValue(row.Location);
    FOrderCalc.FromDate()->SetValue(row.FromDate);
    // A reused row keeps its count when the item's use count is nonzero; new rows, and items
    // without a use count, take the pricing count.
    if (!reused || !rooms.GetItemUseCount(row.Location)) FOrderCalc.Count()->SetValue(row.Count);
    FOrderCalc.Times()->SetValue(row.Times);
    // With kept prices, an item that has none takes the first remembered price and discount.
    const TKeptPrice* kept = KeptPriceOf(AKeptPrices, row.Location);
    if (kept != nullptr) {
      SetNullableCurrency(*FOrderCalc.Price(), kept->Price);
      SetDiscount(*FOrderCalc.Discount(), kept->Discount);
    } else {
      SetNullableCurrency(*FOrderCalc.Price(), row.Price);
    }
    FOrderCalc.Post();
    // The deposit is added once per item, even when the item has several price rows.
    if (depositItems.insert(row.Location).second) UpdateDeposit(row.Location);
  }
}

const TOrderCalculator::TKeptPrice* TOrderCalculator::KeptPriceOf(const std::vector<TKeptPrice>& AKeptPrices,
                                                                  const TID& AItem) {
  // Example: with kept prices for A and B, item A gets A's price and item C gets A's as the first
  // one; with no kept prices the result is nullptr.
  if (AKeptPrices.empty()) return nullptr;
  const auto found = std::ranges::find(AKeptPrices, AItem, &TKeptPrice::Item);
  return found != AKeptPrices.end() ? &*found : &AKeptPrices.front();
}

void TOrderCalculator::UpdateDeposit(const TID& AItem) {
  TNuvraField* depositField = RoomsTable->FindField("PrePrice");
  // No deposit is written without an active PrePrice field on rooms, or when the item's deposit is
  // null.
  if (depositField == nullptr || !depositField->Active()) return;
  const TNullableCurrency deposit = VariantCurrency(RoomsTable->Lookup(AItem, depositField));
  if (!deposit) return;
  // Any marked deposit row of the same amount is reused, whatever its item.
  EditOrAppendRow(FindReusableRow(cDeposit, {}, deposit));
  FOrderCalc.Mode()->SetValue(cLivingMode);
  FOrderCalc.LivingKind()->SetValue(cDeposit);
  FOrderCalc.LivingName()->SetValue("Обеспечительный платеж");
  FOrderCalc.LocationID()->SetValue(AItem);
  FOrderCalc.Count()->SetValue(1.0);
  FOrderCalc.Price()->SetValue(*deposit);
  FOrderCalc.Post();
}

bool TOrderCalculator::AddStayServices(const TOrderCalcArgs& AArgs) {
  // Walks backwards so that deleting a row does not shift the records still to visit. Every
  // automatically added service row is removed, and is added again below if it is still due.
  for (int record = FOrderCalc.RecordCount() - 1; record >= 0; --record) {
    FOrderCalc.SetCurrentRecordIndex(record);
    if (FOrderCalc.CurrentMode() == TOrderCalcMode::ocmService &&
        FOrderCalc.ServiceAddMode()->Value() == cAutoStayServiceAddMode)
      FOrderCalc.Delete();
  }
  const TDateTimePeriod& period = AArgs.PeriodIncludeBindedOrders;
  // The chain must cover at least two calendar dates; a same-day stay adds nothing and returns
  // false, even if rows were just deleted.
  if (DateOf(period.Finish) <= DateOf(period.Start)) return false;
  const TOrdersTable& orders = Orders();
  bool added = false;
  const std::int64_t defaultStart = MinuteOfDay(orders.DefaultStartTime());
  const std::int64_t defaultFinish = MinuteOfDay(orders.DefaultFinishTime());
  const std::int64_t start = MinuteOfDay(period.Start);
  const std::int64_t finish = MinuteOfDay(period.Finish);
  // Example: with default start 14:00 (840) and arrival 10:30 (630), 210 minutes round up to 4
  // hours before start. With default finish 12:00 (720) and departure 13:10 (790), 70 minutes give
  // 2 hours after end.
  if (start < defaultStart)
    added |= AddStayService(ItemsStayService(AArgs.Items, "BeforeStart", HoursUp(defaultStart - start)));
  if (finish > defaultFinish)
    added |= AddStayService(ItemsStayService(AArgs.Items, "AfterEnd", HoursUp(finish - defaultFinish)));
  return added;
}

bool TOrderCalculator::AddStayService(const TID& AService) {
  TServicesTable& services = Services();
  const TNuvraTableReadGuard read(services);
  // An empty or unknown service adds nothing; otherwise the located service is added with count 1.
  if (AService.empty() || !services.Locate(AService)) return false;
  FOrderCalc.AddCurrentService(cAutoStayServiceAddMode, {}, 1, 0);
  return true;
}

void TOrderCalculator::UpdatePromoSalary(const TOrderCalcArgs& AArgs) {
  // Requires reward on sale, an employee or a partner, and the salary or partner-calcs module;
  // otherwise no row is written and the marked reward row is deleted later.
  if (!AArgs.PromoSalaryOnSale || (AArgs.PromoEmployee.empty() && AArgs.PromoPartner.empty()) ||
      !(ModuleEnabled(cSalaryModule) || ModuleEnabled(cPartnerCalcsModule)))
    return;
  const TID agent = FindPromouter(AArgs.PromoEmployee, AArgs.PromoPartner);
  // Rates are read on the start date of the order's own period.
  const TDateTime onDate = DateOf(AArgs.Period.Start);
  TNullableCurrency reward;
  const TNullableCurrency percent = PromouterValueOn(agent, "SalaryPercent", onDate);
  // The living price is given the rows still marked, which DeleteMarkedRows will remove.
  const TNullableCurrency living = FOrderCalc.CalcLivingPrice(FItemsToDelete);
  // Example: living 10000, percent 5 and fixed 200 give 500 + 200 = 700, written as price -700;
  // with neither value the price is 0.
  if (percent && living) reward = *living * *percent / 100;
  reward = SumCurrency(reward, PromouterValueOn(agent, "SalaryFixed", onDate));
  // Takes over the marked reward row so that its identifier survives.
  const TID reusable = FindReusableKind(cAgentReward);
  EditOrAppendRow(reusable);
  FOrderCalc.Mode()->SetValue(cLivingMode);
  FOrderCalc.LivingKind()->SetValue(cAgentReward);
  FOrderCalc.LivingName()->SetValue("Агентское вознаграждение");
  FOrderCalc.Count()->SetValue(1.0);
  FOrderCalc.Price()->SetValue(-reward.value_or(TCurrency()));
  FOrderCalc.Post();
}

TID TOrderCalculator::FindReusableKind(int AKind) {
  TID found;
  FOrderCalc.ForEachRead([&](bool& ABreak) {
    // Checks only the kind of marked rows; every marked row is in living mode, because
    // MarkRowsToDelete marks no other mode.
    ABreak = FItemsToDelete.contains(FOrderCalc.Cur()) && FOrderCalc.LivingKind()->Value() == AKind;
    if (ABreak) found = FOrderCalc.Cur();
  });
  return found;
}

void TOrderCalculator::DeleteMarkedRows() {
  // Rows no longer present are skipped.
  for (const TID& row : FItemsToDelete)
    if (FOrderCalc.Locate(row)) FOrderCalc.Delete();
  FItemsToDelete.clear();
}

void TOrderCalculator::UpdateLivingDiscount(int APromouterDiscount) {
  FOrderCalc.ForEach([&](bool&) {
    // Only rows accepted by CurrentIsOwnLiving change; a discount of 0 clears theirs.
    if (!FOrderCalc.CurrentIsOwnLiving()) return;
    FOrderCalc.Edit();
    SetDiscount(*FOrderCalc.Discount(), APromouterDiscount);
    FOrderCalc.Post();
  });
}

void TOrderCalculator::UpdateServices(const TOrderCalcArgs& AArgs) {
  const TDateTimePeriod& own = AArgs.Period;
  int days = 0;
  // Counts the calendar days of the own period, at least 1 when it is not empty. The 10th at 14:00
  // to the 12th at 12:00 gives 2, 10:00 to 18:00 on one day gives 1, and an empty period gives 0.
  if (own.Start < own.Finish) days = std::max(1, static_cast<int>(DateOf(own.Finish) - DateOf(own.Start)));
  // The living price is taken once, before the loop edits any service row.
  const TNullableCurrency living = FOrderCalc.CalcLivingPrice();
  TServicesTable& services = Services();
  const TNuvraTableReadGuard read(services);
  FOrderCalc.ForEach([&](bool&) {
    if (FOrderCalc.CurrentMode() != TOrderCalcMode::ocmService) return;
    // With OnlyServices set, rows outside ServiceCalcs are left as they are.
    if (AArgs.OnlyServices && !ContainsID(AArgs.ServiceCalcs, FOrderCalc.Cur())) return;
    // Rows whose service is not found are not edited.
    if (!services.Locate(FOrderCalc.Service()->ID()->Value())) return;
    FOrderCalc.Edit();
    const int priceMode = services.PriceMode()->Value();
    // Fixed-price services keep their price; others get a percent of the base, e.g. base 3000 at
    // 20 gives 600, and a null base gives a null price.
    if (priceMode < static_cast<int>(TServicePriceMode::spmFixed)) {
      const TNullableCurrency base = ServiceBasePrice(priceMode, AArgs, living);
      const int percent = services.PricePercent()->Value();
      SetNullableCurrency(*FOrderCalc.Price(), base ? TNullableCurrency(*base * percent / 100) : std::nullopt);
    }
    // Times is the own days plus the bound days for bind modes 1 and 4, and one more for mode 5,
    // e.g. 2 own and 3 bound days give 5 or 6; other modes clear it.
    switch (services.BindMode()->Value()) {
      case 1:
      case 4: FOrderCalc.Times()->SetValue(days + AArgs.BindedDayCount); break;
      case 5: FOrderCalc.Times()->SetValue(days + AArgs.BindedDayCount + 1); break;
      default: FOrderCalc.Times()->Clear();
    }
    FOrderCalc.Post();
  });
}

TNullableCurrency TOrderCalculator::ServiceBasePrice(int APriceMode, const TOrderCalcArgs& AArgs,
                                                     const TNullableCurrency& ALiving) {
  // Every mode other than spmOrderPrice and spmFirstDayPrice is priced as last-day.
  if (APriceMode == static_cast<int>(TServicePriceMode::spmOrderPrice)) return ALiving;
  const TDateTime firstDay = DateOf(AArgs.PeriodIncludeBindedOrders.Start);
  const TDateTime lastDay = DateOf(AArgs.PeriodIncludeBindedOrders.Finish);
  const bool firstDayMode = APriceMode == static_cast<int>(TServicePriceMode::spmFirstDayPrice);
  // The items of the orders that start (first-day mode) or end (last-day mode) on that day.
  TIDs items;
  TOrdersTable& orders = Orders();
  {
    const TNuvraTableReadGuard read(orders);
    for (const TID& binded : AArgs.BindedOrders) {
      if (!orders.Locate(binded)) continue;
      const TDateTime day = firstDayMode ? orders.DateFrom()->Value() : orders.DateTo()->Value();
      // Bound orders that start on the chain's first date (or end on its last date) add their
      // items, without duplicates.
      if (day == (firstDayMode ? firstDay : lastDay)) AddIDsUnique(items, orders.Locations()->Values());
    }
  }
  const TDateTime ownDay = DateOf(firstDayMode ? AArgs.Period.Start : AArgs.Period.Finish);
  if (ownDay == (firstDayMode ? firstDay : lastDay)) AddIDsUnique(items, AArgs.Items);
  // Prices are read on the first date in first-day mode or for a one-date chain, else on the night
  // before the last date; e.g. a chain from the 10th to the 15th in last-day mode reads the 14th.
  const TDateTime onDate = firstDayMode || lastDay == firstDay ? firstDay : lastDay - 1;
  TRoomsStayPricingItems prices(Rooms());
  TNullableCurrency sum;
  // Sums the per-day prices of the collected items; no items give an empty sum.
  for (const TID& item : items)
    sum = SumCurrency(sum, prices.PricePerDay(AArgs.PriceNumber, item, firstDay, lastDay, onDate));
  return sum;
}

void TOrderCalculator::UpdatePromoCodes(const TID& AOrder) {
  TNullableCurrency full;
  TNullableCurrency base;
  // In the first pass, full sums every non-promo row, and base sums only living-kind rows, own or
  // bound.
  FOrderCalc.ForEachRead([&](bool&) {
    if (FOrderCalc.CurrentMode() == TOrderCalcMode::ocmPromoCode) return;
    full = SumCurrency(full, FOrderCalc.CurrentSumm());
    if (FOrderCalc.CurrentMode() == TOrderCalcMode::ocmLiving && FOrderCalc.LivingKind()->Value() == cLiving)
      base = SumCurrency(base, FOrderCalc.CurrentSumm());
  });
  auto* codes = dynamic_cast<TPromoCodesTable*>(PromoCodesTable);
  if (codes == nullptr) return;
  const TNuvraTableReadGuard read(*codes);
  FOrderCalc.ForEach([&](bool&) {
    if (FOrderCalc.CurrentMode() != TOrderCalcMode::ocmPromoCode) return;
    FOrderCalc.Edit();
    TNullableCurrency discount;
    // A code that is not found leaves the discount empty, which clears the row's price.
    if (codes->Locate(FOrderCalc.PromoCodeID()->Value())) {
      const TNullableCurrency price = codes->Promo().PriceArea->Value() == cPromoCodeBasePriceArea ? base : full;
      const TNullableCurrency applied = codes->ApplyCurrentToPrice(AOrder, price);
      // The discount is the change the code makes, e.g. price 10000 applied down to 9000 gives
      // -1000; when both values are empty, the discount stays empty.
      if (applied || price) discount = applied.value_or(TCurrency()) - price.value_or(TCurrency());
    }
    SetNullableCurrency(*FOrderCalc.Price(), discount);
    FOrderCalc.Post();
  });
}

}  // namespace nuvra
