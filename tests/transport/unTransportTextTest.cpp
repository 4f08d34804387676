#include "unTransportText.h"

#include <gtest/gtest.h>

#include "CaseText.h"

namespace nuvra {
namespace {

struct TSplitCase {
  const char* Text;
  std::vector<std::string> Params;
  friend void PrintTo(const TSplitCase& ACase, std::ostream* AOut) { test::PrintQuoted(ACase.Text, *AOut); }
};

class SplitTransportTextTest : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(SplitTransportTextTest, SplitsAsTheFrontEndJoins) {
  EXPECT_EQ(SplitTransportText(GetParam().Text), GetParam().Params);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTransportTextTest,
    ::testing::Values(TSplitCase{"", {}}, TSplitCase{"name=Anna Maria", {"name=Anna", "Maria"}},
                      TSplitCase{"\"name=Anna Maria\"", {"name=Anna Maria"}},
                      TSplitCase{"\"name=Anna\"", {"name=Anna"}},  // quotes go even without a space in the text
                      TSplitCase{"name=\"Anna Maria\"",
                                 {"name=\"Anna", "Maria\""}},  // a quote after "=" does not group
                      TSplitCase{"a  b", {"a", "", "b"}},      // two spaces give an empty item
                      TSplitCase{"a ", {"a", ""}}, TSplitCase{" a", {"", "a"}},
                      TSplitCase{"\"say \"\"hi\"\"\" x", {"say \"hi\"", "x"}},      // doubled quotes stand for one
                      TSplitCase{"\"open quote rest", {"open quote rest"}},         // unclosed quote takes the rest
                      TSplitCase{"\"ab\"cd e", {"abcd", "e"}},                      // text after a closing quote
                      TSplitCase{"v=line1\r\nline2 w", {"v=line1\r\nline2", "w"}},  // line breaks are ordinary
                      TSplitCase{"\xD0\x98\xD0\xBC\xD1\x8F=\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0",
                                 {"\xD0\x98\xD0\xBC\xD1\x8F=\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0"}}));

TEST(JoinTransportTextTest, RoundTripsAwkwardParameters) {
  const std::vector<std::string> params = {"command=Get", "", "a b", "q\"uote", "\"lead", "x\r\ny", "  ", "end"};
  EXPECT_EQ(SplitTransportText(JoinTransportText(params)), params);
}

}  // namespace
}  // namespace nuvra
