/*
 * Tests the random helpers: bytes, bounded numbers and version-4 GUIDs with their text form.
 */
#include "cuRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <set>

namespace nuvra {
namespace {

TEST(RandomBytes, FillsTheWholeBufferWithVaryingBytes) {
  std::array<unsigned char, 4096> buffer{};
  RandomBytes(buffer.data(), buffer.size());
  std::set<unsigned char> distinct(buffer.begin(), buffer.end());
  // 4096 random bytes take nearly all 256 values; a buffer left partly unwritten would not.
  EXPECT_GT(distinct.size(), 200u);
  std::array<unsigned char, 4096> second{};
  RandomBytes(second.data(), second.size());
  // Two 4096-byte draws that come out equal would point to a fixed or reused source.
  EXPECT_NE(buffer, second);
}

TEST(RandomBytes, AcceptsAnEmptyRequest) { EXPECT_NO_THROW(RandomBytes(nullptr, 0)); }

TEST(RandomBelow, StaysInRangeAndReachesEveryValue) {
  std::array<int, 62> counts{};
  for (int i = 0; i < 62000; ++i) {
    const std::uint32_t value = RandomBelow(62);
    ASSERT_LT(value, 62u);
    ++counts[value];
  }
  // Expected 1000 each; the bounds are many standard deviations wide.
  for (int count : counts) {
    EXPECT_GT(count, 800);
    EXPECT_LT(count, 1200);
  }
  // Bounds of 1 and of 0 are both expected to give 0 rather than fail.
  EXPECT_EQ(RandomBelow(1), 0u);
  EXPECT_EQ(RandomBelow(0), 0u);
}

TEST(NewGUID, IsVersionFourVariantOneAndNew) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const TGUID guid = NewGUID();
    // The top four bits of D3 hold the version 4, and the top two bits of D4[0] hold the variant
    // bits 10.
    EXPECT_EQ(guid.D3 >> 12, 4);
    EXPECT_EQ(guid.D4[0] >> 6, 2);
    EXPECT_TRUE(seen.insert(GUIDToString(guid)).second);
  }
}

TEST(GUIDToString, WritesTheBracedUpperCaseForm) {
  const TGUID guid{0x0123ABCD, 0x45EF, 0x6789, {0xAB, 0xCD, 0x01, 0x23, 0x45, 0x67, 0x89, 0xEF}};
  EXPECT_EQ(GUIDToString(guid), "{0123ABCD-45EF-6789-ABCD-0123456789EF}");
  EXPECT_EQ(GUIDToString(TGUID{}), "{00000000-0000-0000-0000-000000000000}");
  // The [89AB] group is the variant as it shows in text.
  const std::regex form("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
  EXPECT_TRUE(std::regex_match(GUIDToString(NewGUID()), form));
}

}  // namespace
}  // namespace nuvra
