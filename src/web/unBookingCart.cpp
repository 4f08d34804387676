#include "unBookingCart.h"

#include <fmt/format.h>
#include <charconv>

#include "cuKnot.h"
#include "cuLog.h"
#include "cuText.h"

namespace nuvra {

namespace {

// The scrambling key shared by both directions.
constexpr std::uint16_t cCartKey = 0x4E55;
constexpr std::uint16_t cCartStep = 5462;

// The ordered pairs of a list sub-knot ("Items", "Services"): every sub-knot's "ID" and "Count".
void ReadCounted(const TKnot& ACart, std::string_view AList, TIDs& AIDs, std::vector<std::int32_t>& ACounts) {
  const TKnot* list = ACart.FindKnot(AList);
  if (list == nullptr) return;
  for (const TNode* node = list->FirstSub(); node != nullptr; node = node->NextSibling()) {
    const auto& entry = static_cast<const TKnot&>(*node);
    AIDs.push_back(entry.ReadStr("ID"));
    ACounts.push_back(entry.ReadInt("Count", 0));
  }
}

TNullableCurrency ReadPrice(const TKnot& ACart, std::string_view AName) {
  if (ACart.FindParam(AName) == nullptr) return std::nullopt;
  TCurrency price;
  if (!TCurrency::TryFromDouble(ACart.ReadFloat(AName, 0), price)) return std::nullopt;
  return price;
}

std::string PriceText(const TNullableCurrency& APrice) { return APrice ? CurrencyToStr(*APrice) : std::string(); }

std::string PeriodBoundText(TDateTime AMoment) { return AMoment == 0 ? std::string() : DateTimeToStr(AMoment); }

}  // namespace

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
  if (AText.size() % 4 != 0) return std::string(AText);
  const std::size_t count = AText.size() / 4;
  std::u16string units;
  units.reserve(count);
  for (std::size_t j = 0; j < count; ++j) {
    const std::string_view group = AText.substr((count - 1 - j) * 4, 4);
    std::uint16_t value = 0;
    const auto [end, error] = std::from_chars(group.data(), group.data() + group.size(), value, 16);
    if (error != std::errc() || end != group.data() + group.size()) return std::string(AText);
    const auto index = static_cast<std::uint16_t>(j);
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

void LogCart(const TCart& ACart) {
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
