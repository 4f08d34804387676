/*
 * Checks AnswerToJson on worker answers: the first line becomes "status", and each later line
 * becomes one element of "answer", an object when the line reads as a knot and the line's text
 * otherwise.
 */
#include "unAnswerJson.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

struct TJsonCase {
  std::string_view Answer;
  std::string_view Json;
};

TEST(AnswerJsonTest, KnotsBecomeObjectsWithParametersAndArraysOfSubKnots) {
  // A parameter and sub-knots sharing a name, as C below, keep the parameter under "C" and move
  // the sub-knots to "C[]"; an empty answer gives an empty status and an empty array.
  const TJsonCase cases[] = {
      {"OK\r\n<Result/>\r\n", R"({"status":"OK","answer":[{"Result":{}}]})"},
      {"Invalid API-key\r\n", R"({"status":"Invalid API-key","answer":[]})"},
      {"", R"({"status":"","answer":[]})"},
      {"OK\r\n<Result A=\"1\" B=\"x &amp; y\"><C N=\"1\"/><D/><C N=\"2\"><E/></C></Result>\r\n",
       R"({"status":"OK","answer":[{"Result":{"A":"1","B":"x & y","C":[{"N":"1"},{"N":"2","E":[{}]}],"D":[{}]}}]})"},
      {"OK\r\n<Result C=\"p\"><C/></Result>\r\n", R"({"status":"OK","answer":[{"Result":{"C":"p","C[]":[{}]}}]})"},
      {"OK\r\nplain line\r\n\r\n", R"({"status":"OK","answer":["plain line",""]})"},
      {"OK\r\n<broken\r\n", R"({"status":"OK","answer":["<broken"]})"},
  };
  for (const TJsonCase& c : cases) EXPECT_EQ(AnswerToJson(c.Answer).dump(), c.Json) << c.Answer;
}

}  // namespace
}  // namespace nuvra
