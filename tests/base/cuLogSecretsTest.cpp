/*
 * Table-driven test of MaskSecretParam on "name=value" command-line parameters. The cases expect
 * the value to become "***" when the name, or its part after a dot, ends with password, psw or
 * apikey in any case, even if the value is empty or contains '='. Any other name, a secret word
 * only in the value, or a parameter without '=' is expected back unchanged.
 */
#include "cuLogSecrets.h"

#include <gtest/gtest.h>

#include "CaseText.h"

namespace nuvra {
namespace {

struct TMaskCase {
  const char* Param;
  const char* Shown;
  // Failure output shows the input parameter in quotes.
  friend void PrintTo(const TMaskCase& ACase, std::ostream* AOut) { test::PrintQuoted(ACase.Param, *AOut); }
};

class MaskSecretParamTest : public ::testing::TestWithParam<TMaskCase> {};

TEST_P(MaskSecretParamTest, ShowsSecretsAsStars) { EXPECT_EQ(MaskSecretParam(GetParam().Param), GetParam().Shown); }

INSTANTIATE_TEST_SUITE_P(Params, MaskSecretParamTest,
                         ::testing::Values(TMaskCase{"password=Secret1", "password=***"},
                                           TMaskCase{"NewPassword=x=y", "NewPassword=***"},
                                           TMaskCase{"PSW=1", "PSW=***"}, TMaskCase{"userpsw=", "userpsw=***"},
                                           TMaskCase{"apikey=K", "apikey=***"}, TMaskCase{"ApiKey=K", "ApiKey=***"},
                                           TMaskCase{"GetOrders.apikey=K", "GetOrders.apikey=***"},
                                           TMaskCase{"GetOrders.password=P", "GetOrders.password=***"},
                                           TMaskCase{"apikeys=K", "apikeys=K"}, TMaskCase{"login=ivan", "login=ivan"},
                                           TMaskCase{"command=password", "command=password"},
                                           TMaskCase{"password", "password"}, TMaskCase{"", ""}));

}  // namespace
}  // namespace nuvra
