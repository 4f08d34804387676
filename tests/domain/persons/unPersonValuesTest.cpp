// The checks of person values before anything is written: an e-mail of the wrong form, and confirmation
// codes refused without a check and passed to the check installed.
#include "unPersonValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cuException.h"

namespace nuvra {
namespace {

using enum TPersonValuesFlag;

// Only pvEmail is in SetValues, so this case checks the e-mail value alone.
TPersonValues EmailValues(const std::string& AEmail) {
  TPersonValues values;
  values.SetValues.Include(pvEmail);
  values.Email = AEmail;
  return values;
}

// Both the phone and its confirmation code are flagged as set, which makes Check deal with the
// code.
TPersonValues PhoneCodeValues(const std::string& APhone, const std::string& ACode) {
  TPersonValues values;
  values.SetValues = {pvPhone, pvPhoneConfirmCode};
  values.Phone = APhone;
  values.PhoneConfirmCode = ACode;
  return values;
}

// Each case must throw an Exception with exactly the given text. Reaching ADD_FAILURE means that
// Check returned normally.
TEST(PersonValuesTest, WrongEmailsAndUncheckableCodesAreRefused) {
  struct TCase {
    TPersonValues Values;
    std::string Message;
  };
  const std::vector<TCase> cases = {
      {EmailValues("anna@mail"), "Адрес e-mail имеет неправильный формат."},
      {PhoneCodeValues("+79001112233", "1234"), "Проверка кодов подтверждения недоступна в этой версии программы"},
  };
  for (const TCase& test : cases) {
    try {
      test.Values.Check();
      ADD_FAILURE() << test.Message << " was not raised";
    } catch (const Exception& E) {
      EXPECT_EQ(E.what(), test.Message);
    }
  }
  // An empty e-mail passes even though it is flagged as set, so only a non-empty address is tested
  // for its form.
  EXPECT_NO_THROW(EmailValues("").Check());

  std::vector<std::string> checked;
  // The installed check only records its arguments, code first and then phone, so the test can see
  // what Check passed to it.
  SetPhoneConfirmCodeCheck([&](std::string_view ACode, std::string_view APhone) {
    checked.push_back(std::string(ACode) + " " + std::string(APhone));
  });
  PhoneCodeValues("+79001112233", "1234").Check();
  // An empty function removes the check again, so later tests see the refusing default.
  SetPhoneConfirmCodeCheck({});
  // Exactly one call is expected, with the code "1234" passed before the phone number.
  EXPECT_EQ(checked, (std::vector<std::string>{"1234 +79001112233"}));
}

}  // namespace
}  // namespace nuvra
