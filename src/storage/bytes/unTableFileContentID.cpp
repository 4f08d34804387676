/*
 * Derives a content identifier, a lowercase SHA-256 hex string, from a table file's data in any of
 * four format versions. Each version skips its header fields, decrypting the rest first in the
 * three older formats, and hashes the bytes that follow. The two oldest formats decompress their
 * data and text blocks and join two digests. GetContentIDFromFileBytes first checks the file's
 * format marker against the expected format, then passes the remaining bytes to
 * GetContentIDFromData.
 */
#include "unTableFileContentID.h"

#include "cuColumnCodec.h"
#include "cuFileBytes.h"
#include "cuSealedBlock.h"
#include "unTableFileErrors.h"

namespace nuvra {

namespace {

// A view of the unread bytes; it is valid only while the reader's buffer lives.
std::string_view RestOf(const TCodecReader& AStream) {
  return std::string_view(reinterpret_cast<const char*>(AStream.Position()), AStream.Remaining());
}

void SkipChecksum(TCodecReader& AStream) { AStream.ReadBytes(cDigestPrefixSize); }

// A text of the row format: a signed 32-bit byte count (below 1 for the empty text) and UTF-8 bytes.
std::string ReadInt32Text(TCodecReader& AStream) {
  const auto size = static_cast<std::int32_t>(AStream.ReadUInt32LE());
  if (size < 1) return {};
  return std::string(reinterpret_cast<const char*>(AStream.ReadBytes(static_cast<std::size_t>(size))),
                     static_cast<std::size_t>(size));
}

std::string ByColumnsV3ContentID(TCodecReader& AStream) {
  ReadUTF8String(AStream);
  SkipChecksum(AStream);
  // The sealed block is stepped over without being opened, and the bytes after it are hashed as
  // stored, so this version needs no cipher.
  ReadSealedBlockBytes(AStream);
  return Sha256Hex(RestOf(AStream));
}

// The rest of a file of an older format after its key text, decrypted when the key text is not empty.
std::string DecryptedRest(const TCodecReader& AStream, std::string_view AKeyText) {
  // An empty key text leaves the rest as it is; otherwise its first 16 bytes are taken as the IV.
  return DecryptBehindIV(RestOf(AStream), TTableFileCipher(AKeyText));
}

// The header's compressed block of "By columns v2", skipped unread.
void SkipIntVarBlock(TCodecReader& AStream) {
  const std::int32_t length = ReadIntVar(AStream);
  // Uses the same bounds as ReadCompressedBlock, but skips the block without decompressing it.
  if (length < 0 || static_cast<std::size_t>(length) > AStream.Remaining()) RaiseInvalidFileStructure();
  AStream.ReadBytes(static_cast<std::size_t>(length));
}

std::string ByColumnsV2ContentID(TCodecReader& AStream) {
  const std::string data = DecryptedRest(AStream, ReadUTF8String(AStream));
  TCodecReader reader(data);
  SkipChecksum(reader);
  SkipIntVarBlock(reader);
  return Sha256Hex(RestOf(reader));
}

// The two digests of the older formats: the data block after its header text, then the text block.
template <typename TReadHeaderText>
std::string DataAndTextContentID(std::string_view ADataBlock, std::string_view ATextBlock,
                                 TReadHeaderText AReadHeaderText) {
  TCodecReader data(ADataBlock);
  AReadHeaderText(data);
  // Two 64-digit digests are joined, so these formats yield 128 hex digits.
  return Sha256Hex(RestOf(data)) + Sha256Hex(ATextBlock);
}

std::string ByColumnsContentID(TCodecReader& AStream) {
  const std::string rest = DecryptedRest(AStream, ReadUTF8String(AStream));
  TCodecReader reader(rest);
  const std::string dataBlock = ReadCompressedBlock(reader, TCompressedLengthForm::clfIntVar);
  const std::string textBlock = ReadCompressedBlock(reader, TCompressedLengthForm::clfIntVar);
  // Bytes after the text block make the data invalid in this format.
  if (!reader.AtEnd()) RaiseInvalidFileStructure();
  return DataAndTextContentID(dataBlock, textBlock, [](TCodecReader& AData) { ReadUTF8String(AData); });
}

// Same scheme as ByColumnsContentID, with the row format's 32-bit texts and fixed 32-bit block
// lengths.
std::string ByRowsContentID(TCodecReader& AStream) {
  const std::string rest = DecryptedRest(AStream, ReadInt32Text(AStream));
  TCodecReader reader(rest);
  const std::string dataBlock = ReadCompressedBlock(reader, TCompressedLengthForm::clfInt32);
  const std::string textBlock = ReadCompressedBlock(reader, TCompressedLengthForm::clfInt32);
  return DataAndTextContentID(dataBlock, textBlock, [](TCodecReader& AData) { ReadInt32Text(AData); });
}

}  // namespace

std::string GetContentIDFromData(std::string_view AData, const TNuvraTableSaveFormatClass& AFormat) {
  TCodecReader reader(AData);
  switch (AFormat.Version) {
    case cByColumnsV3FormatVersion: return ByColumnsV3ContentID(reader);
    case cByColumnsV2FormatVersion: return ByColumnsV2ContentID(reader);
    case cByColumnsFormatVersion: return ByColumnsContentID(reader);
    case cByRowsFormatVersion: return ByRowsContentID(reader);
    default: RaiseInvalidFileFormat();
  }
}

std::string GetContentIDFromFileBytes(std::string_view AFile, const TNuvraTableSaveFormatClass& AFormat) {
  TCodecReader reader(AFile);
  const TNuvraTableSaveFormatClass* format = TableSaveFormats().GetFromStream(reader);
  // Data whose marker is unknown, or names a different version, is rejected before any content is
  // read.
  if (format == nullptr || format->Version != AFormat.Version) RaiseInvalidFileFormat();
  return GetContentIDFromData(RestOf(reader), AFormat);
}

std::string GetContentIDFromFile(const std::string& AFileName, const TNuvraTableSaveFormatClass& AFormat) {
  return GetContentIDFromFileBytes(ReadFileBytes(AFileName), AFormat);
}

}  // namespace nuvra
