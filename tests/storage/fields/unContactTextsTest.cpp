// Phone numbers reduced for comparison and the e-mail addresses the system accepts.
#include "unContactTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvra {
namespace {

// Only an "8" written without a plus, followed by ten more digits, becomes "+7". A ten-digit
// number starting with 8 stays as it is, and "+8" keeps its eight. Every character other than
// digits and "+" is dropped, including surrounding words.
TEST(ContactTextsTest, NormalizePhoneKeepsDigitsAndPlusAndMakesEightIntoPlusSeven) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"8 (912) 345-67-89", "+79123456789"},
      {"+7 912 345 67 89", "+79123456789"},
      {"912-34-56", "9123456"},
      {"89123456789", "+79123456789"},
      {"8912345678", "8912345678"},
      {"+8 912 345 67 8", "+8912345678"},
      {"", ""},
      {"тел. 8-912-345-67-89 доб.", "+79123456789"},
  };
  for (const auto& [phone, expected] : cases) EXPECT_EQ(NormalizePhone(phone), expected) << phone;
}

// The cases require exactly one "@" and a non-empty local part, with no space and no leading dot.
// The domain must contain a dot and may not start a label with a dot or hyphen. The last label
// needs at least two characters and no digits. Cyrillic letters are accepted.
TEST(ContactTextsTest, IsValidEmailByItsParts) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"anna@mail.ru", true},
      {"a.b-c_d@my-host.example.com", true},
      {"анна@почта.рф", true},
      {"a@b.ru", true},
      {"a@b.r", false},
      {"@mail.ru", false},
      {"anna.mail.ru", false},
      {"anna@.ru", false},
      {"anna@m.ru2", false},
      {".anna@mail.ru", false},
      {"anna@-mail.ru", false},
      {"an na@mail.ru", false},
      {"anna@mail@x.ru", false},
      {"a@bc", false},
      {"", false},
  };
  for (const auto& [email, valid] : cases) EXPECT_EQ(IsValidEmail(email), valid) << email;
}

}  // namespace
}  // namespace nuvra
