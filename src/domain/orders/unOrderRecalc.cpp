// The recalculations of the current order: the whole calculation, prolongation and separation into bound
// parts.

#include <utility>
#include <vector>

#include "cuException.h"
#include "cuLocalization.h"
#include "unCustomOrderRowsTable.h"
#include "unDateTime.h"
#include "unDateTimeGroup.h"
#include "unDomainTableVars.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOrderCalcTable.h"
#include "unOrderCalculator.h"
#include "unOrderLivingTable.h"
#include "unOrdersTable.h"
#include "unStayPricingRooms.h"
#include "unTableVarLookupField.h"

namespace nuvra {

namespace {

// An order with this price number is priced by hand, and SeparateCurrentOrder then leaves its
// living rows and price unchanged.
constexpr int cManualPriceNumber = -1;
// This is half a day in TDateTime units. It is added to the split date so the shortened period
// ends at noon.
constexpr TDateTime cNoon = 0.5;
constexpr TLocalizedText cSeparateDateOutside = {
    "The order can be split only on a date after its arrival and before its departure.",
    "Разделить заказ можно только датой после заезда и до выезда."};

// Because dynamic_cast is applied to a reference, it throws std::bad_cast when the registered
// table is of another class.
TOrderLivingTable& Living() { return dynamic_cast<TOrderLivingTable&>(*OrderLivingTable); }

// The price rows of the current order's stay over APeriod: its items, guests, places, tariff, price list and
// associations, prices united.
std::vector<TStayPriceRow> PriceCurrentStay(TOrdersTable& AOrders, const TDateTimePeriod& APeriod) {
  // Every input comes from the current orders record, so the table must be positioned on the
  // order.
  TStayPricingRequest request;
  request.Locations = AOrders.Locations()->Values();
  request.Clients = AOrders.Clients()->Values();
  request.UnionPrices = true;
  request.PriceNumber = AOrders.PriceNumber()->Value();
  request.TimeMode = static_cast<TStayTimeMode>(AOrders.TimeMode()->Value());
  request.Places = AOrders.Places()->Value();
  request.Period = APeriod;
  request.ClientToItemsAssocs = AOrders.ClientToItemsAssocs()->Values();
  return CalcPricingOfDataBase(request);
}

// Appends a living row of AOrder with tariff ATimeMode per price row; the sum of their current sums.
TNullableCurrency AppendLivingRows(const TID& AOrder, const std::vector<TStayPriceRow>& ARows, int ATimeMode,
                                   int ADiscount) {
  // CurrentSumm is read after each Post, from the row just written. An empty price or a zero
  // discount leaves that field of the row unset.
  TOrderLivingTable& living = Living();
  TNullableCurrency sum;
  for (const TStayPriceRow& row : ARows) {
    living.Append();
    living.OrderID()->SetValue(AOrder);
    living.LocationID()->SetValue(row.Location);
    living.FromDate()->SetValue(row.FromDate);
    living.Count()->SetValue(row.Count);
    living.Times()->SetValue(row.Times);
    living.TimeMode()->SetValue(ATimeMode);
    if (row.Price) living.Price()->SetValue(*row.Price);
    if (ADiscount != 0) living.Discount()->SetValue(ADiscount);
    living.Post();
    sum = SumCurrency(sum, living.CurrentSumm());
  }
  return sum;
}

// Adds ARow's units to the order's living row of the same item, count, tariff and price without discount;
// the change of the running price, or nothing when there is no such row.
std::optional<TNullableCurrency> ProlongExistingRow(const TID& AOrder, const TStayPriceRow& ARow, int ATimeMode) {
  TOrderLivingTable& living = Living();
  // Only the first matching row is prolonged. Its period grows by the new units, and an empty
  // period counts as 1: Times 5 plus 3 gives 8, while empty plus 3 gives 4. The result is the
  // row's sum after minus its sum before, with empty sums counted as zero.
  for (const TID& id : living.OrderRows(AOrder)) {
    living.Locate(id);
    // Rows with a discount, a name, or another item, count, tariff or price are skipped, so
    // ProlongCurrent appends a new row for such a price row instead.
    if (living.LivingKind()->Value() != static_cast<int>(TOrderLivingKind::olkLiving) ||
        !living.CustomName()->Value().empty() || living.LocationID()->Value() != ARow.Location ||
        living.Count()->Value() != ARow.Count || living.TimeMode()->Value() != ATimeMode ||
        CurrentCurrency(*living.Price()) != ARow.Price || !living.Discount()->IsNull())
      continue;
    const TNullableCurrency before = living.CurrentSumm();
    living.Edit();
    living.Times()->SetValue(living.Times()->IsNull() ? 1 + ARow.Times : living.Times()->Value() + ARow.Times);
    living.Post();
    const TCurrency after = living.CurrentSumm().value_or(TCurrency());
    return after - before.value_or(TCurrency());
  }
  return std::nullopt;
}

// Deletes the order's item-use rows without a name (deposits, discounts, returns and rewards stay); the sum of
// their current sums and, through ADiscount, the first non-empty discount among them.
TNullableCurrency DeleteListedLivingRows(const TID& AOrder, int& ADiscount) {
  TOrderLivingTable& living = Living();
  TNullableCurrency sum;
  ADiscount = 0;
  for (const TID& id : living.OrderRows(AOrder)) {
    living.Locate(id);
    if (living.LivingKind()->Value() != static_cast<int>(TOrderLivingKind::olkLiving) ||
        !living.CustomName()->Value().empty())
      continue;
    // A zero discount leaves ADiscount at 0, so a later row can still supply it.
    if (ADiscount == 0) ADiscount = living.Discount()->Value();
    sum = SumCurrency(sum, living.CurrentSumm());
    living.Delete();
  }
  return sum;
}

// The values of AFields of the current record.
std::vector<std::pair<TNuvraField*, TVariant>> RememberValues(const std::vector<TNuvraField*>& AFields) {
  // Null entries are dropped, so callers may pass nullptr for subfields that are absent.
  std::vector<std::pair<TNuvraField*, TVariant>> values;
  for (TNuvraField* field : AFields)
    if (field != nullptr) values.emplace_back(field, field->AsVariant());
  return values;
}

}  // namespace

// Loads the order and its bound parts into a calc table over the current period, then runs the
// calculator and writes the results back. It then stores the calc total as the order's price,
// re-locating the order before the edit.
void TOrdersTable::CurrentUpdateCalc(bool AKeepCurrentPrices) {
  const TNuvraTableUpdateGuard update(*this, true);
  const TID order = Cur();
  TOrderCalcTable calc;
  calc.SetPeriod(CurrentPeriod());
  calc.ShowValues(order, GetBindedOrdersForCurrent());
  TOrderCalculator(calc).ExecuteForCurrentOrder(AKeepCurrentPrices);
  calc.ApplyValues(order);
  const TNullableCurrency total = calc.CalcTotal();
  Locate(order);
  Edit();
  SetNullableCurrency(*Price(), total);
  Post();
}

void TOrdersTable::ProlongCurrent(int ADays) {
  // A day count of zero or less changes nothing.
  if (ADays <= 0) return;
  const TNuvraTableUpdateGuard update(*this, true);
  const TID order = Cur();
  const TDateTimePeriod oldPeriod = CurrentPeriod();
  const TDateTime newDateTo = FDateTo->Value() + ADays;
  const TIDs binded = GetBindedOrdersForCurrent();
  TNullableCurrency running;
  // The incremental path runs only when auto-prolong is active and on, with calc mode 0. It prices
  // only the added days onto the running price. Otherwise the departure date moves and the whole
  // order is recalculated.
  if (FAutoProlong->Active() && FAutoProlong->Value() && FProlongCalcMode->Value() == 0) {
    running = CurrentCurrency(*Price());
    const int timeMode = FTimeMode->Value();
    {
      TOrderLivingTable& living = Living();
      // The logging lock and the update guard on living end with this block, before the order
      // itself is edited.
      const TNuvraTableLoggingLock log(living);
      const TNuvraTableUpdateGuard updateLiving(living, false);
      // The added period runs from the old departure to ADays later. Each priced row either
      // extends a matching row or becomes a new row without discount.
      for (const TStayPriceRow& row : PriceCurrentStay(*this, {oldPeriod.Finish, oldPeriod.Finish + ADays})) {
        const std::optional<TNullableCurrency> delta = ProlongExistingRow(order, row, timeMode);
        running = SumCurrency(running, delta ? *delta : AppendLivingRows(order, {row}, timeMode, 0));
      }
      const TNullableCurrency prolongPrice = CurrentCurrency(*FProlongPrice);
      // A named row of ADays units at the prolong price is added when that price is set and
      // non-zero. Its end date must also be empty or not before the new departure. Without a date
      // object, the name carries date 0.
      if (prolongPrice && !prolongPrice->IsZero() &&
          (FProlongPriceToDate->IsNull() || FProlongPriceToDate->Value() >= newDateTo)) {
        const TDateTime today = DateTimeObject() != nullptr ? DateTimeObject()->LocalDate() : 0;
        living.Append();
        living.OrderID()->SetValue(order);
        living.CustomName()->SetValue("Увеличение стоимости от " + DateToStr(today));
        living.Count()->SetValue(1.0);
        living.Times()->SetValue(ADays);
        living.TimeMode()->SetValue(timeMode);
        living.Price()->SetValue(*prolongPrice);
        living.Post();
        running = SumCurrency(running, living.CurrentSumm());
      }
    }
    Locate(order);
    Edit();
    FDateTo->SetValue(newDateTo);
    SetNullableCurrency(*Price(), running);
    Post();
  } else {
    Edit();
    FDateTo->SetValue(newDateTo);
    Post();
    CurrentUpdateCalc(false);
    running = CurrentCurrency(*Price());
  }
  // Every bound part gets the order's new price, and parts that cannot be found are skipped. The
  // order is current again at the end.
  for (const TID& part : binded) {
    if (!Locate(part)) continue;
    Edit();
    SetNullableCurrency(*Price(), running);
    Post();
  }
  Locate(order);
}

TID TOrdersTable::SeparateCurrentOrder(TDateTime ADate, const TIDs& ANewLocations) {
  // Only the date part is used, and it must lie strictly between the arrival and departure dates,
  // or the error is raised before anything changes. For example, for an order from day 10 to day
  // 15, only days 11 to 14 are accepted.
  const TDateTime date = DateOf(ADate);
  if (!(FDateFrom->Value() < date && date < FDateTo->Value())) throw Exception(GetLocalizedText(cSeparateDateOutside));
  const TNuvraTableUpdateGuard update(*this, true);
  const TID order = Cur();
  const TNullableCurrency price = CurrentCurrency(*Price());
  const bool byList = FPriceNumber->Value() != cManualPriceNumber;
  const int timeMode = FTimeMode->Value();
  // These values are read before the order is shortened, so the new part receives the original
  // departure date, time and forward link.
  const auto copied = RememberValues({FDateTo,
                                      FTimeTo,
                                      State(),
                                      Key(),
                                      FClients,
                                      FClientToItemsAssocs,
                                      FPlaces,
                                      FPriceNumber,
                                      FTimeMode,
                                      PrePrice(),
                                      Price(),
                                      PriceReceived(),
                                      PromoEmployeeID(),
                                      PromoPartnerID(),
                                      PromoClientID(),
                                      PromoAdvertisingCampaignID(),
                                      PromoSalaryOnSale(),
                                      FBindToOrderID,
                                      CreateDateTime() != nullptr ? CreateDateTime()->Date() : nullptr,
                                      CreateDateTime() != nullptr ? CreateDateTime()->Time() : nullptr,
                                      OwnerEmployee() != nullptr ? OwnerEmployee()->ID() : nullptr,
                                      OwnerPartner() != nullptr ? OwnerPartner()->ID() : nullptr,
                                      FAutoProlong,
                                      FProlongCalcMode,
                                      FProlongPrice,
                                      FProlongPriceToDate,
                                      LoyaltyCard()->ID(),
                                      FNotes});
  // This is the part the order was bound to before the split, which the new part will now precede.
  const TID nextPart = FBindToOrderID->Value();
  Edit();
  FDateTo->SetValue(date);
  Post();

  TOrderLivingTable& living = Living();
  const TNuvraTableLoggingLock log(living);
  const TNuvraTableUpdateGuard updateLiving(living, false);
  int discount = 0;
  TNullableCurrency total = price;
  // With list pricing, the unnamed living rows are deleted and repriced up to noon of the split
  // date, reusing the first deleted discount. For example, price 10000, with 10000 deleted and
  // 4000 repriced, gives a total of 4000 so far.
  if (byList) {
    const TNullableCurrency deleted = DeleteListedLivingRows(order, discount);
    TDateTimePeriod shortened = CurrentPeriod();
    shortened.Finish = date + cNoon;  // the part now continues in the new one
    const TNullableCurrency priced = AppendLivingRows(order, PriceCurrentStay(*this, shortened), timeMode, discount);
    total = SumCurrency(SumCurrency(total, deleted ? TNullableCurrency(-*deleted) : std::nullopt), priced);
  }

  // The new part starts on the split date with ANewLocations and links back to the order. The
  // copied values, including the old forward link, are applied after, so the new part continues
  // the chain.
  Append();
  FDateFrom->SetValue(date);
  FLocations->SetValues(ANewLocations);
  FBindFromOrderID->SetValue(order);
  for (const auto& [field, value] : copied) field->SetAsVariant(value);
  Post();
  const TID newPart = Cur();
  if (byList)
    total = SumCurrency(total, AppendLivingRows(newPart, PriceCurrentStay(*this, CurrentPeriod()), timeMode, discount));

  // The former next part now links back to the new part instead of the order.
  if (!nextPart.empty() && Locate(nextPart)) {
    Edit();
    FBindFromOrderID->SetValue(newPart);
    Post();
  }
  Locate(order);
  Edit();
  // The shortened order loses its departure time and is bound forward to the new part.
  FTimeTo->Clear();
  FBindToOrderID->SetValue(newPart);
  if (byList) {
    SetNullableCurrency(*Price(), total);
  }
  Post();
  if (byList) {
    // The total is written to every part bound to the order, which now includes the new part.
    for (const TID& part : GetBindedOrdersForCurrent()) {
      if (!Locate(part)) continue;
      Edit();
      SetNullableCurrency(*Price(), total);
      Post();
    }
    Locate(order);
  }
  return newPart;
}

}  // namespace nuvra
