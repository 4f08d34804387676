#pragma once
// TCart: the booking widget's choice as the front end carries it between queries (the "cart" parameter), and
// the scrambled text form it travels in.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cuCurrency.h"
#include "cuDatePeriod.h"
#include "cuID.h"

namespace nuvra {

// The guest's choice: stay, offers, services, contacts, promo agent, prices and the order made from it.
struct TCart {
  TID ExistingOrder;
  TDateTimePeriod Period;
  TIDs Items;  // "InternetItems" records
  std::vector<std::int32_t> ItemCounts;
  TNullableCurrency NeedPrice;
  std::int32_t Places = 0;
  std::string ClientName;
  std::string ClientPhone;
  std::string ClientEmail;
  TNullableCurrency LivingPrice;
  TIDs Services;  // "InternetServices" records
  std::vector<std::int32_t> ServiceCounts;
  std::string PromoCode;
  TID PromoEmployee;
  TID PromoPartner;
  TID PromoClient;
  std::string Notes;
  TNullableCurrency TotalPrice;
  TID CreatedOrder;
  std::string CreatedOrderKey;
};

// The cart text of AText: the scrambled form of a knot text, or plain knot text; every value it lacks, and
// everything of malformed text, stays cleared.
TCart ReadCart(std::string_view AText);

// The scrambled form of AText: four hexadecimal digits per UTF-16 code unit, the last unit first.
std::string ScrambleCartText(std::string_view AText);
// The text AText was scrambled from; AText itself when it is not a scrambled text.
std::string UnscrambleCartText(std::string_view AText);

// Logs the cart's fields, one line each ("Cart.ExistingOrder: ..." to "Cart.CreatedOrderKey: ...").
void LogCart(const TCart& ACart);

}  // namespace nuvra
