/*
 * Checks hex text in both directions. BytesToHex writes two digits per byte, upper case unless
 * lower case is asked for. HexToBytes accepts either case but refuses odd lengths, non-hex
 * characters and spaces, and on refusal leaves its output untouched.
 */
#include "cuHexText.h"

#include <gtest/gtest.h>

namespace nuvra {
namespace {

TEST(HexText, WritesTwoDigitsPerByteInTheAskedCase) {
  // The length argument keeps the leading zero byte, where a plain C string would stop.
  const std::string bytes("\x00\x0f\xa5\xff", 4);
  EXPECT_EQ(BytesToHex(bytes), "000FA5FF");
  EXPECT_EQ(BytesToHex(bytes, THexCase::hcLower), "000fa5ff");
  EXPECT_EQ(BytesToHex(""), "");
}

TEST(HexText, ReadsEitherCaseAndRefusesWhatIsNotHex) {
  struct TCase {
    const char* Hex;
    bool Valid;
    std::string Bytes;
  };
  // Expecting "kept" for a failing case shows the output was not touched, while an empty text is
  // valid and clears it.
  for (const TCase& c : {TCase{"00Ffa5", true, std::string("\x00\xff\xa5", 3)}, TCase{"", true, ""},
                         TCase{"abc", false, "kept"}, TCase{"0g", false, "kept"}, TCase{" 0", false, "kept"}}) {
    std::string bytes = "kept";
    EXPECT_EQ(HexToBytes(c.Hex, bytes), c.Valid) << c.Hex;
    EXPECT_EQ(bytes, c.Bytes) << c.Hex;
  }
}

}  // namespace
}  // namespace nuvra
