/*
 * Writes a transaction document as a four-byte signature followed by the zlib-compressed text,
 * which is UTF-8 with a byte-order mark, and reads such bytes back into a document. Decoding
 * checks the first four bytes against the two accepted signatures. On a match it decompresses the
 * rest with a size cap; otherwise it parses the whole buffer as plain text. SignatureBytes and
 * ReadSignature both use little-endian order, so what one writes the other reads back unchanged.
 */
#include "unTransactionFileFormat.h"

#include "cuException.h"
#include "cuKnot.h"
#include "cuLocalization.h"
#include "cuText.h"
#include "cuZlib.h"

namespace nuvra {

namespace {

constexpr TLocalizedText InvalidFileHeaderText{"Invalid file header", "Неверный заголовок файла"};
constexpr std::size_t SignatureSize = 4;

std::string SignatureBytes(std::int32_t ASignature) {
  const auto value = static_cast<std::uint32_t>(ASignature);
  std::string bytes(SignatureSize, '\0');
  // Byte i holds bits 8i to 8i+7 of the value, so the lowest byte is written first.
  for (std::size_t i = 0; i < SignatureSize; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// The first four bytes as a little-endian integer; missing bytes count as 0.
std::int32_t ReadSignature(std::string_view ABytes) {
  std::uint32_t value = 0;
  // The loop stops at the buffer's end, so a buffer shorter than four bytes yields a partial value
  // and never reads past the data.
  for (std::size_t i = 0; i < SignatureSize && i < ABytes.size(); ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(ABytes[i])) << (8 * i);
  return static_cast<std::int32_t>(value);
}

bool StartsWithUtf8Mark(std::string_view ABytes) { return ABytes.starts_with("\xEF\xBB\xBF"); }

}  // namespace

std::string EncodeTransactionFile(const TKnot& ADocument) {
  std::string text = ByteOrderMark(TTextEncoding::teUtf8) + ADocument.AsText();
  return SignatureBytes(cTransactionSignature) + ZlibCompress(text);
}

void DecodeTransactionFile(std::string_view ABytes, TKnot& ADocument) {
  const std::int32_t signature = ReadSignature(ABytes);
  // The size check comes first: for a buffer shorter than four bytes, substr(SignatureSize) would
  // throw std::out_of_range.
  if (ABytes.size() >= SignatureSize && (signature == cTransactionSignature || signature == cTransactionSignatureAlt)) {
    // Decompression refuses output larger than cMaxTransactionTextSize.
    ADocument.LoadFromBuffer(ZlibDecompress(ABytes.substr(SignatureSize), cMaxTransactionTextSize));
    if (ADocument.IsInvalidStructure()) throw Exception("Invalid file structure");
    return;
  }
  // Anything without a known signature is parsed as UTF-8 text, and the loader is told whether the
  // buffer starts with a byte-order mark.
  ADocument.LoadFromBuffer(ABytes, TTextEncoding::teUtf8, StartsWithUtf8Mark(ABytes));
  if (ADocument.IsInvalidStructure())
    throw Exception(GetLocalizedText(InvalidFileHeaderText) + ": " + std::to_string(signature));
}

}  // namespace nuvra
