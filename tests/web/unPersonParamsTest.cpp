// The person values a request gives: which keys count as given (present and empty included), with a prefix,
// the three document-issue values taken together, and dates that do not read refused.
#include "unPersonParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cuException.h"
#include "unCustomWebQuery.h"

namespace nuvra {
namespace {

using enum TPersonValuesFlag;

// Uses the free CreateFromParams; with the empty default prefix only unprefixed keys are read.
TPersonValues ValuesOf(const std::vector<std::string>& AParams, std::string_view APrefix = "") {
  const TCustomWebQuery query(AParams);
  return CreateFromParams(query, APrefix);
}

TEST(PersonParamsTest, KeysPresentEvenEmptyAreGivenAndAbsentOnesAreNot) {
  struct TCase {
    std::vector<std::string> Params;
    TPersonValuesFlags Given;
  };
  // Both passport_givenby and passport_from set pvPassportGiven, so the issue values share one
  // flag. "marks=" together with include_marks gives pvMarks alone. The last case sets no flag:
  // "Name" differs from "name" in case, and info3 and set_company_values_from_inn are not counted
  // in SetValues.
  const std::vector<TCase> cases = {
      {{"phone="}, {pvPhone}},
      {{"name=Анна", "email=a@b.ru", "ycity=Москва", "lpostindex="}, {pvName, pvEmail, pvYCity, pvLPostIndex}},
      {{"passport_givenby=ОВД"}, {pvPassportGiven}},
      {{"passport_from="}, {pvPassportGiven}},
      {{"marks=", "include_marks=G1"}, {pvMarks}},
      {{"iscompany=yes", "inn=77", "personaldataagreement=0"}, {pvIsCompany, pvINN, pvPersonalDataAgreement}},
      {{"Name=Анна", "info3=x", "set_company_values_from_inn=1"}, {}},
  };
  // Streaming the first parameter names the failing case.
  for (const TCase& test : cases) EXPECT_EQ(ValuesOf(test.Params).SetValues, test.Given) << test.Params[0];

  // info3 sets SetInfos[2], so the infos are counted from zero. A passport_givenby text leaves
  // PassportGivenByCode empty and PassportFrom at 0.
  const TPersonValues values = ValuesOf({"name=Анна", "phone=", "info3=x", "iscompany=yes", "passport_givenby=ОВД"});
  EXPECT_EQ(values.Phone, "");
  EXPECT_TRUE(values.IsCompany);
  EXPECT_TRUE(values.SetInfos[2]);
  EXPECT_FALSE(values.SetInfos[0]);
  EXPECT_EQ(values.PassportFrom, 0);
  EXPECT_EQ(values.PassportGivenByCode, "");
}

TEST(PersonParamsTest, APrefixSelectsItsOwnKeys) {
  // Under "guest." the bare "name=Без" is ignored, and the empty item between the commas of
  // "G1,,G2" is dropped.
  const TPersonValues values = ValuesOf({"name=Без", "guest.name=Анна", "guest.marks=G1,,G2"}, "guest.");
  EXPECT_EQ(values.Name, "Анна");
  EXPECT_EQ(values.Marks, (TIDs{"G1", "G2"}));
  EXPECT_EQ(values.SetValues, (TPersonValuesFlags{pvName, pvMarks}));
}

TEST(PersonParamsTest, MalformedDatesAreRefusedAndEmptyOnesAreNoDate) {
  struct TCase {
    std::vector<std::string> Params;
    std::string Message;
  };
  const std::vector<TCase> cases = {
      {{"birthday=2024-02-30"}, "Дата \"2024-02-30\" имеет неправильный формат."},
      {{"passport_from=вчера"}, "Дата \"вчера\" имеет неправильный формат."},
  };
  // Check must throw Exception with exactly the expected text; ADD_FAILURE is reached only when
  // nothing was thrown.
  for (const TCase& test : cases) {
    try {
      ValuesOf(test.Params).Check();
      ADD_FAILURE() << test.Params[0] << " was not refused";
    } catch (const Exception& E) {
      EXPECT_EQ(E.what(), test.Message);
    }
  }
  // Empty date and email values are not checked, so Check passes.
  EXPECT_NO_THROW(ValuesOf({"birthday=", "email="}).Check());
}

}  // namespace
}  // namespace nuvra
