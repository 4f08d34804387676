// An answer laid out one element per line joins back into exactly the line the worker answered, so a scenario
// may write it so without comparing less; lines written whole stay as they are.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ElementLines.h"

namespace nuvra::test {
namespace {

struct TLaidOutCase {
  std::string Line;
  std::vector<std::string> Lines;
};

const std::vector<TLaidOutCase> cLaidOutCases{
    {"OK", {"OK"}},
    {"<Result/>", {"<Result/>"}},
    {"<Result><Items/></Result>", {"<Result>", "  <Items/>", "</Result>"}},
    {R"(<Result A="1"><Items><Item ID="I1"><Images><Image Src="a.jpg"/></Images></Item></Items></Result>)",
     {R"(<Result A="1">)", "  <Items>", R"(    <Item ID="I1">)", "      <Images>", R"(        <Image Src="a.jpg"/>)",
      "      </Images>", "    </Item>", "  </Items>", "</Result>"}},
    {"<R><Name>Anna Maria</Name><Empty></Empty></R>",
     {"<R>", "  <Name>Anna Maria</Name>", "  <Empty></Empty>", "</R>"}},
    {R"(<R T="a > b <c/>"><X/></R>)", {R"(<R T="a > b <c/>">)", "  <X/>", "</R>"}},
    {"<R> <X/></R>", {"<R> <X/>", "</R>"}},
    {"<A/><B/>", {"<A/><B/>"}},
};

TEST(ElementLinesTest, LaysOutOneElementPerLineAndJoinsBackExactly) {
  for (const TLaidOutCase& item : cLaidOutCases) {
    SCOPED_TRACE(item.Line);
    EXPECT_EQ(LaidOutElementLines(item.Line), item.Lines);
    EXPECT_EQ(JoinedElementLines(item.Lines), std::vector<std::string>{item.Line});
  }
}

TEST(ElementLinesTest, LeavesLinesThatCloseTheirElementsAsWritten) {
  const std::vector<std::string> written{"OK", "<Result><Items/></Result>", "  <Item/>", "<Open", "  x", ""};
  EXPECT_EQ(JoinedElementLines(written), written);
}

}  // namespace
}  // namespace nuvra::test
