// The cart knot: keys in their order and only with values, and the cart text that reads back as the same
// cart (characters above 127, empty values, Null prices), scrambled or plain.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cuDateTime.h"
#include "cuKnot.h"
#include "unBookingCart.h"

namespace nuvra {
namespace {

// Builds a full cart, a sparse cart and a default cart. Each is written with SaveToKnot into a
// knot named Cart, and the tests either compare that text or read it, and CartText, back with
// ReadCart and compare the carts. SaveCart is checked to put the cart text under the key Cart and
// its readable fields in a CartInfo sub-knot.
TCart FullCart() {
  TCart cart;
  cart.ExistingOrder = "E1";
  // Fractions of a day give the times: 0.5 is 12:00:00 and 0.75 is 18:00:00 in the expected text.
  cart.Period = {EncodeDate(2031, 6, 11) + 0.5, EncodeDate(2031, 6, 13) + 0.75};
  cart.Items = {"I1", "I2"};
  cart.ItemCounts = {2, 1};
  cart.NeedPrice = TCurrency::FromDouble(1234.5);
  cart.Places = 3;
  cart.ClientName = "Анна «Ёж» €";
  cart.ClientPhone = "+7 (900) 000-00-00";
  cart.ClientEmail = "anna@example.org";
  cart.LivingPrice = TCurrency::FromDouble(0.01);
  cart.Services = {"S1"};
  cart.ServiceCounts = {4};
  cart.PromoCode = "ЛЕТО2031";
  cart.PromoEmployee = "U1";
  cart.PromoPartner = "P1";
  cart.PromoClient = "C1";
  // The quotes, CR, LF, '<', '>' and '&' here must be escaped in the attribute and restored on
  // reading.
  cart.Notes = "Поздний заезд \"после 22\"\r\n<не>&звонить";
  cart.TotalPrice = TCurrency::FromDouble(999999.9999);
  cart.CreatedOrder = "O1";
  cart.CreatedOrderKey = "000101";
  return cart;
}

// A cart of empty values and Null prices, with an uncounted offer.
TCart SparseCart() {
  TCart cart;
  cart.Items = {"I9"};
  cart.ItemCounts = {0};
  cart.Places = 1;
  return cart;
}

std::string KnotTextOf(const TCart& ACart, bool ADetails) {
  TKnot knot("Cart");
  SaveToKnot(ACart, knot, ADetails);
  return knot.AsText();
}

TEST(BookingCartKnotTest, TextReadsBackAsTheSameCart) {
  // Each cart is read back both from the scrambled CartText and from the plain knot text.
  for (const TCart& cart : std::vector<TCart>{FullCart(), SparseCart(), TCart()}) {
    EXPECT_EQ(ReadCart(CartText(cart)), cart) << KnotTextOf(cart, false);
    EXPECT_EQ(ReadCart(KnotTextOf(cart, false)), cart) << KnotTextOf(cart, false);
  }
}

TEST(BookingCartKnotTest, KeysStandInTheirOrderAndOnlyWithValues) {
  // Places is written even when it is zero, while empty texts, Null prices and empty lists are
  // left out.
  EXPECT_EQ(KnotTextOf(TCart(), false), "<Cart Places=\"0\"/>\r\n");
  EXPECT_EQ(KnotTextOf(SparseCart(), false),
            "<Cart Places=\"1\">\r\n\t<Items>\r\n\t\t<Item ID=\"I9\" Count=\"0\"/>\r\n\t</Items>\r\n</Cart>\r\n");
  EXPECT_EQ(KnotTextOf(FullCart(), false),
            "<Cart ExistingOrder=\"E1\" DateFrom=\"2031.06.11\" TimeFrom=\"12:00:00\" DateTo=\"2031.06.13\" "
            "TimeTo=\"18:00:00\" Places=\"3\" NeedPrice=\"1234.5\" ClientName=\"Анна «Ёж» €\" "
            "ClientPhone=\"+7 (900) 000-00-00\" ClientEmail=\"anna@example.org\" LivingPrice=\"0.01\" "
            "PromoCode=\"ЛЕТО2031\" PromoEmployee=\"U1\" PromoPartner=\"P1\" PromoClient=\"C1\" "
            "Notes=\"Поздний заезд &quot;после 22&quot;&#13;&#10;&lt;не&gt;&amp;звонить\" TotalPrice=\"999999.9999\" "
            "CreatedOrder=\"O1\" CreatedOrderKey=\"000101\">\r\n"
            "\t<Items>\r\n\t\t<Item ID=\"I1\" Count=\"2\"/>\r\n\t\t<Item ID=\"I2\" Count=\"1\"/>\r\n\t</Items>\r\n"
            "\t<Services>\r\n\t\t<Service ID=\"S1\" Count=\"4\"/>\r\n\t</Services>\r\n</Cart>\r\n");
}

TEST(BookingCartKnotTest, DetailsOfOffersNotFoundLeaveIDAndCount) {
  // No details are found for offer I9, so the detailed text equals the plain one and keeps only ID
  // and Count.
  EXPECT_EQ(KnotTextOf(SparseCart(), true), KnotTextOf(SparseCart(), false));
}

TEST(BookingCartKnotTest, SavingTheCartWritesTheTextAndTheKeys) {
  TKnot result("Result");
  SaveCart(FullCart(), result);
  EXPECT_EQ(ReadCart(result.ReadStr("Cart")), FullCart());
  const TKnot* info = result.FindKnot("CartInfo");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->ReadStr("ClientName"), "Анна «Ёж» €");
  // The Items knot has one child knot per item.
  EXPECT_EQ(info->FindKnot("Items")->KnotCount(), 2u);
}

}  // namespace
}  // namespace nuvra
