// Digests and the table-file cipher, checked against vectors computed with the openssl and Python tools.

#include <gtest/gtest.h>

#include <string>

#include "HexBytes.h"
#include "cuException.h"
#include "cuTableFileCrypto.h"

namespace nuvra {
namespace {

using test::FromHex;
using test::ToHex;

// Copies the fixed-size prefix into a string so ToHex can take it.
std::string ViewOf(const TDigestPrefix& APrefix) { return std::string(APrefix.begin(), APrefix.end()); }

TEST(Sha256Test, KnownDigestsInHexAndPrefix) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The prefix is the first 16 bytes of the full digest, so its hex is the first 32 characters of
  // the line above.
  EXPECT_EQ(ToHex(ViewOf(Sha256Prefix("abc"))), "ba7816bf8f01cfea414140de5dae2223");
}

// The plaintext bytes (i * 37 + 11) mod 256; the key text "Ключ-7f3a"; the IV 00 01 ... 0F.
std::string SamplePlaintext(std::size_t ASize) {
  std::string bytes;
  // Masking with 255 keeps each value a byte. Because 37 is odd, the pattern repeats only every
  // 256 bytes.
  for (std::size_t index = 0; index < ASize; ++index) bytes.push_back(static_cast<char>((index * 37 + 11) & 255));
  return bytes;
}

TCipherIV SampleIV() {
  TCipherIV iv;
  for (std::size_t index = 0; index < iv.size(); ++index) iv[index] = static_cast<std::uint8_t>(index);
  return iv;
}

struct TCipherCase {
  std::size_t Size;
  const char* CipherHex;
  friend void PrintTo(const TCipherCase& ACase, std::ostream* AOut) { *AOut << ACase.Size << " bytes"; }
};

class TableFileCipherKnownAnswerTest : public testing::TestWithParam<TCipherCase> {};

// The cases share leading bytes. Sizes 1 and 15 both start with 60, since CFB-8 from the IV works
// byte by byte. Sizes 16, 17 and 31 share their first whole block, and 17 and 31 share a tail
// start. Size 32 differs from 31 at byte 17, where its second block is encrypted as a whole block.
TEST_P(TableFileCipherKnownAnswerTest, EncryptsCbcBodyAndCfb8TailAndDecryptsBack) {
  const TTableFileCipher cipher("Ключ-7f3a");
  const std::string plain = SamplePlaintext(GetParam().Size);
  const std::string encrypted = cipher.Encrypt(plain, SampleIV());
  EXPECT_EQ(ToHex(encrypted), GetParam().CipherHex);
  EXPECT_EQ(cipher.Decrypt(encrypted, SampleIV()), plain);
}

// Whole blocks only, a tail only (CFB-8 from the IV), and blocks followed by a tail (CFB-8 from the last
// ciphertext block).
INSTANTIATE_TEST_SUITE_P(
    Lengths, TableFileCipherKnownAnswerTest,
    testing::Values(TCipherCase{0, ""}, TCipherCase{1, "60"}, TCipherCase{15, "60897ad296cc03dfef899390a79bc7"},
                    TCipherCase{16, "b246aaad85b4dd262d9010d94811e062"},
                    TCipherCase{17, "b246aaad85b4dd262d9010d94811e06215"},
                    TCipherCase{31, "b246aaad85b4dd262d9010d94811e06215d0d843b6e5b65c583ea1eb1641e2"},
                    TCipherCase{32, "b246aaad85b4dd262d9010d94811e062390c93fdf4240cef79948e014a428fa8"},
                    TCipherCase{45,
                                "b246aaad85b4dd262d9010d94811e062390c93fdf4240cef79948e014a428fa8097ede566f0f"
                                "b7010555410314"}));

// Sizes 0 to 100 cover every remainder mod 16 several times. The size check shows the ciphertext
// is never longer than the plaintext.
TEST(TableFileCipherTest, RoundTripsEveryLengthAroundTheBlockSize) {
  const TTableFileCipher cipher("DB-1");
  for (std::size_t size = 0; size <= 100; ++size) {
    const std::string plain = SamplePlaintext(size);
    const std::string encrypted = cipher.Encrypt(plain, SampleIV());
    ASSERT_EQ(encrypted.size(), size);
    ASSERT_EQ(cipher.Decrypt(encrypted, SampleIV()), plain) << size;
  }
}

TEST(TableFileCipherTest, AnotherKeyTextDoesNotDecrypt) {
  const std::string plain = SamplePlaintext(40);
  const std::string encrypted = TTableFileCipher("DB-1").Encrypt(plain, SampleIV());
  // Another key text returns different bytes rather than raising, so a wrong key is not detected
  // here.
  EXPECT_NE(TTableFileCipher("DB-2").Decrypt(encrypted, SampleIV()), plain);
}

TEST(TableFileCipherTest, EmptyKeyTextLeavesDataAsItIs) {
  const TTableFileCipher cipher("");
  // Only an empty key text is plain; even "x" encrypts. A plain cipher returns the data unchanged
  // in both directions.
  EXPECT_TRUE(cipher.IsPlain());
  EXPECT_FALSE(TTableFileCipher("x").IsPlain());
  EXPECT_EQ(cipher.Encrypt("plain data", SampleIV()), "plain data");
  EXPECT_EQ(cipher.Decrypt("plain data", SampleIV()), "plain data");
}

TEST(DecryptBehindIVTest, TakesTheFirstSixteenBytesAsIV) {
  const TTableFileCipher cipher("Ключ-7f3a");
  const std::string iv(reinterpret_cast<const char*>(SampleIV().data()), 16);
  // The IV followed by the 17-byte ciphertext from the known-answer case opens to the same 17
  // plaintext bytes. Exactly 16 bytes leave an empty ciphertext.
  const std::string data = iv + FromHex("b246aaad85b4dd262d9010d94811e06215");
  EXPECT_EQ(DecryptBehindIV(data, cipher), SamplePlaintext(17));
  EXPECT_EQ(DecryptBehindIV(iv, cipher), "");
}

TEST(DecryptBehindIVTest, PlainDataNeedsNoIVAndShortDataFails) {
  // With an empty key text no IV is read, so three bytes come back whole. With a key, fewer than
  // 16 bytes raise a stream error.
  EXPECT_EQ(DecryptBehindIV("abc", TTableFileCipher("")), "abc");
  EXPECT_THROW(DecryptBehindIV(std::string(15, 'x'), TTableFileCipher("k")), EStreamError);
}

}  // namespace
}  // namespace nuvra
