/*
 * Checks URLEncode against a table: letters, digits and the listed punctuation stay as they are, a
 * space becomes a plus sign, and every other byte, each byte of non-ASCII text included, becomes
 * its own upper-case percent escape.
 */
#include "cuURLEncode.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace nuvra {
namespace {

TEST(URLEncode, KeepsTheSafeCharactersAndEscapesTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"AZaz09", "AZaz09"},
      {"!$'()*-.@_", "!$'()*-.@_"},
      {"a b", "a+b"},
      {"a+b&c=d/e?f#g%h~i", "a%2Bb%26c%3Dd%2Fe%3Ff%23g%25h%7Ei"},
      {"Иван Петров", "%D0%98%D0%B2%D0%B0%D0%BD+%D0%9F%D0%B5%D1%82%D1%80%D0%BE%D0%B2"},
      {"\r\n\"", "%0D%0A%22"},
      {"€", "%E2%82%AC"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(URLEncode(text), expected) << text;
}

}  // namespace
}  // namespace nuvra
