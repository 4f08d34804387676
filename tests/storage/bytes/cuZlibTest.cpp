// zlib streams: default-level output, exact-stream decompression, and the bound on decompressed size.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "HexBytes.h"
#include "cuException.h"
#include "cuZlib.h"

namespace nuvra {
namespace {

using test::FromHex;
using test::ToHex;

TEST(ZlibTest, CompressesAtTheDefaultLevelWithAFifteenBitWindow) {
  // Python's zlib.compress with its defaults gives the same stream.
  EXPECT_EQ(ToHex(ZlibCompress("hello hello hello hello")), "789ccb48cdc9c957c8402701680308b1");
}

TEST(ZlibTest, RoundTripsSmallAndLargeData) {
  std::string large;
  for (std::int64_t index = 0; index < 300000; ++index) large += std::to_string(index * 7919 % 1000);
  for (const std::string& data : {std::string(), std::string("x"), std::string(1, '\0'), large}) {
    EXPECT_EQ(ZlibDecompress(ZlibCompress(data)), data);
  }
}

TEST(ZlibTest, RefusesDamagedStreams) {
  const std::string packed = FromHex("789ccb48cdc9c957c8402701680308b1");
  const std::string cases[] = {
      "",                                        // no stream at all
      packed.substr(0, packed.size() - 1),       // check value cut short
      packed.substr(0, 2),                       // header only
      packed + "x",                              // bytes after the stream
      "\x78\x9c\xff\xff",                        // invalid block type
      std::string(packed).replace(15, 1, "\0"),  // wrong check value
  };
  for (const std::string& damaged : cases) {
    EXPECT_THROW(ZlibDecompress(damaged), ECompressionError) << ToHex(damaged);
  }
}

TEST(ZlibTest, StopsAtTheAllowedSize) {
  const std::string packed = ZlibCompress(std::string(1 << 20, 'a'));
  EXPECT_EQ(ZlibDecompress(packed, 1 << 20).size(), std::size_t(1) << 20);
  try {
    ZlibDecompress(packed, (1 << 20) - 1);
    FAIL() << "no error";
  } catch (const ECompressionError& E) {
    EXPECT_STREQ(E.what(), "zlib error: data exceeds 1048575 bytes");
  }
}

}  // namespace
}  // namespace nuvra
