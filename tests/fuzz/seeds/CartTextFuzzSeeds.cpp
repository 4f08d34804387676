// Writes the seed corpus of the cart text fuzz target: carts written by the worker's own cart writer, as
// scrambled cart texts and as plain knot texts, into the folder named on the command line.

#include <string>

#include "SeedCorpus.h"
#include "cuDateTime.h"
#include "cuKnot.h"
#include "unBookingCart.h"

namespace {

using nuvra::TCart;

TCart ChosenCart() {
  TCart cart;
  cart.Period = {nuvra::EncodeDate(2031, 6, 11) + 0.5, nuvra::EncodeDate(2031, 6, 13) + 0.5};
  cart.Items = {"I1", "I2", "I1"};
  cart.ItemCounts = {2, 1, 1};
  cart.Services = {"S1"};
  cart.ServiceCounts = {3};
  cart.Places = 2;
  return cart;
}

TCart FilledCart() {
  TCart cart = ChosenCart();
  cart.ExistingOrder = "E1";
  cart.NeedPrice = nuvra::TCurrency::FromDouble(4650.5);
  cart.ClientName = "Анна «Ёж»";
  cart.ClientPhone = "+7 900 000-00-00";
  cart.ClientEmail = "anna@example.org";
  cart.LivingPrice = nuvra::TCurrency::FromDouble(3000);
  cart.TotalPrice = nuvra::TCurrency::FromDouble(3450.25);
  cart.PromoCode = "ЛЕТО";
  cart.PromoPartner = "P1";
  cart.Notes = "Поздний заезд \"после 22\"\r\n<&>";
  cart.CreatedOrder = "O1";
  cart.CreatedOrderKey = "000101";
  return cart;
}

std::string PlainText(const TCart& ACart) {
  nuvra::TKnot knot("Cart");
  nuvra::SaveToKnot(ACart, knot, false);
  return knot.AsText();
}

}  // namespace

int main(int argc, char** argv) {
  const auto folder = nuvra::fuzz::CorpusFolder(argc, argv);
  const TCart carts[] = {TCart(), ChosenCart(), FilledCart()};
  int index = 0;
  for (const TCart& cart : carts) {
    ++index;
    nuvra::fuzz::WriteSeed(folder, "scrambled" + std::to_string(index), nuvra::CartText(cart));
    nuvra::fuzz::WriteSeed(folder, "plain" + std::to_string(index), PlainText(cart));
  }
  return 0;
}
