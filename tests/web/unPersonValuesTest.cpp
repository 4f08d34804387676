// The person values of a request: which keys count as given (present and empty included), with a prefix,
// the three document-issue values taken together, and the checks before anything is written.
#include "unPersonValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cuException.h"
#include "unCustomWebQuery.h"

namespace nuvra {
namespace {

using enum TPersonValuesFlag;

// Uses the static TPersonValues::CreateFromParams; the empty default prefix reads unprefixed keys
// only.
TPersonValues ValuesOf(const std::vector<std::string>& AParams, std::string_view APrefix = "") {
  const TCustomWebQuery query(AParams);
  return TPersonValues::CreateFromParams(query, APrefix);
}

TEST(PersonValuesTest, KeysPresentEvenEmptyAreGivenAndAbsentOnesAreNot) {
  struct TCase {
    std::vector<std::string> Params;
    TPersonValuesFlags Given;
  };
  // The issue values share pvPassportGiven, so either key alone sets it. "marks=" and
  // include_marks together give pvMarks once. Keys are matched case-sensitively, so "Name" sets
  // nothing, and info3 and set_company_values_from_inn add no flag.
  const std::vector<TCase> cases = {
      {{"phone="}, {pvPhone}},
      {{"name=Анна", "email=a@b.ru", "ycity=Москва", "lpostindex="}, {pvName, pvEmail, pvYCity, pvLPostIndex}},
      {{"passport_givenby=ОВД"}, {pvPassportGiven}},
      {{"passport_from="}, {pvPassportGiven}},
      {{"marks=", "include_marks=G1"}, {pvMarks}},
      {{"iscompany=yes", "inn=77", "personaldataagreement=0"}, {pvIsCompany, pvINN, pvPersonalDataAgreement}},
      {{"Name=Анна", "info3=x", "set_company_values_from_inn=1"}, {}},
  };
  // The first parameter of each case is streamed so a failure names it.
  for (const TCase& test : cases) EXPECT_EQ(ValuesOf(test.Params).SetValues, test.Given) << test.Params[0];

  // An empty phone is kept as "", info3 sets SetInfos[2] (counted from zero), and a given-by text
  // leaves PassportGivenByCode empty and PassportFrom at 0.
  const TPersonValues values = ValuesOf({"name=Анна", "phone=", "info3=x", "iscompany=yes", "passport_givenby=ОВД"});
  EXPECT_EQ(values.Phone, "");
  EXPECT_TRUE(values.IsCompany);
  EXPECT_TRUE(values.SetInfos[2]);
  EXPECT_FALSE(values.SetInfos[0]);
  EXPECT_EQ(values.PassportFrom, 0);
  EXPECT_EQ(values.PassportGivenByCode, "");
}

TEST(PersonValuesTest, APrefixSelectsItsOwnKeys) {
  // Only "guest." keys are read, and the empty item in "G1,,G2" is dropped from Marks.
  const TPersonValues values = ValuesOf({"name=Без", "guest.name=Анна", "guest.marks=G1,,G2"}, "guest.");
  EXPECT_EQ(values.Name, "Анна");
  EXPECT_EQ(values.Marks, (TIDs{"G1", "G2"}));
  EXPECT_EQ(values.SetValues, (TPersonValuesFlags{pvName, pvMarks}));
}

TEST(PersonValuesTest, MalformedDatesWrongEmailsAndUncheckableCodesAreRefused) {
  struct TCase {
    std::vector<std::string> Params;
    std::string Message;
  };
  // Dates must be real dates, so the 30th of February is refused like a word. An address with no
  // dot after '@' is refused. A confirmation code refuses with its own text while no check has
  // been set.
  const std::vector<TCase> cases = {
      {{"birthday=2024-02-30"}, "Дата \"2024-02-30\" имеет неправильный формат."},
      {{"passport_from=вчера"}, "Дата \"вчера\" имеет неправильный формат."},
      {{"email=anna@mail"}, "Адрес e-mail имеет неправильный формат."},
      {{"phone=+79001112233", "phoneconfirmcode=1234"},
       "Проверка кодов подтверждения недоступна в этой версии программы"},
  };
  // Check must throw Exception with exactly the case's text; ADD_FAILURE is reached only when
  // nothing was thrown.
  for (const TCase& test : cases) {
    try {
      ValuesOf(test.Params).Check();
      ADD_FAILURE() << test.Params[0] << " was not refused";
    } catch (const Exception& E) {
      EXPECT_EQ(E.what(), test.Message);
    }
  }
  // Empty dates and an empty email are not checked.
  EXPECT_NO_THROW(ValuesOf({"birthday=", "email="}).Check());

  std::vector<std::string> checked;
  // The installed check receives the code first and the phone second; it returns nothing and
  // throws nothing here, so Check passes.
  SetPhoneConfirmCodeCheck([&](std::string_view ACode, std::string_view APhone) {
    checked.push_back(std::string(ACode) + " " + std::string(APhone));
  });
  ValuesOf({"phone=+79001112233", "phoneconfirmcode=1234"}).Check();
  // Passing an empty function removes the check, so later Check calls refuse the code again.
  SetPhoneConfirmCodeCheck({});
  EXPECT_EQ(checked, (std::vector<std::string>{"1234 +79001112233"}));
}

}  // namespace
}  // namespace nuvra
