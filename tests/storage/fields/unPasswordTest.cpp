// The stored password form and the password option of string fields.

#include <gtest/gtest.h>

#include "NuvraTableFixture.h"
#include "unNuvraFieldFactories.h"
#include "unPassword.h"

namespace nuvra {
namespace {

// One password and the exact text expected to be stored for it.
struct TPasswordCase {
  std::string Password;
  std::string Stored;
};

TEST(Password, StoredFormCountsUtf16CodeUnits) {
  // After the prefix and colon comes the password's length in UTF-16 code units. "пароль" counts 6
  // even though it takes 12 UTF-8 bytes, and "a😀b" counts 4 because the emoji is a surrogate pair.
  // An empty password stays empty.
  const TPasswordCase cases[] = {
      {"abc", "[ENCODEDPSW]:3#2043"},
      {"пароль", "[ENCODEDPSW]:6#1411904"},
      {"a😀b", "[ENCODEDPSW]:4#975858"},
      {"", ""},
  };
  for (const TPasswordCase& c : cases) EXPECT_EQ(EncodePassword(c.Password), c.Stored) << c.Password;
}

TEST(Password, StoredFormStaysUnchanged) {
  // Encoding a text that is already in the stored form returns it unchanged, so encoding twice
  // does no harm.
  EXPECT_EQ(EncodePassword("[ENCODEDPSW]:3#2043"), "[ENCODEDPSW]:3#2043");
  int length = -1;
  EXPECT_TRUE(IsEncodedPassword("[ENCODEDPSW]:12#5", length));
  EXPECT_EQ(length, 12);
  // A length that is not a number still counts as the stored form, but reports a length of 0. The
  // prefix match is case-sensitive, as the next check shows.
  EXPECT_TRUE(IsEncodedPassword("[ENCODEDPSW]:x#5", length));
  EXPECT_EQ(length, 0);
  EXPECT_FALSE(IsEncodedPassword("[encodedpsw]:3#2043", length));
  // SamePassword matches a plain password against a stored form, and plain texts against each
  // other.
  EXPECT_TRUE(SamePassword("abc", "[ENCODEDPSW]:3#2043"));
  EXPECT_FALSE(SamePassword("abc", "abd"));
}

using PasswordField = test::TNuvraTableFixture;

TEST_F(PasswordField, StoresTheEncodedFormAndShowsStars) {
  AddCurrentRecords(2);
  TNuvraStringField* field = AddStringField(&FTable, "Psw", "", {TNuvraFieldOption::foPassword});
  // The field stores the encoded form, and every display path shows stars instead of the value.
  field->SetValue("a😀b");
  EXPECT_EQ(field->Value(), "[ENCODEDPSW]:4#975858");
  EXPECT_EQ(field->GetAsDisplayVariant(), TVariant("****"));
  EXPECT_EQ(field->AsDisplayText(), "****");
  // IndexOf encodes the plain text it is given before comparing, so the plain password finds
  // record 0 and a different one finds nothing.
  EXPECT_EQ(field->IndexOf(TVariant("a😀b"), 0), 0);
  EXPECT_EQ(field->IndexOf(TVariant("a😀c"), 0), -1);
  field->SetValue("");
  // An empty password encodes to an empty text, which leaves the field null.
  EXPECT_TRUE(field->IsNull());
}

}  // namespace
}  // namespace nuvra
