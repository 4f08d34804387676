// TCart: the scrambled cart text restores exactly (characters above 127 too), anything that is not a
// scrambled text passes as plain knot text, and reading takes the period, the counted lists and the prices.

#include "unBookingCart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cuDateTime.h"
#include "cuText.h"

namespace nuvra {
namespace {

// Scrambling is checked by a round trip and by the length it produces. ReadCart is then given one
// knot text both plain and scrambled, and must read the same period, lists and prices from each
// form.
TEST(BookingCartTest, ScramblingRestoresTheTextExactly) {
  for (const std::string& text :
       std::vector<std::string>{"", "<Cart Places=\"2\"/>", "Гость «Анна» €", std::string(300, 'x')}) {
    const std::string scrambled = ScrambleCartText(text);
    // The scrambled text has four characters per UTF-16 code unit, so the 300 'x' give 1200.
    EXPECT_EQ(scrambled.size(), 4 * Utf8ToUtf16(text).size()) << text;
    EXPECT_EQ(UnscrambleCartText(scrambled), text);
  }
}

TEST(BookingCartTest, TextThatIsNotScrambledPassesThrough) {
  for (const char* text : {"abc", "<Cart/>", "12G4", "ABCDEFG1"}) EXPECT_EQ(UnscrambleCartText(text), text);
}

TEST(BookingCartTest, ReadsPeriodListsAndPricesFromEitherForm) {
  const std::string knot =
      "<Cart DateFrom=\"2031.06.11\" TimeFrom=\"12:00:00\" DateTo=\"2031.06.13\" TimeTo=\"10:30:00\" Places=\"3\" "
      "LivingPrice=\"150.25\" CreatedOrder=\"O1\"><Items><Item ID=\"I1\" Count=\"2\"/><X ID=\"I2\"/></Items>"
      "<Services><Service ID=\"S1\" Count=\"4\"/></Services></Cart>";
  for (const std::string& text : {knot, ScrambleCartText(knot)}) {
    const TCart cart = ReadCart(text);
    EXPECT_EQ(cart.Period.Start, EncodeDate(2031, 6, 11) + 0.5);
    // Compared as text because 10.5/24 of a day is not an exact binary fraction.
    EXPECT_EQ(DateTimeToStr(cart.Period.Finish), DateTimeToStr(EncodeDate(2031, 6, 13) + 10.5 / 24));
    EXPECT_EQ(cart.Items, (TIDs{"I1", "I2"}));
    // The element name inside Items is not checked, so X still gives an item, and its missing
    // Count gives 0.
    EXPECT_EQ(cart.ItemCounts, (std::vector<std::int32_t>{2, 0}));
    EXPECT_EQ(cart.Services, TIDs{"S1"});
    EXPECT_EQ(cart.ServiceCounts, std::vector<std::int32_t>{4});
    EXPECT_EQ(cart.Places, 3);
    EXPECT_EQ(cart.LivingPrice, TCurrency::FromDouble(150.25));
    // A price absent from the text stays without a value.
    EXPECT_FALSE(cart.TotalPrice.has_value());
    EXPECT_EQ(cart.CreatedOrder, "O1");
  }
}

TEST(BookingCartTest, MalformedTextGivesAClearedCart) {
  // A cut-off text throws nothing, and the cart comes back with default values.
  const TCart cart = ReadCart("<Cart DateFrom=");
  EXPECT_EQ(cart.Period.Start, 0);
  EXPECT_TRUE(cart.Items.empty());
  EXPECT_EQ(cart.Places, 0);
}

}  // namespace
}  // namespace nuvra
