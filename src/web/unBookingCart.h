#pragma once
// The text form of the booking widget's choice (TCart) as the front end carries it between queries (the "cart"
// parameter): its knot, and the scrambled text it travels in.

#include <string>
#include <string_view>

#include "unBookingCartChoice.h"

namespace nuvra {

class TKnot;
class TInternetServicesTable;

// Writes the cart's keys into AKnot, each only when it has a value ("Places" always); with ADetails every offer
// and service found also gets its details. Logs the finished knot's text.
void SaveToKnot(const TCart& ACart, TKnot& AKnot, bool ADetails);

// The cart text of AText: the scrambled form of a knot text, or plain knot text; every value it lacks, and
// everything of malformed text, stays cleared.
TCart ReadCart(std::string_view AText);

// The scrambled form of AText: four hexadecimal digits per UTF-16 code unit, the last unit first.
std::string ScrambleCartText(std::string_view AText);
// The text AText was scrambled from; AText itself when it is not a scrambled text.
std::string UnscrambleCartText(std::string_view AText);

// The cart text of ACart: its knot named "Cart" without details, as knot text, scrambled.
std::string CartText(const TCart& ACart);

// Saves the cart into the result knot AResult: "Cart" = the cart text, and the sub-knot "CartInfo" with the
// cart's keys without details.
void SaveCart(const TCart& ACart, TKnot& AResult);

// Writes the details of the current record of AServices: "Name", "Description" (as stored) and "Sort" (the
// sort text of "Weight" when set, else the name).
void WriteInternetServiceDetails(TInternetServicesTable& AServices, TKnot& AKnot);

// Logs the cart's fields, one line each ("Cart.ExistingOrder: ..." to "Cart.CreatedOrderKey: ...").
void LogCart(const TCart& ACart);

}  // namespace nuvra
