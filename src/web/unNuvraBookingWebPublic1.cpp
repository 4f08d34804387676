/*
 * Runs the first-generation booking widget's commands against a cart that arrives with every query
 * in the "cart" parameter. ExecuteCommand reads and logs that cart, drops an order it names with a
 * foreign key, then finds the command in WidgetCommands and calls the row's member function; names
 * the table lacks go to TCustomWebPublicQuery. The setter commands change FCart, reprice it
 * through UpdateCartCalcs and write it back with SaveCart. The order commands create, confirm or
 * pay for the cart's created order. The reading commands write settings texts, services, free
 * offers and receipts into the answer knot, reading tables only inside a TNuvraTableReadGuard.
 */
#include "unNuvraBookingWebPublic1.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>

#include "cuException.h"
#include "cuKnot.h"
#include "cuLocalization.h"
#include "cuLog.h"
#include "cuNumberText.h"
#include "cuText.h"
#include "unBookingAvailabilityItems.h"
#include "unBookingCartOrder.h"
#include "unBookingCartParams.h"
#include "unBookingPayment.h"
#include "unCustomPersonsTable.h"
#include "unDateTime.h"
#include "unDomainTableVars.h"
#include "unGeneralValuesSource.h"
#include "unInternetItemsTable.h"
#include "unInternetServicesTable.h"
#include "unLookupFields.h"
#include "unNuvraTableGuards.h"
#include "unOrderLocate.h"
#include "unOrdersTable.h"
#include "unPricesTable.h"
#include "unPromoCodesTable.h"
#include "unServicesTable.h"
#include "unTableVarLookupField.h"
#include "unTableVars.h"
#include "unWebBookingTable.h"
#include "unWebParams.h"

namespace nuvra {

namespace {

// The message SetItems throws when neither the "Item_" parameters nor "selected" choose any offer.
constexpr std::string_view cNothingChosen = "Ничего не выбрано. Пожалуйста, выберите позиции.";
// The places a guest may enter when the cart's offers do not limit them.
constexpr int cDefaultMaxPlaces = 20;
// Marks the rows of commands that may change the account; a row without it keeps the default
// ceReads.
constexpr TCommandEffect cWrites = TCommandEffect::ceWrites;

// A missing setting becomes an empty text, so the key AName is always written.
void WriteBookingText(TKnot& AKnot, std::string_view AName) {
  AKnot.WriteStr(AName, BookingSetting(AName).value_or(TVariant(std::string())).AsString());
}

// "MaxPlaces" of the cart's offers: the sum of each found offer's MaxPlaceCount times its count; the default
// when no offer is found or a found one has no MaxPlaceCount.
int MaxPlacesOf(const TCart& ACart) {
  // The static_cast takes InternetItemsTable to be that type. Without the table the answer is the
  // default. Example: two found offers with MaxPlaceCount 2 and 4 and counts 1 and 3 give 2*1 +
  // 4*3 = 14.
  auto* offers = static_cast<TInternetItemsTable*>(InternetItemsTable);
  if (offers == nullptr) return cDefaultMaxPlaces;
  const TNuvraTableReadGuard read(*offers);
  std::int64_t places = 0;
  bool found = false;
  for (std::size_t i = 0; i < ACart.Items.size(); ++i) {
    if (!offers->Locate(ACart.Items[i])) continue;
    // One found offer without a limit makes the whole cart unlimited, even when earlier offers
    // were already summed.
    if (offers->MaxPlaceCount()->IsNull()) return cDefaultMaxPlaces;
    found = true;
    // The sum is 64-bit so that large products do not overflow int. ItemCounts runs parallel to
    // Items, and at() throws when it is shorter.
    places += static_cast<std::int64_t>(offers->MaxPlaceCount()->Value()) * ACart.ItemCounts.at(i);
  }
  if (!found) return cDefaultMaxPlaces;
  // Clamps into the int range, so a negative sum gives 0 and an oversized one gives INT_MAX.
  return static_cast<int>(std::clamp<std::int64_t>(places, 0, std::numeric_limits<int>::max()));
}

// "AuthMode" of the booking settings: 0 when registration is required.
int AuthMode() { return static_cast<int>(BookingSetting("AuthMode").value_or(TVariant(0)).AsInteger()); }

// The e-mail of client AClient.
std::string ClientEmail(const TID& AClient) {
  // A dynamic_cast on a reference throws std::bad_cast when ClientsTable is of another type. A
  // client that is not found gives an empty text.
  auto& clients = dynamic_cast<TCustomPersonsTable&>(*ClientsTable);
  const TNuvraTableReference reference(clients);
  const TNuvraTableReadGuard read(clients);
  return clients.Locate(AClient) ? clients.Email()->Value() : std::string();
}

// How the cart's order is confirmed: without online payments by confirmation (2); with them the settings'
// mode, but payment (0) when "NeedPayDays" is set and the stay starts in fewer days (ADaysAhead).
int CartConfirmMode(TWebConfirmationFields& AConfirmation, double ADaysAhead) {
  // Example: with payments on, mode 2 and NeedPayDays 3, a stay starting 1 day ahead gives 1 < 3
  // and so payment (0), while 5 days ahead keeps 2. A Null NeedPayDays always keeps the mode.
  if (!AConfirmation.PaymentsEnabled()) return wcmConfirm;
  const int mode = AConfirmation.ConfirmMode()->Value();
  TNuvraIntegerField& needPayDays = *AConfirmation.NeedPayDays();
  if (!needPayDays.IsNull() && mode != wcmPay && ADaysAhead < needPayDays.Value()) return wcmPay;
  return mode;
}

// The count the cart holds for AService, if it holds it.
std::optional<std::int32_t> CartCountOf(const TCart& ACart, const TID& AService) {
  // Services and ServiceCounts are parallel lists. For a duplicated service the first entry's
  // count is taken.
  const auto found = std::ranges::find(ACart.Services, AService);
  if (found == ACart.Services.end()) return std::nullopt;
  return ACart.ServiceCounts.at(static_cast<std::size_t>(found - ACart.Services.begin()));
}

// "Days" and, for a fixed price, "Price" on AToday of the current record of AServices.
void WriteServicePrice(TServicesTable& AServices, TKnot& AKnot, int ADays, TDateTime AToday) {
  // "Days" is written for every service. "Price" is written only in fixed-price mode and only when
  // ValueOnDate finds a price on AToday.
  AKnot.WriteInt("Days", ServiceBindingDays(AServices.BindMode()->Value(), ADays));
  if (AServices.PriceMode()->Value() != static_cast<int>(TServicePriceMode::spmFixed)) return;
  const TNullableCurrency price = ValueOnDate(*AServices.Price(), AServices.Cur(), AToday);
  if (price) AKnot.WriteFloat("Price", price->ToDouble());
}

}  // namespace

// The table is built once, on first use, as a function-local static.
const std::vector<TNuvraBookingWebPublic1::TWidgetCommand>& TNuvraBookingWebPublic1::WidgetCommands() {
  using Q = TNuvraBookingWebPublic1;
  static const std::vector<TWidgetCommand> commands = {
      {"SetPeriod", &Q::SetPeriod, "date_from,date_to", "Sets the cart's stay and clears the rest of the choice."},
      {"SetItems", &Q::SetItems, "Item_<offer>,selected", "Replaces the offers chosen in the cart."},
      {"SetCartValues", &Q::SetCartValues,
       "places,client_name,client_phone,client_email,promocode,notes,promoemployee,promopartner,promoclient,"
       "Service_<service>",
       "Sets the cart's places, contacts, promo code, agent, notes and services."},
      {"CreateTemporaryOrder", &Q::CreateTemporaryOrder, "", "Creates or updates the temporary order of the cart.",
       cWrites},
      {"ConfirmOrder", &Q::ConfirmOrder, "online_client", "Confirms the cart's temporary order.", cWrites},
      {"ConfirmOrderPayment", &Q::ConfirmOrderPayment, "money", "Adds a payment to the cart's order.", cWrites},
      {"GetOrderFinal", &Q::GetOrderFinal, "online_client", "The texts of the booking's final page."},
      {"GetAccessibleItems", &Q::GetAccessibleItems, "building,item,itemtypes", "The offers free for the cart's stay."},
      {"GetCartFields", &Q::GetCartFields, "", "What the contact form needs."},
      {"GetCartFinal", &Q::GetCartFinal, "", "The cart's payment and confirmation data."},
      {"GetCartInfo", &Q::GetCartInfo, "", "The cart with its details and view texts."},
  };
  return commands;
}

bool TNuvraBookingWebPublic1::CommandWrites(const std::string& ACommand) const {
  const TWidgetCommand* command = FindCommandRow(WidgetCommands(), ACommand);
  // The table's own rows answer from their Effect; any other name is asked of the base class.
  return command != nullptr ? CommandRowWrites(*command) : TCustomWebPublicQuery::CommandWrites(ACommand);
}

void TNuvraBookingWebPublic1::ExecuteCommand(const std::string& ACommand, TKnot& AKnot,
                                             std::vector<std::string>& AResult) {
  // Every command reads the cart first, including the ones the base class runs.
  const std::string cartText = ParamByName("cart");
  WriteLog("cart: " + cartText);
  FCart = ReadCart(cartText);
  LogCart(FCart);
  // Runs before dispatch, so no command sees an order the cart names with the wrong key.
  ForgetForeignOrder();
  const TWidgetCommand* command = FindCommandRow(WidgetCommands(), ACommand);
  // Returns the base call's void result, so the widget's lookup below is skipped.
  if (command == nullptr) return TCustomWebPublicQuery::ExecuteCommand(ACommand, AKnot, AResult);
  // A row without an operation raises cCommandNotAvailable with its name instead of calling
  // through a null pointer.
  if (command->Run == nullptr) RaiseLocalizedText(cCommandNotAvailable, {std::string(command->Name)});
  (this->*command->Run)(AKnot);
}

void TNuvraBookingWebPublic1::ForgetForeignOrder() {
  // Only the order and its key are cleared; the rest of the cart is kept and logged as a warning.
  if (!IsForeignOrder(FCart.CreatedOrder, FCart.CreatedOrderKey)) return;
  WriteWarning("Cart.CreatedOrder.Foreign " + FCart.CreatedOrder);
  FCart.CreatedOrder.clear();
  FCart.CreatedOrderKey.clear();
}

void TNuvraBookingWebPublic1::SetPeriod(TKnot& AKnot) {
  const std::string dateFrom = ParamByName("date_from");
  const std::string dateTo = ParamByName("date_to");
  WriteLog("date_from: " + dateFrom);
  WriteLog("date_to: " + dateTo);
  // A fresh cart keeps only ExistingOrder and the new period. Items, services, contacts and the
  // created order are dropped, so UpdateCartCalcs, finding no items, leaves both prices Null.
  TCart cart;
  cart.ExistingOrder = FCart.ExistingOrder;
  cart.Period = {StayDate(dateFrom), StayDate(dateTo)};
  WriteLog("Cart.Period.Start " + DateTimeToStr(cart.Period.Start));
  WriteLog("Cart.Period.Finish " + DateTimeToStr(cart.Period.Finish));
  FCart = std::move(cart);
  UpdateCartCalcs(FCart);
  SaveCart(FCart, AKnot);
}

void TNuvraBookingWebPublic1::SetItems(TKnot& AKnot) {
  // Clearing first makes the command replace the choice rather than add to it.
  FCart.Items.clear();
  FCart.ItemCounts.clear();
  // Table-chosen offers come first in table order, then each "selected" entry with count 1. An
  // offer chosen both ways appears twice.
  if (InternetItemsTable != nullptr) ReadChosenRecords(*InternetItemsTable, "Item_", FCart.Items, FCart.ItemCounts);
  for (std::string& entry : SelectionEntries(ParamByName("selected"))) {
    FCart.Items.push_back(std::move(entry));
    FCart.ItemCounts.push_back(1);
  }
  // The throw comes before SaveCart, so no cart is written for an empty choice.
  if (FCart.Items.empty()) throw Exception(std::string(cNothingChosen));
  UpdateCartCalcs(FCart);
  SaveCart(FCart, AKnot);
}

void TNuvraBookingWebPublic1::ReadCartContacts(TCart& ACart) const {
  ACart.ClientName = ParamByName("client_name");
  ACart.ClientPhone = ParamByName("client_phone");
  ACart.ClientEmail = ParamByName("client_email");
  ACart.PromoCode = ParamByName("promocode");
  ACart.PromoEmployee = ParamByName("promoemployee");
  ACart.PromoPartner = ParamByName("promopartner");
  ACart.PromoClient = ParamByName("promoclient");
  ACart.Notes = ParamByName("notes");
}

void TNuvraBookingWebPublic1::SetCartValues(TKnot& AKnot) {
  for (const std::string_view name : {"places", "client_name", "client_phone", "client_email", "promocode", "notes"})
    WriteLog(std::string(name) + ": " + ParamByName(name));
  FCart.Services.clear();
  FCart.ServiceCounts.clear();
  // While the services table is absent or inactive, the cart keeps no services.
  if (InternetServicesTable != nullptr && InternetServicesTable->Active())
    ReadChosenRecords(*InternetServicesTable, "Service_", FCart.Services, FCart.ServiceCounts);
  int places = 0;
  // Examples: "4" gives 4, while "0", "-3" and "abc" all give 1.
  FCart.Places = TryStrToInt(ParamByName("places"), places) ? std::max(places, 1) : 1;
  ReadCartContacts(FCart);
  // Runs after ReadCartContacts, so it checks the code just read. It is skipped when
  // PromoCodesTable is not a TPromoCodesTable.
  if (auto* promoCodes = dynamic_cast<TPromoCodesTable*>(PromoCodesTable)) promoCodes->CheckPromoCode(FCart.PromoCode);
  UpdateCartCalcs(FCart);
  SaveCart(FCart, AKnot);
}

void TNuvraBookingWebPublic1::CreateTemporaryOrder(TKnot& AKnot) {
  // true asks for a real order, unlike the checking run in UpdateCartCalcs. The cart takes the
  // order's identifier, key and prices.
  const TCartOrderResult order = CalcCartOrder(FCart, true);
  FCart.CreatedOrder = order.OrderID;
  FCart.CreatedOrderKey = order.OrderKey;
  FCart.LivingPrice = order.LivingPrice;
  FCart.TotalPrice = order.TotalPrice;
  SaveCart(FCart, AKnot);
}

void TNuvraBookingWebPublic1::ConfirmOrder(TKnot& AKnot) {
  const std::string onlineClient = ParamByName("online_client");
  WriteLog("online_client: " + onlineClient);
  ConfirmCartOrder(onlineClient, FCart.CreatedOrder);
  // The cart is saved after confirmation, so the answer carries it as it stands then.
  SaveCart(FCart, AKnot);
  WriteBookingText(AKnot, "ReadyText");
}

void TNuvraBookingWebPublic1::GetOrderFinal(TKnot& AKnot) {
  const std::string onlineClient = ParamByName("online_client");
  WriteLog("online_client: " + onlineClient);
  // A guest without an online account, when registration is not required (AuthMode nonzero), gets
  // the cart's e-mail. Otherwise the e-mail of the account's client is used.
  AKnot.WriteStr("Email", onlineClient.empty() && AuthMode() != 0 ? FCart.ClientEmail
                                                                  : ClientEmail(OnlineAccountClient(onlineClient)));
  AKnot.WriteStr("OwnName", GeneralValue("1"));
  AKnot.WriteStr("OwnEmail", GeneralValue("28"));
  WriteBookingText(AKnot, "ReadyText");
}

void TNuvraBookingWebPublic1::GetCartFinal(TKnot& AKnot) {
  auto* settings = dynamic_cast<TWebBookingTable*>(WebBookingTable);
  // The settings table must exist. Record 0 is read as the settings record.
  if (settings == nullptr) throw Exception("The booking settings table is missing");
  const TNuvraTableReference reference(*settings);
  const TNuvraTableReadGuard read(*settings);
  settings->SetCurrentRecordIndex(0);
  TWebConfirmationFields& confirmation = *settings->Confirmation();
  // Days ahead counts whole dates only. Example: a stay starting on the 10th, queried on the 8th
  // at any hour, gives 2.
  const int confirmMode = CartConfirmMode(confirmation, DateOf(FCart.Period.Start) - DateOf(QueryNow()));
  // A cart without a total is treated as costing zero, and the prepayment is computed from that.
  const TCurrency price = FCart.TotalPrice.value_or(TCurrency());
  const TCurrency prePrice = confirmation.CalcPrePrice(price);
  WriteCartOrderReceipts(prePrice, AKnot);
  // Payment secrets are included only when the query carries the account's API key.
  confirmation.SaveValuesToKnot(AKnot, confirmMode, prePrice, price, TCurrency(),
                                CarriesAccountApiKey() ? TPaymentSecrets::psInclude : TPaymentSecrets::psLeaveOut);
  // The payment text is written only while its field is active; the confirmation text is always
  // written.
  if (settings->FindField("ConfirmationPaymentText")->Active()) WriteBookingText(AKnot, "ConfirmationPaymentText");
  WriteBookingText(AKnot, "ConfirmationConfirmText");
}

void TNuvraBookingWebPublic1::WriteCartOrderReceipts(TCurrency APrePrice, TKnot& AKnot) const {
  // No receipts or contacts are written when there is no created order, no orders table, or the
  // order is not found.
  if (FCart.CreatedOrder.empty() || OrdersTable == nullptr) return;
  TOrdersTable& orders = Orders();
  const TNuvraTableReference reference(orders);
  const TNuvraTableReadGuard read(orders);
  if (!orders.Locate(FCart.CreatedOrder)) return;
  // The empty TCurrency stands for nothing received yet, in both receipts.
  const TReceipt prePayReceipt = orders.CurrentGetReceiptForRequiredPrice(APrePrice, TCurrency());
  const TReceipt payReceipt = orders.CurrentGetReceipt(TCurrency());
  WritePaymentReceipts(prePayReceipt, payReceipt, AKnot);
  AKnot.WriteStr("CustomerContactName", FCart.ClientName);
  AKnot.WriteStr("CustomerContactPhone", FCart.ClientPhone);
  AKnot.WriteStr("CustomerContactEmail", FCart.ClientEmail);
}

void TNuvraBookingWebPublic1::ConfirmOrderPayment(TKnot& AKnot) {
  const std::string money = ParamByName("money");
  WriteLog("money: " + money);
  // The amount comes from PaymentAmount parsing "money", and it is applied to the cart's created
  // order.
  ConfirmCartOrderPayment(FCart.CreatedOrder, PaymentAmount(money));
  SaveCart(FCart, AKnot);
}

void TNuvraBookingWebPublic1::GetAccessibleItems(TKnot& AKnot) {
  WriteLog("building: " + ParamByName("building"));
  WriteLog("item: " + ParamByName("item"));
  TAccessibleItemsRequest request;
  // The stay and the current choice come from the cart; buildings, item types and items come from
  // comma lists in the request.
  request.Period = FCart.Period;
  request.Buildings = CommaTextToIDs(ParamByName("building"));
  request.ItemTypes = CommaTextToIDs(ParamByName("itemtypes"));
  request.Items = CommaTextToIDs(ParamByName("item"));
  request.CartItems = FCart.Items;
  request.CartCounts = FCart.ItemCounts;
  // Empty when ForgetForeignOrder has dropped a foreign order.
  request.ExceptOrder = FCart.CreatedOrder;
  request.Now = QueryNow();
  nuvra::GetAccessibleItems(request, AKnot);
}

void TNuvraBookingWebPublic1::GetCartFields(TKnot& AKnot) {
  // Unlike GetCartInfo, this uses the limit taken from the cart's offers.
  AKnot.WriteInt("MaxPlaces", MaxPlacesOf(FCart));
  // All three must hold: the table exists, it is active, and general value "23" is exactly "1".
  AKnot.WriteBool("UsePromoCodes",
                  PromoCodesTable != nullptr && PromoCodesTable->Active() && GeneralValue("23") == "1");
  WriteBookingText(AKnot, "ServicesText");
  WriteBookingText(AKnot, "NotesText");
  TKnot& services = *AKnot.AddKnot("Services");
  // Set before GetServices adds its repeated "Service" children.
  services.SetDynamicChildren();
  GetServices(FCart.Items, services, DateOf(FCart.Period.Start), DateOf(FCart.Period.Finish));
}

void TNuvraBookingWebPublic1::GetCartInfo(TKnot& AKnot) {
  // Always the default here, whatever the cart's offers allow.
  AKnot.WriteInt("MaxPlaces", cDefaultMaxPlaces);
  AKnot.WriteStr("Cart", CartText(FCart));
  SaveToKnot(FCart, *AKnot.AddKnot("CartInfo"), true);
  for (const std::string_view name : {"ViewOrderText", "ViewServicesText", "ViewNotesText", "ViewPriceText"})
    WriteBookingText(AKnot, name);
  AKnot.WriteBool("ViewShowLivingPrice", BookingSetting("ViewShowLivingPrice").value_or(TVariant(false)).AsBoolean());
}

void TNuvraBookingWebPublic1::UpdateCartCalcs(TCart& ACart) {
  WriteLog("UpdateCartCalcs.Begin");
  // Reset first, so that an empty choice or a failed pricing leaves both prices Null.
  ACart.LivingPrice.reset();
  ACart.TotalPrice.reset();
  if (!ACart.Items.empty()) {
    WriteLog("UpdateCartCalcs.ProcessCart.Begin");
    try {
      const TCartOrderResult result = CalcCartOrder(ACart, false);
      WriteLog("UpdateCartCalcs.ProcessCart.End");
      ACart.LivingPrice = result.LivingPrice;
      ACart.TotalPrice = result.TotalPrice;
    } catch (const std::exception&) {
      // A choice that cannot be priced keeps Null prices: editing the cart never fails on them.
    }
  }
  WriteLog("UpdateCartCalcs.End");
}

void TNuvraBookingWebPublic1::GetServices(const TIDs& AItems, TKnot& AKnot, TDateTime AFrom, TDateTime ATo) const {
  // Either table missing means no services are written. The static_casts take both tables to be
  // those types.
  auto* offered = static_cast<TInternetServicesTable*>(InternetServicesTable);
  auto* services = static_cast<TServicesTable*>(ServicesTable);
  if (offered == nullptr || services == nullptr) return;
  // Example: from the 10th to the 13th gives 3 days; reversed dates give 0.
  const int days = std::max(0, static_cast<int>(DateOf(ATo) - DateOf(AFrom)));
  const TDateTime today = DateOf(QueryNow());
  const TNuvraTableReadGuard readOffered(*offered);
  const TNuvraTableReadGuard readServices(*services);
  for (int record = 0; record < offered->RecordCount(); ++record) {
    // Moves the table's current record, which stays on the last record after the loop.
    offered->SetCurrentRecordIndex(record);
    if (!offered->CurrentIsActualOnPeriod(AFrom, ATo)) continue;
    // An empty or absent offer list means the service goes with every offer.
    const TIDs only = offered->InternetItemsOnly() == nullptr ? TIDs() : offered->InternetItemsOnly()->IDs()->Values();
    if (!only.empty() && !IDsIntersect(only, AItems)) continue;
    TKnot& entry = *AKnot.AddKnot("Service");
    entry.WriteStr("ID", offered->Cur());
    WriteInternetServiceDetails(*offered, entry);
    if (!offered->MaxCount()->IsNull()) entry.WriteInt("MaxCount", offered->MaxCount()->Value());
    // "Count" is written only for services the cart already holds.
    if (const auto count = CartCountOf(FCart, offered->Cur())) entry.WriteInt("Count", *count);
    // Days and price are written only when the linked service is found in ServicesTable.
    if (services->Locate(offered->Service()->ID()->Value())) WriteServicePrice(*services, entry, days, today);
  }
  // Sorting runs once, after every entry has been added.
  SortBySortValue(AKnot);
}

TDateTime TNuvraBookingWebPublic1::StayDate(std::string_view AValue) {
  const TDateTime date = WebStrToDate(AValue);
  // 0 is kept as "no date"; any real date is moved to noon. Example: day D becomes D + 0.5.
  return date == 0 ? 0 : date + 0.5;
}

TDateTime TNuvraBookingWebPublic1::QueryNow() {
  // Uses the query's date-time object, when there is one, else the machine's clock.
  return DateTimeObject() != nullptr ? DateTimeObject()->LocalDateTime() : Now();
}

void TNuvraBookingWebPublic1::ReadChosenRecords(TNuvraTable& ATable, std::string_view APrefix, TIDs& AIDs,
                                                std::vector<std::int32_t>& ACounts) const {
  const TNuvraTableReadGuard read(ATable);
  for (int record = 0; record < ATable.RecordCount(); ++record) {
    ATable.SetCurrentRecordIndex(record);
    std::string value;
    // The parameter name is the prefix plus the record's identifier, e.g. "Item_" + id. An absent
    // parameter or a zero count leaves the record out.
    if (!FindParamByName(std::string(APrefix) + ATable.Cur(), value)) continue;
    const std::int32_t count = SelectionCount(value);
    if (count == 0) continue;
    AIDs.push_back(ATable.Cur());
    ACounts.push_back(count);
  }
}

}  // namespace nuvra
