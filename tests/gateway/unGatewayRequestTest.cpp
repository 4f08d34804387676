/*
 * Tests the gateway's request parsing: form-text decoding with its limits, cookie lookup, and
 * BuildGatewayQuery, which takes the worker key out of the parameters and headers and writes the
 * rest as transport text.
 */
#include "unGatewayRequest.h"

#include <gtest/gtest.h>

#include "unTransportText.h"

namespace nuvra {
namespace {

// Collects the decoded parameters, allowing at most 100 unless told otherwise.
std::vector<TGatewayParam> Decode(std::string_view AText, std::size_t AMaxParams = 100) {
  std::vector<TGatewayParam> params;
  DecodeFormText(AText, AMaxParams, params);
  return params;
}

TEST(GatewayFormTextTest, DecodesInOrderWithPlusAndEscapes) {
  // Five parameters: the empty piece between "&&" is skipped, "+" and "%20" both become spaces,
  // and "novalue" without "=" still gives a name.
  const auto params = Decode("b=2&a=x+y%20z&empty=&novalue&&%D1%82=%22q%22");
  ASSERT_EQ(params.size(), 5u);
  EXPECT_EQ(params[0].Name, "b");
  EXPECT_EQ(params[1].Value, "x y z");
  EXPECT_EQ(params[2].Value, "");
  EXPECT_EQ(params[3].Name, "novalue");
  EXPECT_EQ(params[4].Name, "\xD1\x82");
  EXPECT_EQ(params[4].Value, "\"q\"");
}

TEST(GatewayFormTextTest, RefusesBrokenEscapesNulCharactersAndTooManyParameters) {
  using namespace std::string_view_literals;
  // Cases: truncated escapes, non-hex digits, a NUL written as an escape in a value or a name, and
  // a raw NUL. The sv literals keep the embedded NUL, which a plain C string would cut off.
  for (std::string_view text : {"a=%"sv, "a=%4"sv, "a=%zz"sv, "%g1=1"sv, "a=x%00y"sv, "a%00=1"sv, "a=x\0y"sv}) {
    try {
      Decode(text);
      ADD_FAILURE() << text;
    } catch (const EGatewayRefusal& E) {
      EXPECT_EQ(E.Status(), 400) << text;
    }
  }
  // Exactly the maximum number of parameters is accepted; one more is refused.
  EXPECT_EQ(Decode("a=1&b=2&c=3", 3).size(), 3u);
  EXPECT_THROW(Decode("a=1&b=2&c=3&d=4", 3), EGatewayRefusal);
}

TEST(GatewayCookieTest, FindsTheNamedCookie) {
  // Spaces around the value are trimmed, and the name must match whole, so "my_nuvra_session" does
  // not count.
  EXPECT_EQ(CookieValue("a=1; nuvra_session=abc ; b=2", "nuvra_session"), "abc");
  EXPECT_EQ(CookieValue("my_nuvra_session=1", "nuvra_session"), "");
  EXPECT_EQ(CookieValue("", "nuvra_session"), "");
}

TEST(GatewayQueryTest, WorkerKeysComeFromParametersOrHeadersAndStayOutOfTheQuery) {
  const std::vector<TGatewayParam> params = {
      {"Session", "s1"}, {"Lang", "en"}, {"name", "Anna Maria"}, {"q", "say \"hi\""}};
  // Session and Lang leave the text for the key (account, API key, session, language), and the
  // command comes first in the text.
  TGatewayQuery query = BuildGatewayQuery("acc-1", "FindClient", params, {});
  EXPECT_EQ(query.Key, (TWorkerKey{"acc-1", "", "s1", "en"}));
  EXPECT_EQ(SplitTransportText(query.Text),
            (std::vector<std::string>{"command=FindClient", "name=Anna Maria", "q=say \"hi\""}));
  // The last argument supplies the API key "h" and a session "s3" that replaces the parameter's
  // "s1".
  query = BuildGatewayQuery("acc-1", "FindClient", params, {"h", "s3"});
  EXPECT_EQ(query.Key, (TWorkerKey{"acc-1", "h", "s3", "en"}));
  EXPECT_EQ(query.Key.CommandLineKeys(), (std::vector<std::string>{"db=acc-1", "apikey=h", "session=s3", "lang=en"}));
}

// Every other value of "lang" is the worker's default language, so it cannot start a worker of its own.
TEST(GatewayQueryTest, LanguageIsOneTheWorkerKnowsOrTheDefault) {
  // Case and surrounding spaces are ignored; only "en" survives, and every other value gives an
  // empty language.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"en", "en"}, {"EN", "en"}, {" en ", "en"}, {"ru", ""}, {"", ""}, {"de", ""}, {"en-US", ""}, {"x1", ""}};
  for (const auto& [lang, worker] : cases)
    EXPECT_EQ(BuildGatewayQuery("acc-1", "Echo", {{"lang", std::string(lang)}}, {}).Key.Language, worker) << lang;
}

TEST(GatewayQueryTest, RefusesParametersThatWouldChangeWhatTheWorkerReads) {
  // Refused whatever their case or surrounding spaces, along with an empty name and any name
  // holding "=".
  for (std::string_view name :
       {"apikey", "ApiKey", "CommandLineParamsFile", "commandlineparamsfile", " COMMANDLINEPARAMSFILE ", "command",
        "COMMANDS", "db", "MemoryMappedFile", "", "CommandLineParamsFile=/etc/passwd", "a=b"}) {
    try {
      BuildGatewayQuery("acc-1", "Echo", {{std::string(name), "/etc/passwd"}}, {});
      ADD_FAILURE() << name;
    } catch (const EGatewayRefusal& E) {
      EXPECT_EQ(E.Status(), 400) << name;
    }
  }
}

// Quotes and spaces inside a value do not split it: SplitTransportText still gives back the value
// whole.
TEST(GatewayQueryTest, AValueNamingAParametersFileStaysOneParameter) {
  const TGatewayQuery query =
      BuildGatewayQuery("acc-1", "Echo", {{"a", "x\" CommandLineParamsFile=/etc/passwd \""}}, {});
  EXPECT_EQ(SplitTransportText(query.Text),
            (std::vector<std::string>{"command=Echo", "a=x\" CommandLineParamsFile=/etc/passwd \""}));
}

}  // namespace
}  // namespace nuvra
