/*
 * Frames byte blocks in table files. Compressed blocks carry a length in one of three encodings,
 * then a zlib stream. Sealed blocks carry a WriteInt64Var length, the 16-byte SHA-256 prefix of
 * the plaintext, and the ciphertext made with that prefix as IV. Each reader checks a length
 * against the bytes left before taking a view. The views the Bytes functions return point into the
 * reader's buffer.
 */
#include "cuSealedBlock.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "cuColumnCodec.h"
#include "unTableFileErrors.h"

namespace nuvra {

namespace {

// Rejects lengths the chosen form cannot hold before anything is written. The 64-bit form accepts
// up to INT64_MAX and the other two forms up to 2147483647, so a 3 GB stream in clfInt32 raises
// instead of being stored as a negative number.
void WriteLength(TCodecWriter& AStream, std::size_t ALength, TCompressedLengthForm AForm) {
  const std::size_t limit = AForm == TCompressedLengthForm::clfInt64Var
                                ? std::size_t(std::numeric_limits<std::int64_t>::max())
                                : std::size_t(std::numeric_limits<std::int32_t>::max());
  if (ALength > limit) RaiseValueOutOfRange();
  switch (AForm) {
    case TCompressedLengthForm::clfInt64Var: WriteInt64Var(AStream, static_cast<std::int64_t>(ALength)); break;
    case TCompressedLengthForm::clfIntVar: WriteIntVar(AStream, static_cast<std::int32_t>(ALength)); break;
    case TCompressedLengthForm::clfInt32: AStream.WriteUInt32LE(static_cast<std::uint32_t>(ALength)); break;
  }
}

// The compressed length as stored; the fixed form treats every value below 1 as 0.
std::int64_t ReadLength(TCodecReader& AStream, TCompressedLengthForm AForm) {
  switch (AForm) {
    case TCompressedLengthForm::clfInt64Var: return ReadInt64Var(AStream);
    case TCompressedLengthForm::clfIntVar: return ReadIntVar(AStream);
    case TCompressedLengthForm::clfInt32:
      return std::max<std::int64_t>(0, static_cast<std::int32_t>(AStream.ReadUInt32LE()));
  }
  // Reached only for a form value outside the three enumerators.
  RaiseInvalidFileStructure();
}

// A WriteInt64Var length that must lie between AMinimum and the bytes left, and the bytes it counts.
std::string_view ReadBoundedBytes(TCodecReader& AStream, std::int64_t AMinimum) {
  const std::int64_t length = ReadInt64Var(AStream);
  // AMinimum is at least 1 for both callers, so a length that passes the first test is positive
  // and the unsigned cast compares it correctly with Remaining.
  if (length < AMinimum || static_cast<std::uint64_t>(length) > AStream.Remaining()) RaiseInvalidFileStructure();
  const auto size = static_cast<std::size_t>(length);
  return std::string_view(reinterpret_cast<const char*>(AStream.ReadBytes(size)), size);
}

}  // namespace

void WriteCompressedBlock(TCodecWriter& AStream, std::string_view ABytes, TCompressedLengthForm AForm) {
  if (ABytes.empty()) {
    WriteLength(AStream, 0, AForm);
    return;
  }
  const std::string packed = ZlibCompress(ABytes);
  WriteLength(AStream, packed.size(), AForm);
  AStream.WriteBytes(packed.data(), packed.size());
}

std::string ReadCompressedBlock(TCodecReader& AStream, TCompressedLengthForm AForm, std::size_t AMaxSize) {
  const std::int64_t length = ReadLength(AStream, AForm);
  // The negative test matters for the variable forms; ReadLength has already turned any negative
  // fixed-form value into 0.
  if (length < 0 || static_cast<std::uint64_t>(length) > AStream.Remaining()) RaiseInvalidFileStructure();
  // A zero length has no zlib stream behind it, which matches WriteCompressedBlock writing only
  // the length for empty input.
  if (length == 0) return {};
  const auto size = static_cast<std::size_t>(length);
  const auto* packed = reinterpret_cast<const char*>(AStream.ReadBytes(size));
  return ZlibDecompress(std::string_view(packed, size), AMaxSize);
}

void WriteSealedBlock(TCodecWriter& AStream, std::string_view APlain, const TTableFileCipher& ACipher) {
  const TDigestPrefix prefix = Sha256Prefix(APlain);
  // Encryption keeps the length, so the count written below is 16 plus the plaintext length: 116
  // for a 100-byte plaintext.
  const std::string sealed = ACipher.Encrypt(APlain, prefix);
  WriteInt64Var(AStream, static_cast<std::int64_t>(prefix.size() + sealed.size()));
  AStream.WriteBytes(prefix.data(), prefix.size());
  AStream.WriteBytes(sealed.data(), sealed.size());
}

std::string_view ReadSealedBlockBytes(TCodecReader& AStream) { return ReadBoundedBytes(AStream, cDigestPrefixSize); }

std::string OpenSealedBlock(std::string_view ABlock, const TTableFileCipher& ACipher) {
  if (ABlock.size() < cDigestPrefixSize) RaiseInvalidFileStructure();
  TCipherIV iv;
  // The IV is the stored digest prefix; the size check above guarantees these 16 bytes exist.
  std::copy_n(reinterpret_cast<const std::uint8_t*>(ABlock.data()), iv.size(), iv.begin());
  return ACipher.Decrypt(ABlock.substr(cDigestPrefixSize), iv);
}

std::string ReadSealedBlock(TCodecReader& AStream, const TTableFileCipher& ACipher) {
  return OpenSealedBlock(ReadSealedBlockBytes(AStream), ACipher);
}

std::string_view ReadFieldBlockBytes(TCodecReader& AStream) { return ReadBoundedBytes(AStream, 1); }

}  // namespace nuvra
