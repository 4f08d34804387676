/*
 * Converts a booking cart between its TCart record, a knot, and the scrambled text that travels in
 * the "cart" parameter. ReadCart unscrambles the text, parses it as a knot and reads each key with
 * a cleared default. SaveToKnot writes only the keys that carry a value, so an absent key reads
 * back as its cleared default. CartText and SaveCart call SaveToKnot without details; the detail
 * writers, used only when details are asked for, take a read guard on the offers or services table
 * for each entry. Scrambling and unscrambling share two constants and must stay exact inverses of
 * each other.
 */
#include "unBookingCart.h"

#include <fmt/format.h>
#include <charconv>

#include "cuKnot.h"
#include "cuLog.h"
#include "cuText.h"
#include "unBookingAvailabilityItems.h"
#include "unDomainTableVars.h"
#include "unInternetItemsTable.h"
#include "unInternetServicesTable.h"
#include "unNuvraTableGuards.h"

namespace nuvra {

namespace {

// The scrambling key shared by both directions.
constexpr std::uint16_t cCartKey = 0x4E55;
// Added once more for each position, so equal units at different positions scramble differently.
// Changing either constant makes cart texts already handed out unscramble wrongly.
constexpr std::uint16_t cCartStep = 5462;

// The ordered pairs of a list sub-knot ("Items", "Services"): every sub-knot's "ID" and "Count".
void ReadCounted(const TKnot& ACart, std::string_view AList, TIDs& AIDs, std::vector<std::int32_t>& ACounts) {
  // A missing list leaves both vectors untouched. Otherwise one ID and one Count are appended per
  // sub-node, which keeps the two vectors the same length; a missing Count reads as 0.
  const TKnot* list = ACart.FindKnot(AList);
  if (list == nullptr) return;
  for (const TNode* node = list->FirstSub(); node != nullptr; node = node->NextSibling()) {
    const auto& entry = static_cast<const TKnot&>(*node);
    AIDs.push_back(entry.ReadStr("ID"));
    ACounts.push_back(entry.ReadInt("Count", 0));
  }
}

TNullableCurrency ReadPrice(const TKnot& ACart, std::string_view AName) {
  // An absent key gives an empty price rather than zero, so WritePrice omits it again on the next
  // save. A value that TryFromDouble refuses also gives an empty price.
  if (ACart.FindParam(AName) == nullptr) return std::nullopt;
  TCurrency price;
  if (!TCurrency::TryFromDouble(ACart.ReadFloat(AName, 0), price)) return std::nullopt;
  return price;
}

std::string PriceText(const TNullableCurrency& APrice) { return APrice ? CurrencyToStr(*APrice) : std::string(); }

// A zero moment marks an unset bound and logs as empty text.
std::string PeriodBoundText(TDateTime AMoment) { return AMoment == 0 ? std::string() : DateTimeToStr(AMoment); }

// Writes the details of the entry AID of a cart list into AKnot when its record is found.
using TCartDetailsWriter = void (*)(const TID& AID, TKnot& AKnot);

void WriteOfferDetails(const TID& AID, TKnot& AKnot) {
  auto* offers = static_cast<TInternetItemsTable*>(InternetItemsTable);
  // With no offers table, the entry keeps only its ID and Count. The read guard covers both the
  // Locate and the reading of the located record's details.
  if (offers == nullptr) return;
  const TNuvraTableReadGuard read(*offers);
  if (offers->Locate(AID)) WriteInternetItemDetails(*offers, AKnot);
}

void WriteServiceDetails(const TID& AID, TKnot& AKnot) {
  auto* services = static_cast<TInternetServicesTable*>(InternetServicesTable);
  if (services == nullptr) return;
  const TNuvraTableReadGuard read(*services);
  if (services->Locate(AID)) WriteInternetServiceDetails(*services, AKnot);
}

// The list sub-knot AList of the cart knot, when the list is not empty: an AEntry sub-knot per identifier with "ID" and
// "Count", and the details of ADetails (none when nullptr).
void WriteCounted(TKnot& ACart, std::string_view AList, std::string_view AEntry, const TIDs& AIDs,
                  const std::vector<std::int32_t>& ACounts, TCartDetailsWriter ADetails) {
  // An empty list writes no sub-knot at all, which ReadCounted reads back as an empty list.
  // ACounts.at throws std::out_of_range when ACounts is shorter than AIDs.
  if (AIDs.empty()) return;
  TKnot& list = *ACart.AddKnot(AList);
  list.SetDynamicChildren();
  for (std::size_t i = 0; i < AIDs.size(); ++i) {
    TKnot& entry = *list.AddKnot(AEntry);
    entry.WriteStr("ID", AIDs[i]);
    entry.WriteInt("Count", ACounts.at(i));
    if (ADetails != nullptr) ADetails(AIDs[i], entry);
  }
}

void WriteText(TKnot& AKnot, std::string_view AName, const std::string& AValue) {
  // Empty strings are left out, matching ReadStr's empty result for a missing key.
  if (!AValue.empty()) AKnot.WriteStr(AName, AValue);
}

void WritePrice(TKnot& AKnot, std::string_view AName, const TNullableCurrency& APrice) {
  if (APrice) AKnot.WriteFloat(AName, APrice->ToDouble());
}

// "DateFrom" and "TimeFrom" (or "DateTo" and "TimeTo") of a period bound that is not zero.
void WritePeriodBound(TKnot& AKnot, std::string_view ADateName, std::string_view ATimeName, TDateTime AMoment) {
  // Zero stays unwritten, so ReadCart's ReadDate plus ReadTime with defaults of 0 gives 0 back. A
  // nonzero moment is split into its date and its time of day.
  if (AMoment == 0) return;
  AKnot.WriteDate(ADateName, AMoment);
  AKnot.WriteTime(ATimeName, AMoment, true);
}

}  // namespace

// Each UTF-16 unit u at index i becomes ((u xor (key + i)) + i * step) xor FFFF, modulo 65536,
// written as four uppercase hex digits. The loop runs from the last index down, so a two-unit text
// yields the group of index 1 and then the group of index 0. A character outside the BMP is two
// surrogate units and so eight digits.
std::string ScrambleCartText(std::string_view AText) {
  const std::u16string units = Utf8ToUtf16(AText);
  std::string scrambled;
  scrambled.reserve(units.size() * 4);
  for (std::size_t i = units.size(); i-- > 0;) {
    const auto index = static_cast<std::uint16_t>(i);
    const auto value = static_cast<std::uint16_t>(
        static_cast<std::uint16_t>((units[i] ^ static_cast<std::uint16_t>(cCartKey + index)) + index * cCartStep) ^
        0xFFFF);
    scrambled += fmt::format("{:04X}", value);
  }
  return scrambled;
}

std::string UnscrambleCartText(std::string_view AText) {
  // Text whose length is not a multiple of four, or any group that is not four hex digits, comes
  // back unchanged. This is how ReadCart also accepts plain knot text.
  if (AText.size() % 4 != 0) return std::string(AText);
  const std::size_t count = AText.size() / 4;
  std::u16string units;
  units.reserve(count);
  for (std::size_t j = 0; j < count; ++j) {
    // Group j is taken from the end, so j = 0 reads the last group, which ScrambleCartText wrote
    // for index 0.
    const std::string_view group = AText.substr((count - 1 - j) * 4, 4);
    std::uint16_t value = 0;
    const auto [end, error] = std::from_chars(group.data(), group.data() + group.size(), value, 16);
    if (error != std::errc() || end != group.data() + group.size()) return std::string(AText);
    const auto index = static_cast<std::uint16_t>(j);
    // ~value undoes the final xor with FFFF, subtracting j * step undoes the addition, and the xor
    // with key + j restores the unit; every step is cast back to 16 bits so the wrap matches the
    // scrambling.
    units.push_back(
        static_cast<char16_t>(static_cast<std::uint16_t>(static_cast<std::uint16_t>(~value) - index * cCartStep) ^
                              static_cast<std::uint16_t>(cCartKey + index)));
  }
  return Utf16ToUtf8(units);
}

TCart ReadCart(std::string_view AText) {
  TCart cart;
  TKnot knot;
  knot.SetAsText(UnscrambleCartText(AText));
  cart.ExistingOrder = knot.ReadStr("ExistingOrder");
  // Each bound is rebuilt by adding the date and the time of day; both absent give 0, an unset
  // bound.
  cart.Period.Start = knot.ReadDate("DateFrom", 0) + knot.ReadTime("TimeFrom", 0);
  cart.Period.Finish = knot.ReadDate("DateTo", 0) + knot.ReadTime("TimeTo", 0);
  ReadCounted(knot, "Items", cart.Items, cart.ItemCounts);
  cart.Places = knot.ReadInt("Places", 0);
  cart.NeedPrice = ReadPrice(knot, "NeedPrice");
  cart.ClientName = knot.ReadStr("ClientName");
  cart.ClientPhone = knot.ReadStr("ClientPhone");
  cart.ClientEmail = knot.ReadStr("ClientEmail");
  cart.LivingPrice = ReadPrice(knot, "LivingPrice");
  ReadCounted(knot, "Services", cart.Services, cart.ServiceCounts);
  cart.PromoCode = knot.ReadStr("PromoCode");
  cart.PromoEmployee = knot.ReadStr("PromoEmployee");
  cart.PromoPartner = knot.ReadStr("PromoPartner");
  cart.PromoClient = knot.ReadStr("PromoClient");
  cart.Notes = knot.ReadStr("Notes");
  cart.TotalPrice = ReadPrice(knot, "TotalPrice");
  cart.CreatedOrder = knot.ReadStr("CreatedOrder");
  cart.CreatedOrderKey = knot.ReadStr("CreatedOrderKey");
  return cart;
}

void SaveToKnot(const TCart& ACart, TKnot& AKnot, bool ADetails) {
  WriteLog("Cart.SaveToKnot.Begin");
  WriteText(AKnot, "ExistingOrder", ACart.ExistingOrder);
  WritePeriodBound(AKnot, "DateFrom", "TimeFrom", ACart.Period.Start);
  WritePeriodBound(AKnot, "DateTo", "TimeTo", ACart.Period.Finish);
  WriteLog("Cart.SaveToKnot.Items");
  // Offer details are looked up only when ADetails is set, so a save without details reads no
  // table.
  WriteCounted(AKnot, "Items", "Item", ACart.Items, ACart.ItemCounts, ADetails ? &WriteOfferDetails : nullptr);
  // "Places" is written even when it is 0, unlike every other key.
  AKnot.WriteInt("Places", ACart.Places);
  WritePrice(AKnot, "NeedPrice", ACart.NeedPrice);
  WriteText(AKnot, "ClientName", ACart.ClientName);
  WriteText(AKnot, "ClientPhone", ACart.ClientPhone);
  WriteText(AKnot, "ClientEmail", ACart.ClientEmail);
  WritePrice(AKnot, "LivingPrice", ACart.LivingPrice);
  WriteLog("Cart.SaveToKnot.Services");
  WriteCounted(AKnot, "Services", "Service", ACart.Services, ACart.ServiceCounts,
               ADetails ? &WriteServiceDetails : nullptr);
  WriteText(AKnot, "PromoCode", ACart.PromoCode);
  WriteText(AKnot, "PromoEmployee", ACart.PromoEmployee);
  WriteText(AKnot, "PromoPartner", ACart.PromoPartner);
  WriteText(AKnot, "PromoClient", ACart.PromoClient);
  WriteText(AKnot, "Notes", ACart.Notes);
  WritePrice(AKnot, "TotalPrice", ACart.TotalPrice);
  WriteText(AKnot, "CreatedOrder", ACart.CreatedOrder);
  WriteText(AKnot, "CreatedOrderKey", ACart.CreatedOrderKey);
  // Logs the whole finished knot, the client's name, phone and email included.
  WriteLog(AKnot.AsText());
  WriteLog("Cart.SaveToKnot.End");
}

std::string CartText(const TCart& ACart) {
  TKnot knot("Cart");
  // Saved without details, so the text holds only the cart's own keys and reads no table.
  SaveToKnot(ACart, knot, false);
  return ScrambleCartText(knot.AsText());
}

void SaveCart(const TCart& ACart, TKnot& AResult) {
  // The scrambled text is for the front end to send back with the next query, while "CartInfo"
  // gives the same keys readable. SaveToKnot therefore runs twice.
  AResult.WriteStr("Cart", CartText(ACart));
  SaveToKnot(ACart, *AResult.AddKnot("CartInfo"), false);
}

void WriteInternetServiceDetails(TInternetServicesTable& AServices, TKnot& AKnot) {
  const std::string name = AServices.Name()->Value();
  AKnot.WriteStr("Name", name);
  AKnot.WriteStr("Description", AServices.Description()->Value());
  // Sort falls back to the name when Weight is null.
  AKnot.WriteStr("Sort", AServices.Weight()->IsNull() ? name : AServices.Weight()->AsSortValue());
}

void LogCart(const TCart& ACart) {
  // The lists are logged only by their counts; NeedPrice and the three promo owners are not
  // logged.
  WriteLog("Cart.ExistingOrder: " + ACart.ExistingOrder);
  WriteLog("Cart.DateTimeFrom: " + PeriodBoundText(ACart.Period.Start));
  WriteLog("Cart.DateTimeTo: " + PeriodBoundText(ACart.Period.Finish));
  WriteLog("Cart.Items.Count: " + std::to_string(ACart.Items.size()));
  WriteLog("Cart.Places: " + std::to_string(ACart.Places));
  WriteLog("Cart.ClientName: " + ACart.ClientName);
  WriteLog("Cart.ClientPhone: " + ACart.ClientPhone);
  WriteLog("Cart.ClientEmail: " + ACart.ClientEmail);
  WriteLog("Cart.Services.Count: " + std::to_string(ACart.Services.size()));
  WriteLog("Cart.LivingPrice: " + PriceText(ACart.LivingPrice));
  WriteLog("Cart.TotalPrice: " + PriceText(ACart.TotalPrice));
  WriteLog("Cart.PromoCode: " + ACart.PromoCode);
  WriteLog("Cart.Notes: " + ACart.Notes);
  WriteLog("Cart.CreatedOrder: " + ACart.CreatedOrder);
  WriteLog("Cart.CreatedOrderKey: " + ACart.CreatedOrderKey);
}

}  // namespace nuvra
