/*
 * Turns a booking cart into an order. CalcCartOrder holds references to the booking tables, checks
 * the period, takes the cart's earlier order only while it is still temporary, chooses free rooms
 * for each offer while checking the offer's limits and the total guests, and checks the promo
 * code. It then hands over to TCartOrderWriter, which writes the order, its living rows, its
 * service rows and its total price inside one transaction. A checking run deletes or restores what
 * it wrote and cancels the transaction, so only the prices in the result remain. IsForeignOrder,
 * OnlineAccountClient and ConfirmCartOrder read or edit orders that were already made.
 */
#include "unBookingCartOrder.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cuException.h"
#include "cuLocalization.h"
#include "cuLog.h"
#include "cuScopeGuard.h"
#include "unBookingAvailability.h"
#include "unBookingAvailabilityItems.h"
#include "unDomainTableVars.h"
#include "unGeneralValuesSource.h"
#include "unInternetItemsTable.h"
#include "unInternetServicesTable.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unOnlineAccountsTable.h"
#include "unOrderCalcTable.h"
#include "unOrderFields.h"
#include "unOrderLivingTable.h"
#include "unOrderLocate.h"
#include "unOrderServicesTable.h"
#include "unOrdersTable.h"
#include "unPersonTables.h"
#include "unPersonValues.h"
#include "unPricesTable.h"
#include "unPromoCodesTable.h"
#include "unRoomsTable.h"
#include "unServicesTable.h"
#include "unStayPricingRooms.h"
#include "unTableTriggers.h"
#include "unTableVarLookupField.h"
#include "unTriggerEvents.h"

namespace nuvra {

namespace {

// The order's price number: cInternetPriceNumber is also the one the stay pricing uses, while
// cNoPriceNumber goes to an order whose price is fixed by the cart's NeedPrice.
constexpr int cInternetPriceNumber = 10;
constexpr int cNoPriceNumber = -1;
constexpr const char* cItemNotFound = "Позиция не найдена в базе данных";
constexpr const char* cItemOccupied =
    "К сожалению, на выбранный период эта позиция занята. Попробуйте изменить период или выбрать другие позиции.";
constexpr const char* cNeedPriceRowName = "Услуга";

constexpr TLocalizedText cBelowMinDays = {"The offer \"%1\" can be booked for no less than %2 days (MinDays).",
                                          "Позицию \"%1\" можно забронировать не менее чем на %2 сут. (MinDays)."};
constexpr TLocalizedText cAboveMaxDays = {"The offer \"%1\" can be booked for no more than %2 days (MaxDays).",
                                          "Позицию \"%1\" можно забронировать не более чем на %2 сут. (MaxDays)."};
constexpr TLocalizedText cAboveMaxCount = {"No more than %2 of the offer \"%1\" can be booked at once (MaxCount).",
                                           "Позицию \"%1\" можно забронировать не более %2 шт. за раз (MaxCount)."};
constexpr TLocalizedText cAboveMaxPlaces = {"The chosen offers take no more than %1 guests (MaxPlaceCount).",
                                            "Выбранные позиции вмещают не более %1 гостей (MaxPlaceCount)."};
constexpr const char* cAccountNotFound = "Учетная запись не найдена в базе данных";
constexpr const char* cClientNotFound = "Клиент не найден в базе данных";

// Each accessor casts a global table pointer to its concrete type; a reference dynamic_cast throws
// std::bad_cast when the table is of another type.
TInternetItemsTable& Offers() { return dynamic_cast<TInternetItemsTable&>(*InternetItemsTable); }
TRoomsTable& Rooms() { return dynamic_cast<TRoomsTable&>(*RoomsTable); }
TOrderLivingTable& Living() { return dynamic_cast<TOrderLivingTable&>(*OrderLivingTable); }
TOrderServicesTable& OrderServices() { return dynamic_cast<TOrderServicesTable&>(*OrderServicesTable); }
TServicesTable& Services() { return dynamic_cast<TServicesTable&>(*ServicesTable); }
TClientsTable& Clients() { return dynamic_cast<TClientsTable&>(*ClientsTable); }

// A count missing because ACounts is shorter than the list reads as 0, so the callers skip that
// entry: with three items and counts {2}, items 1 and 2 are skipped.
int CountAt(const std::vector<std::int32_t>& ACounts, std::size_t AIndex) {
  return AIndex < ACounts.size() ? ACounts[AIndex] : 0;
}

// References to every table a run reads or writes, held while it lives, so that each is loaded.
class TCartOrderTables {
 public:
  // Throws at the first null table; the references already made are released as the member vector
  // is destroyed during unwinding.
  TCartOrderTables() {
    for (TNuvraTable* table : {InternetItemsTable, InternetServicesTable, RoomsTable, RoomTypesTable, OrdersTable,
                               OrderLivingTable, OrderServicesTable, ServicesTable, ClientsTable, PromoCodesTable}) {
      if (table == nullptr) throw Exception("The booking tables are missing");
      FReferences.push_back(std::make_unique<TNuvraTableReference>(*table));
    }
  }

 private:
  std::vector<std::unique_ptr<TNuvraTableReference>> FReferences;
};

// The cart's order when it is still temporary (state 6): the only order a cart may rewrite, and the only one
// whose rooms do not count as taken for it. Empty otherwise.
TID TemporaryOrderOf(const TID& AOrder) {
  // An empty, unknown or non-temporary order gives an empty ID, so the rooms of such an order
  // count as taken like any other's.
  if (AOrder.empty()) return {};
  TOrdersTable& orders = Orders();
  const TNuvraTableReadGuard read(orders);
  return orders.Locate(AOrder) && orders.State()->Value() == osTemporary ? AOrder : TID();
}

// The offer's limits on the stay's days and on the count booked at once; AOffers is on the offer.
void CheckOfferLimits(TInternetItemsTable& AOffers, int ADayCount, int ACount) {
  // Each limit applies only when its field is not null, and an equal value passes: MinDays 3 with
  // a 2-day stay raises cBelowMinDays with the offer's name and 3.
  const std::string name = AOffers.Name()->Value();
  if (!AOffers.MinDays()->IsNull() && AOffers.MinDays()->Value() > ADayCount)
    RaiseLocalizedText(cBelowMinDays, {name, std::to_string(AOffers.MinDays()->Value())});
  if (!AOffers.MaxDays()->IsNull() && AOffers.MaxDays()->Value() < ADayCount)
    RaiseLocalizedText(cAboveMaxDays, {name, std::to_string(AOffers.MaxDays()->Value())});
  if (!AOffers.MaxCount()->IsNull() && AOffers.MaxCount()->Value() < ACount)
    RaiseLocalizedText(cAboveMaxCount, {name, std::to_string(AOffers.MaxCount()->Value())});
}

// The rooms that may serve the current offer: its room, or its category's actual rooms; raises the
// not-found text when the offer has no target or the target does not exist on AFrom.
TIDs OfferRooms(TInternetItemsTable& AOffers, TDateTime AFrom, TDateTime ATo) {
  // A room target wins over the category. A category may give an empty room list without raising;
  // ChooseRooms then raises the occupied text.
  const TID room = AOffers.Item()->ID()->Value();
  const TID category = AOffers.ItemType()->ID()->Value();
  if (!room.empty()) {
    if (!RoomExists(room, {}, AFrom)) throw Exception(cItemNotFound);
    return {room};
  }
  if (category.empty() || !RoomTypeExists(category, AFrom)) throw Exception(cItemNotFound);
  TIDs rooms;
  Rooms().GetActualRoomsByRoomType(category, {}, AFrom, ATo, rooms);
  return rooms;
}

// The guests the chosen offers take: the sum of MaxPlaceCount x count, while every offer has one.
class TPlaceLimit {
 public:
  // A single offer with a null MaxPlaceCount lifts the limit for the whole cart; the 64-bit
  // product keeps a large count from overflowing. Offers of 2 places x 3 and 4 places x 1 give 10,
  // so 11 guests raise cAboveMaxPlaces.
  void Add(TInternetItemsTable& AOffers, int ACount) {
    if (AOffers.MaxPlaceCount()->IsNull())
      FUnlimited = true;
    else
      FPlaces += static_cast<std::int64_t>(AOffers.MaxPlaceCount()->Value()) * ACount;
  }
  void Check(int APlaces) const {
    if (!FUnlimited && APlaces > FPlaces) RaiseLocalizedText(cAboveMaxPlaces, {std::to_string(FPlaces)});
  }

 private:
  std::int64_t FPlaces = 0;
  bool FUnlimited = false;
};

// The rooms the cart's offers take, the first free ones of each offer, never one room twice; raises the
// not-found, occupied and limit texts. AExceptOrder's rooms count as free.
TIDs ChooseRooms(const TCart& ACart, const TID& AExceptOrder, TDateTime AToday) {
  TInternetItemsTable& offers = Offers();
  // Rooms are looked up on the dates of the start and the finish, while dayCount from
  // BookingDayCount drives the MinDays and MaxDays checks.
  const TDateTime from = DateOf(ACart.Period.Start);
  const TDateTime to = DateOf(ACart.Period.Finish);
  const int dayCount = BookingDayCount(ACart.Period);
  const TBookingDateLimits dateLimits = BookingDateLimitsOfSettings();
  TPlaceLimit places;
  TIDs chosen;
  for (std::size_t item = 0; item < ACart.Items.size(); ++item) {
    const int count = CountAt(ACart.ItemCounts, item);
    // A nonpositive count skips the offer before it is located, so an unknown offer with count 0
    // raises nothing.
    if (count <= 0) continue;
    const TNuvraTableReadGuard read(offers);
    if (!offers.Locate(ACart.Items[item])) throw Exception(cItemNotFound);
    // OfferRooms runs before the limit checks, so a missing target is reported ahead of any limit
    // text.
    TIDs candidates = OfferRooms(offers, from, to);
    CheckOfferLimits(offers, dayCount, count);
    places.Add(offers, count);
    // Rooms an earlier offer of this cart already took are removed first, so two offers of one
    // category never get the same room.
    std::erase_if(candidates, [&chosen](const TID& ARoom) { return std::ranges::find(chosen, ARoom) != chosen.end(); });
    // Rooms occupied by other bookings over the period are removed next; the rooms of AExceptOrder
    // stay free.
    DeleteBookingOccupiedLocations(candidates, ACart.Period, AExceptOrder, dateLimits, AToday);
    if (candidates.size() < static_cast<std::size_t>(count)) throw Exception(cItemOccupied);
    // The first count rooms left are taken. With candidates {A, B, C}, A taken earlier and B
    // occupied, only C is left, so a count of 2 raises cItemOccupied.
    chosen.insert(chosen.end(), candidates.begin(), candidates.begin() + count);
  }
  // A cart with no items, or with every count 0, raises the not-found text.
  if (chosen.empty()) throw Exception(cItemNotFound);
  // The guest limit is checked once, after every offer has added its places.
  places.Check(ACart.Places);
  return chosen;
}

void CheckCartPromoCode(const std::string& ACode) {
  // An empty code passes without a lookup; any other code goes to the promo codes table's
  // CheckPromoCode.
  if (ACode.empty()) return;
  dynamic_cast<TPromoCodesTable&>(*PromoCodesTable).CheckPromoCode(ACode);
}

// The values of the current record's data fields, to be written back.
std::vector<std::pair<TNuvraField*, TVariant>> DataFieldValues(TNuvraTable& ATable) {
  // Pairs each data field with its value as a variant; CancelOrder writes these back onto a
  // rewritten order in a checking run.
  std::vector<std::pair<TNuvraField*, TVariant>> values;
  for (int field = 0; field < ATable.DataFieldCount(); ++field)
    values.emplace_back(ATable.DataFields(field), ATable.DataFields(field)->GetAsVariant());
  return values;
}

// Writes one cart's order between the begin and the end of its transaction (the steps after the rooms are
// chosen). Ownership: uses the cart and the tables, which outlive it.
class TCartOrderWriter {
 public:
  TCartOrderWriter(const TCart& ACart, bool ACreate, TIDs ARooms, TID ATemporaryOrder, TDateTime AToday)
      : FCart(ACart),
        FCreate(ACreate),
        FRooms(std::move(ARooms)),
        FTemporaryOrder(std::move(ATemporaryOrder)),
        FToday(AToday),
        FOrders(Orders()) {
    // Whole days between the date parts of start and finish, at least 1: from the 10th at 14:00 to
    // the 12th at 12:00 gives 2, and a same-day stay gives 1. It scales the service counts.
    const auto days = std::lround(DateOf(ACart.Period.Finish) - DateOf(ACart.Period.Start));
    FDays = static_cast<int>(std::max<long>(1, days));
    WriteLog("Days " + std::to_string(FDays));
  }

  TCartOrderResult Write() {
    // The scope exit is declared before the update guard, so the guard is released first and the
    // transaction ends after it.
    NuvraDataBase()->BeginTransaction(TNuvraTransactionPriority::ntpNormal);
    // The count of exceptions in flight is taken here so that the scope exit can tell whether it
    // runs while unwinding from Write.
    const int uncaught = std::uncaught_exceptions();
    const TScopeExit endTransaction([this, uncaught] {
      WriteLog("EndTransaction");
      EndTransaction(FCreate, std::uncaught_exceptions() != uncaught);
    });
    const TNuvraTableUpdateGuard update(FOrders, false);
    // A key is generated on every run; OpenOrder replaces it with the stored key when a temporary
    // order is rewritten by a creating run, and CancelOrder clears it in a checking run.
    FResult.OrderKey = FOrders.GenerateNextOrderKey();
    // OrderClients locates records in the orders table, so it must run before OpenOrder leaves
    // that table in Edit or Append.
    const TIDs clients = OrderClients();
    OpenOrder();
    WriteOrder(clients);
    WriteLivingRows();
    WriteServiceRows();
    WriteOrderPrice();
    // A checking run undoes the order only after every row is posted, so the prices in FResult
    // come from rows that were really written.
    if (!FCreate) CancelOrder();
    return FResult;
  }

 private:
  // A checking run that succeeded gave back every record it touched, so the tables still match the files and
  // a standing worker goes on serving; after a failure they may not (a failed save marks them itself).
  static void EndTransaction(bool ACreate, bool AFailed) {
    TNuvraDataBase& dataBase = *NuvraDataBase();
    // Only a creating run that succeeded commits; a checking run cancels even on success, and any
    // failure also marks the tables.
    if (ACreate && !AFailed) return dataBase.EndTransaction();
    dataBase.CancelTransaction_ReadMe();
    if (AFailed) dataBase.MarkTablesDiffer();
  }

  // The clients of the order: those of the temporary order being rewritten, or, when it has none and the
  // cart names a guest, a new client (only when creating).
  TIDs OrderClients() {
    TIDs clients;
    // The clients of the temporary order are kept whenever it has any.
    if (!FTemporaryOrder.empty() && FOrders.Locate(FTemporaryOrder)) clients = FOrders.Clients()->Values();
    // A new client is made only by a creating run and only when the cart names a guest; a checking
    // run never appends one.
    if (clients.empty() && FCreate && !FCart.ClientName.empty()) clients.push_back(AddCartClient());
    return clients;
  }

  TID AddCartClient() const {
    WriteLog("AddPerson");
    TPersonValues values;
    values.SetValues = {TPersonValuesFlag::pvName, TPersonValuesFlag::pvPhone, TPersonValuesFlag::pvEmail,
                        TPersonValuesFlag::pvPersonalDataAgreement};
    values.Name = FCart.ClientName;
    values.Phone = FCart.ClientPhone;
    values.Email = FCart.ClientEmail;
    values.PersonalDataAgreement = true;
    // The values are checked before the clients table is touched.
    values.Check();
    TClientsTable& clients = Clients();
    TID client;
    {
      const TNuvraTableUpdateGuard update(clients, false);
      clients.Append();
      // The scope failure cancels the append if ApplyForCurrent or Post throws.
      const TScopeFailure cancel([&clients] { clients.Cancel(); });
      values.ApplyForCurrent(clients);
      clients.Post();
      client = clients.Cur();
    }
    // The creation event is raised only after the clients update guard is released.
    clients.CallTriggerFor(client, cClientCreatedEvent, tepkAutomatic);
    return client;
  }

  // Step 6: the temporary order in editing (its old rows deleted when creating), or a new order appended.
  void OpenOrder() {
    if (!FTemporaryOrder.empty() && FOrders.Locate(FTemporaryOrder)) {
      if (FCreate) {
        // Only a creating run deletes the old rows. A checking run keeps them and remembers the
        // order's fields instead, so that CancelOrder can restore them.
        Living().DeleteOrderRows(FTemporaryOrder);
        OrderServices().DeleteOrderRows(FTemporaryOrder);
        // The order is located again after the row deletions, before its key is read and it is
        // edited.
        FOrders.Locate(FTemporaryOrder);
        FResult.OrderKey = FOrders.Key()->Value();
      } else {
        FRemembered = DataFieldValues(FOrders);
      }
      WriteLog("Orders.Edit");
      FOrders.Edit();
      return;
    }
    WriteLog("Orders.Append");
    FOrders.Append();
    FAppended = true;
    FOrders.Key()->SetValue(FResult.OrderKey);
  }

  // Step 8: the stay, the state, the price list and the agent; the order posted.
  void WriteOrder(const TIDs& AClients) {
    // On failure the edit or append of the order is cancelled rather than left open.
    const TScopeFailure cancel([this] { FOrders.Cancel(); });
    FOrders.Places()->SetValue(FCart.Places);
    FOrders.Clients()->SetValues(AClients);
    FOrders.Locations()->SetValues(FRooms);
    FOrders.DateFrom()->SetValue(DateOf(FCart.Period.Start));
    FOrders.DateTo()->SetValue(DateOf(FCart.Period.Finish));
    FOrders.State()->SetValue(osTemporary);
    FOrders.Notes()->SetValue(FCart.Notes);
    FOrders.PriceNumber()->SetValue(FCart.NeedPrice ? cNoPriceNumber : cInternetPriceNumber);
    WriteAgent();
    // The ID is taken from the record before it is posted; every later step locates the order by
    // it.
    FResult.OrderID = FOrders.Cur();
    FOrders.Post();
    WriteLog("Orders.Post");
  }

  void WriteAgent() {
    // Only the first non-empty agent of employee, partner and client is set; with none of them,
    // the partner comes from GeneralValue("29").
    if (!FCart.PromoEmployee.empty())
      FOrders.PromoEmployeeID()->SetValue(FCart.PromoEmployee);
    else if (!FCart.PromoPartner.empty())
      FOrders.PromoPartnerID()->SetValue(FCart.PromoPartner);
    else if (!FCart.PromoClient.empty())
      FOrders.PromoClientID()->SetValue(FCart.PromoClient);
    else
      FOrders.PromoPartnerID()->SetValue(GeneralValue("29"));
  }

  // Step 9: the living rows, priced by the internet price list or at the cart's fixed price.
  void WriteLivingRows() {
    TOrderLivingTable& living = Living();
    {
      const TNuvraTableUpdateGuard update(living, false);
      TIDs made;
      // A fixed price gives a single row; otherwise there is one row for each stay price row.
      if (FCart.NeedPrice)
        made.push_back(AppendNeedPriceRow(living));
      else
        for (const TStayPriceRow& row : StayPriceRows()) made.push_back(AppendLivingRow(living, row));
      // A checking run deletes the rows it appended while the guard is still held; their sums are
      // already in LivingPrice.
      if (!FCreate) living.DeleteRecords(made);
    }
    WriteLog("OrderLiving.EndUpdate");
    // The total starts from the living sum; each service row adds to it.
    FResult.TotalPrice = FResult.LivingPrice;
  }

  std::vector<TStayPriceRow> StayPriceRows() {
    // The pricing reads the order's clients and client-to-room links as they were posted, so the
    // order is located first.
    FOrders.Locate(FResult.OrderID);
    TStayPricingRequest request;
    request.Locations = FRooms;
    request.Clients = FOrders.Clients()->Values();
    request.ClientToItemsAssocs = FOrders.ClientToItemsAssocs()->Values();
    request.Period = FCart.Period;
    request.Places = FCart.Places;
    request.TimeMode = TStayTimeMode::stmDays;
    request.PriceNumber = cInternetPriceNumber;
    request.UnionPrices = true;
    return CalcPricingOfDataBase(request);
  }

  TID AppendLivingRow(TOrderLivingTable& ALiving, const TStayPriceRow& ARow) {
    ALiving.Append();
    const TScopeFailure cancel([&ALiving] { ALiving.Cancel(); });
    ALiving.OrderID()->SetValue(FResult.OrderID);
    ALiving.LocationID()->SetValue(ARow.Location);
    SetNullableCurrency(*ALiving.Price(), ARow.Price);
    ALiving.FromDate()->SetValue(ARow.FromDate);
    ALiving.Count()->SetValue(ARow.Count);
    ALiving.Times()->SetValue(ARow.Times);
    return PostLivingRow(ALiving);
  }

  TID AppendNeedPriceRow(TOrderLivingTable& ALiving) {
    FOrders.Locate(FResult.OrderID);
    // The fixed-price row takes the posted order's PartDays as its times, with a count of 1.
    const int partDays = FOrders.PartDays()->Value();
    ALiving.Append();
    const TScopeFailure cancel([&ALiving] { ALiving.Cancel(); });
    ALiving.OrderID()->SetValue(FResult.OrderID);
    ALiving.CustomName()->SetValue(cNeedPriceRowName);
    SetNullableCurrency(*ALiving.Price(), FCart.NeedPrice);
    ALiving.Count()->SetValue(1.0);
    ALiving.Times()->SetValue(double(partDays));
    return PostLivingRow(ALiving);
  }

  TID PostLivingRow(TOrderLivingTable& ALiving) {
    ALiving.Post();
    // The posted row's CurrentSumm is added to the running living sum.
    FResult.LivingPrice = SumCurrency(FResult.LivingPrice, ALiving.CurrentSumm());
    return ALiving.Cur();
  }

  // Step 10: a service row for every chosen service whose booking record and service are found.
  void WriteServiceRows() {
    TOrderServicesTable& rows = OrderServices();
    {
      auto& offered = dynamic_cast<TInternetServicesTable&>(*InternetServicesTable);
      TServicesTable& services = Services();
      const TNuvraTableReadGuard readOffered(offered);
      const TNuvraTableReadGuard readServices(services);
      const TNuvraTableUpdateGuard update(rows, false);
      TIDs made;
      for (std::size_t index = 0; index < FCart.Services.size(); ++index) {
        const int count = CountAt(FCart.ServiceCounts, index);
        // Services with a nonpositive count or an unknown booking record are skipped silently,
        // whereas offers raise.
        if (count <= 0 || !offered.Locate(FCart.Services[index])) continue;
        const TID service = offered.Service()->ID()->Value();
        // A booking record without a service, or one whose service is not found, is skipped as
        // well.
        if (service.empty() || !services.Locate(service)) continue;
        made.push_back(AppendServiceRow(rows, services, count));
      }
      if (!FCreate) rows.DeleteRecords(made);
    }
    WriteLog("OrderServices.EndUpdate");
  }

  TID AppendServiceRow(TOrderServicesTable& ARows, TServicesTable& AServices, int ACount) {
    ARows.Append();
    const TScopeFailure cancel([&ARows] { ARows.Cancel(); });
    ARows.Order()->ID()->SetValue(FResult.OrderID);
    ARows.Service()->ID()->SetValue(AServices.Cur());
    // A price is written only for fixed-price services, as the service's price on today's date;
    // other services leave Price unset.
    if (AServices.PriceMode()->Value() == static_cast<int>(TServicePriceMode::spmFixed))
      SetNullableCurrency(*ARows.Price(), ValueOnDate(*AServices.Price(), AServices.Cur(), FToday));
    // The cart's count times ServiceBindingDays, which takes the service's bind mode and the
    // stay's FDays.
    ARows.Count()->SetValue(double(ACount) * ServiceBindingDays(AServices.BindMode()->Value(), FDays));
    ARows.Times()->SetValue(1.0);
    ARows.Post();
    FResult.TotalPrice = SumCurrency(FResult.TotalPrice, ARows.CurrentSumm());
    return ARows.Cur();
  }

  // Step 11.
  void WriteOrderPrice() {
    // The order is reopened to store the sum of its living and service rows.
    FOrders.Locate(FResult.OrderID);
    FOrders.Edit();
    const TScopeFailure cancel([this] { FOrders.Cancel(); });
    SetNullableCurrency(*FOrders.Price(), FResult.TotalPrice);
    FOrders.Post();
  }

  // Step 12 of a checking run: the appended order deleted (without its delete event), a rewritten one given
  // back its values.
  void CancelOrder() {
    WriteLog("CancelOrder");
    FOrders.Locate(FResult.OrderID);
    if (FAppended) {
      // Delete processing is switched off for this delete only; the scope exit switches it back on
      // even if Delete throws.
      FOrders.SetSkipDeleteProcessing(true);
      const TScopeExit restore([this] { FOrders.SetSkipDeleteProcessing(false); });
      FOrders.Delete();
    } else {
      FOrders.Edit();
      const TScopeFailure cancel([this] { FOrders.Cancel(); });
      // Each remembered field gets back the value it had before the run.
      for (const auto& [field, value] : FRemembered) field->SetAsVariant(value);
      FOrders.Post();
    }
    // The result keeps the prices but no key or ID, since the order no longer exists as written.
    FResult.OrderID.clear();
    FResult.OrderKey.clear();
  }

  const TCart& FCart;
  const bool FCreate;
  const TIDs FRooms;
  const TID FTemporaryOrder;
  const TDateTime FToday;
  TOrdersTable& FOrders;
  int FDays = 1;
  bool FAppended = false;
  std::vector<std::pair<TNuvraField*, TVariant>> FRemembered;  // the rewritten order's values (checking)
  TCartOrderResult FResult;
};

}  // namespace

TCartOrderResult CalcCartOrder(const TCart& ACart, bool ACreate) {
  // The table references are taken before anything else, so that every table stays loaded for the
  // whole run.
  const TCartOrderTables tables;
  if (NuvraDataBase() == nullptr) throw Exception("No database is open");
  const TDateTime today = LocalToday();
  // The period is checked before any room lookup.
  CheckBookingPeriod(ACart.Period, today);
  // Only a still-temporary CreatedOrder is rewritten and has its rooms left free; otherwise a new
  // order is appended.
  const TID temporaryOrder = TemporaryOrderOf(ACart.CreatedOrder);
  TIDs rooms = ChooseRooms(ACart, temporaryOrder, today);
  CheckCartPromoCode(ACart.PromoCode);
  TCartOrderWriter writer(ACart, ACreate, std::move(rooms), temporaryOrder, today);
  return writer.Write();
}

bool IsForeignOrder(const TID& AOrder, std::string_view AKey) {
  // An empty or unknown order is never foreign; only one found under a different key is.
  if (AOrder.empty()) return false;
  TOrdersTable& orders = Orders();
  const TNuvraTableReference reference(orders);
  const TNuvraTableReadGuard read(orders);
  return orders.Locate(AOrder) && orders.Key()->Value() != AKey;
}

TID OnlineAccountClient(const TID& AAccount) {
  auto& accounts = dynamic_cast<TOnlineAccountsTable&>(*OnlineClientsTable);
  const TNuvraTableReference reference(accounts);
  const TNuvraTableReadGuard read(accounts);
  if (AAccount.empty() || !accounts.Locate(AAccount)) throw Exception(cAccountNotFound);
  const TID client = accounts.ClientID()->Value();
  const TNuvraTableReference clientsReference(Clients());
  const TNuvraTableReadGuard readClients(Clients());
  if (client.empty() || !Clients().Locate(client)) throw Exception(cClientNotFound);
  return client;
}

void ConfirmCartOrder(const TID& AOnlineClient, const TID& AOrder) {
  // AuthMode falls back to 0 when the setting is absent.
  const int authMode = static_cast<int>(BookingSetting("AuthMode").value_or(TVariant(0)).AsInteger());
  // The account is looked up when AOnlineClient is given or AuthMode is 0; otherwise no client is
  // added to the order.
  const TID client = !AOnlineClient.empty() || authMode == 0 ? OnlineAccountClient(AOnlineClient) : TID();
  EditOrder(AOrder, [&](TOrdersTable& AOrders) {
    TIDs clients = AOrders.Clients()->Values();
    // The client is appended only when it is not already among the order's clients.
    if (!client.empty() && std::ranges::find(clients, client) == clients.end()) {
      clients.push_back(client);
      AOrders.Clients()->SetValues(clients);
    }
    // Only a temporary order changes state; orders in any other state keep theirs.
    if (AOrders.State()->Value() == osTemporary) AOrders.State()->SetValue(osUnprocessed);
  });
}

}  // namespace nuvra
