// Compressed and sealed blocks of table files: byte forms, length checks and the texts of their errors.

#include <gtest/gtest.h>

#include <string>

#include "HexBytes.h"
#include "cuColumnCodec.h"
#include "cuException.h"
#include "cuSealedBlock.h"

namespace nuvra {
namespace {

using test::FromHex;
using test::ToHex;

// Runs ARead and returns the message of the Exception it raises ("" when none).
template <typename TRead>
std::string ErrorOf(TRead ARead) {
  // Catches only Exception; any other type escapes and errors the test. The text returned is
  // what(), the same text the cases below compare against.
  try {
    ARead();
  } catch (const Exception& E) {
    return E.what();
  }
  return "";
}

TEST(SealedBlockTest, EncryptedBlockMatchesIndependentVector) {
  // L = 35 (WriteInt64Var 46), the first 16 bytes of SHA-256 of the plaintext, the AES body under SHA-256 of
  // "DB-1" with those bytes as IV; computed with Python's hashlib and the openssl tool.
  const std::string expected = "46f25e937855d34eb29b2fbb09e2c24637c94a903348269d150d5485fbfa19c5ab883fc0";
  const TTableFileCipher cipher("DB-1");
  TCodecWriter writer;
  // The 35 is the 16-byte digest prefix plus the 19 plaintext characters, so encryption adds no
  // padding.
  WriteSealedBlock(writer, "hello sealed block!", cipher);
  EXPECT_EQ(ToHex(writer.Bytes()), expected);
  TCodecReader reader(writer.Bytes());
  EXPECT_EQ(ReadSealedBlock(reader, cipher), "hello sealed block!");
  // AtEnd shows the length prefix bounds the read exactly.
  EXPECT_TRUE(reader.AtEnd());
}

TEST(SealedBlockTest, PlainBlockIsDigestPrefixAndPlaintext) {
  TCodecWriter writer;
  // With an empty key text the body is stored as is. 0x26 is zig-zag 19, which is 16 + 3. It is
  // followed by the first 16 bytes of SHA-256 of "abc" (the same prefix the crypto test checks),
  // then "abc" itself as 616263.
  WriteSealedBlock(writer, "abc", TTableFileCipher(""));
  EXPECT_EQ(ToHex(writer.Bytes()), "26ba7816bf8f01cfea414140de5dae2223616263");
}

TEST(SealedBlockTest, RoundTripsEmptyAndLongPlaintexts) {
  const TTableFileCipher cipher("Ключ");
  // The empty plaintext gives a body of the digest prefix alone. The 1004-byte one is 62 whole
  // 16-byte blocks plus a 12-byte tail.
  for (const std::string& plain : {std::string(), std::string(1000, 'q') + "tail"}) {
    TCodecWriter writer;
    WriteSealedBlock(writer, plain, cipher);
    TCodecReader reader(writer.Bytes());
    EXPECT_EQ(ReadSealedBlock(reader, cipher), plain);
  }
}

// A sealed block whose WriteInt64Var length is ALength, followed by AFollowing bytes.
std::string BlockWithLength(std::int64_t ALength, std::size_t AFollowing) {
  TCodecWriter writer;
  WriteInt64Var(writer, ALength);
  // TakeBytes yields the encoded length as a string. AFollowing filler bytes of 0x5a follow it, so
  // each case controls how many bytes remain after the length.
  return writer.TakeBytes() + std::string(AFollowing, '\x5a');
}

struct TLengthCase {
  std::int64_t Length;
  std::size_t Following;
  const char* SealedError;  // of ReadSealedBlock ("" when it reads)
  const char* FieldError;   // of ReadFieldBlockBytes
  friend void PrintTo(const TLengthCase& ACase, std::ostream* AOut) {
    *AOut << "length " << ACase.Length << ", " << ACase.Following << " bytes following";
  }
};

class BlockLengthTest : public testing::TestWithParam<TLengthCase> {};

// Both readers run on fresh readers over the same bytes. When the field reader succeeds, the
// nested check also requires it to return exactly Length bytes.
TEST_P(BlockLengthTest, ChecksTheLengthAgainstTheBytesLeft) {
  const std::string bytes = BlockWithLength(GetParam().Length, GetParam().Following);
  EXPECT_EQ(ErrorOf([&] {
              TCodecReader reader(bytes);
              ReadSealedBlock(reader, TTableFileCipher("k"));
            }),
            GetParam().SealedError);
  EXPECT_EQ(ErrorOf([&] {
              TCodecReader reader(bytes);
              EXPECT_EQ(ReadFieldBlockBytes(reader).size(), static_cast<std::size_t>(GetParam().Length));
            }),
            GetParam().FieldError);
}

// The sealed reader needs at least the 16-byte digest prefix, so lengths 1 and 15 fail there while
// the field reader accepts them. Both readers reject 0, any negative length, and any length past
// the bytes left, such as 17 with 16 present or INT64_MAX.
INSTANTIATE_TEST_SUITE_P(
    Lengths, BlockLengthTest,
    testing::Values(TLengthCase{15, 15, "Invalid file structure", ""},  // shorter than the digest prefix
                    TLengthCase{16, 16, "", ""},                        // the empty plaintext
                    TLengthCase{17, 16, "Invalid file structure", "Invalid file structure"},  // beyond the data
                    TLengthCase{0, 0, "Invalid file structure", "Invalid file structure"},
                    TLengthCase{-1, 40, "Invalid file structure", "Invalid file structure"},
                    TLengthCase{1, 1, "Invalid file structure", ""},
                    TLengthCase{INT64_MAX, 40, "Invalid file structure", "Invalid file structure"},
                    TLengthCase{INT64_MIN, 40, "Invalid file structure", "Invalid file structure"}));

// Sixteen bytes are the digest prefix alone, which leaves an empty ciphertext, and the reader
// stops right after them.
TEST(SealedBlockTest, SixteenBytesOpenToTheEmptyPlaintext) {
  const std::string bytes = BlockWithLength(16, 16);
  TCodecReader reader(bytes);
  EXPECT_EQ(ReadSealedBlock(reader, TTableFileCipher("k")), "");
  EXPECT_TRUE(reader.AtEnd());
}

TEST(SealedBlockTest, OpeningFewerThanSixteenBytesFails) {
  // OpenSealedBlock takes a body with no length in front. It still needs 16 bytes, even with an
  // empty key text.
  EXPECT_EQ(ErrorOf([] { OpenSealedBlock(std::string(15, 'x'), TTableFileCipher("")); }), "Invalid file structure");
}

TEST(SealedBlockTest, MissingLengthIsAReadError) {
  EXPECT_EQ(ErrorOf([] {
              // With no bytes at all the length itself cannot be read, so the error is a read
              // error rather than a structure error.
              TCodecReader reader("");
              ReadSealedBlock(reader, TTableFileCipher(""));
            }),
            "Stream read error");
}

struct TFormCase {
  TCompressedLengthForm Form;
  const char* EmptyHex;
  friend void PrintTo(const TFormCase& ACase, std::ostream* AOut) {
    static constexpr const char* cNames[] = {"clfInt64Var", "clfIntVar", "clfInt32"};
    *AOut << cNames[static_cast<int>(ACase.Form)];
  }
};

class CompressedBlockTest : public testing::TestWithParam<TFormCase> {};

// A zero length carries no stream after it. clfInt32 spends four fixed bytes on that length, while
// the variable forms spend one.
TEST_P(CompressedBlockTest, EmptyInputIsALengthOfZeroAndNothingElse) {
  TCodecWriter writer;
  WriteCompressedBlock(writer, "", GetParam().Form);
  EXPECT_EQ(ToHex(writer.Bytes()), GetParam().EmptyHex);
  TCodecReader reader(writer.Bytes());
  EXPECT_EQ(ReadCompressedBlock(reader, GetParam().Form), "");
  EXPECT_TRUE(reader.AtEnd());
}

TEST_P(CompressedBlockTest, RoundTripsAndEndsAfterTheStream) {
  TCodecWriter writer;
  WriteCompressedBlock(writer, "hello hello hello hello", GetParam().Form);
  // A trailing byte that must remain unread shows the reader stops at the declared length.
  writer.WriteByte(0xEE);
  TCodecReader reader(writer.Bytes());
  EXPECT_EQ(ReadCompressedBlock(reader, GetParam().Form), "hello hello hello hello");
  EXPECT_EQ(reader.Remaining(), 1u);
}

TEST_P(CompressedBlockTest, LengthBeyondTheDataIsInvalidStructure) {
  TCodecWriter writer;
  WriteCompressedBlock(writer, "hello hello hello hello", GetParam().Form);
  // Drops the last byte, so the declared length now runs past the bytes left.
  const std::string bytes = writer.Bytes().substr(0, writer.Size() - 1);
  EXPECT_EQ(ErrorOf([&] {
              TCodecReader reader(bytes);
              ReadCompressedBlock(reader, GetParam().Form);
            }),
            "Invalid file structure");
}

INSTANTIATE_TEST_SUITE_P(Forms, CompressedBlockTest,
                         testing::Values(TFormCase{TCompressedLengthForm::clfInt64Var, "00"},
                                         TFormCase{TCompressedLengthForm::clfIntVar, "00"},
                                         TFormCase{TCompressedLengthForm::clfInt32, "00000000"}));

TEST(CompressedBlockTest, Int64VarFormMatchesIndependentBytes) {
  TCodecWriter writer;
  // With no form argument the test name shows the Int64Var form. 0x20 is zig-zag 16, the length of
  // the 16 zlib bytes that follow.
  WriteCompressedBlock(writer, "hello hello hello hello");
  EXPECT_EQ(ToHex(writer.Bytes()), "20789ccb48cdc9c957c8402701680308b1");
}

TEST(CompressedBlockTest, NegativeLengthsDependOnTheForm) {
  // The variable forms refuse a negative length; the fixed form reads anything below 1 as empty.
  EXPECT_EQ(ErrorOf([] {
              TCodecReader reader("\x01");  // zig-zag -1
              ReadCompressedBlock(reader, TCompressedLengthForm::clfIntVar);
            }),
            "Invalid file structure");
  EXPECT_EQ(ErrorOf([] {
              TCodecReader reader("\x03");  // zig-zag -2
              ReadCompressedBlock(reader);
            }),
            "Invalid file structure");
  // These are the four little-endian bytes of -5. The fixed form reads them as an empty block and
  // takes nothing more.
  const std::string minusFive = FromHex("fbffffff");
  TCodecReader reader(minusFive);
  EXPECT_EQ(ReadCompressedBlock(reader, TCompressedLengthForm::clfInt32), "");
  EXPECT_TRUE(reader.AtEnd());
}

TEST(CompressedBlockTest, BadZlibDataIsTheDecompressorsError) {
  // 0x0a is zig-zag 5, so the block is just "not z". Those bytes are not valid zlib, which raises
  // the decompressor's error rather than a structure error.
  const std::string bytes = FromHex("0a") + "not zlib!!";
  TCodecReader reader(bytes);
  EXPECT_THROW(ReadCompressedBlock(reader), ECompressionError);
}

TEST(CompressedBlockTest, DecompressedSizeIsBounded) {
  TCodecWriter writer;
  WriteCompressedBlock(writer, std::string(5000, 'z'));
  TCodecReader reader(writer.Bytes());
  // The third argument caps the decompressed size. 5000 bytes against a cap of 4999 fails by a
  // single byte.
  EXPECT_THROW(ReadCompressedBlock(reader, TCompressedLengthForm::clfInt64Var, 4999), ECompressionError);
}

}  // namespace
}  // namespace nuvra
