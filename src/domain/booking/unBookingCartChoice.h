#pragma once
// TCart: the guest's choice in the booking widget: the stay, the offers and services with their counts, the
// contacts, the promo agent, the prices and the order made from it.

#include <cstdint>
#include <string>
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

  friend bool operator==(const TCart&, const TCart&) = default;
};

}  // namespace nuvra
