/*
 * Encodes and decodes transaction files. A file written here is a 4-byte little-endian signature
 * followed by zlib data of the document text, with a UTF-8 byte order mark in front. Decoding
 * accepts that form with either of two signatures. Any other start is parsed as plain UTF-8
 * document text, with a note of whether it begins with the mark. Inflated text is capped at
 * cMaxTransactionTextSize.
 */
#include "unTransactionFileFormat.h"

#include <zlib.h>

#include <limits>

#include "cuException.h"
#include "cuKnot.h"
#include "cuLocalization.h"
#include "cuText.h"

namespace nuvra {

namespace {

constexpr TLocalizedText InvalidFileHeaderText{"Invalid file header", "Неверный заголовок файла"};
constexpr std::size_t SignatureSize = 4;

[[noreturn]] void RaiseZlibError(int ACode) {
  throw ECompressionError(std::string("zlib error ") + std::to_string(ACode) + ": " + zError(ACode));
}

std::string SignatureBytes(std::int32_t ASignature) {
  const auto value = static_cast<std::uint32_t>(ASignature);
  std::string bytes(SignatureSize, '\0');
  // For example, 0x01020304 gives the bytes 04 03 02 01.
  for (std::size_t i = 0; i < SignatureSize; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// The first four bytes as a little-endian integer; missing bytes count as 0.
std::int32_t ReadSignature(std::string_view ABytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < SignatureSize && i < ABytes.size(); ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(ABytes[i])) << (8 * i);
  return static_cast<std::int32_t>(value);
}

void AppendCompressed(std::string& AOut, std::string_view AText) {
  const std::size_t start = AOut.size();
  // The output is grown to zlib's worst-case bound first, then shrunk to the size compress2
  // actually wrote.
  uLongf size = compressBound(static_cast<uLong>(AText.size()));
  AOut.resize(start + size);
  const int code = compress2(reinterpret_cast<Bytef*>(AOut.data() + start), &size,
                             reinterpret_cast<const Bytef*>(AText.data()), static_cast<uLong>(AText.size()),
                             Z_DEFAULT_COMPRESSION);
  if (code != Z_OK) RaiseZlibError(code);
  AOut.resize(start + size);
}

// The inflated stream; refuses a stream that ends early or expands beyond cMaxTransactionTextSize.
std::string Decompress(std::string_view APacked) {
  z_stream stream{};
  if (const int code = inflateInit(&stream); code != Z_OK) RaiseZlibError(code);
  // zlib's input pointer is non-const, but inflate only reads through it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(APacked.data()));
  stream.avail_in = static_cast<uInt>(APacked.size());
  std::string text;
  char buffer[65536];
  int code;
  do {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    code = inflate(&stream, Z_NO_FLUSH);
    if (code != Z_OK && code != Z_STREAM_END) {
      inflateEnd(&stream);
      // Z_BUF_ERROR here means the input ran out before the end of the stream, so it is reported
      // as a data error.
      RaiseZlibError(code == Z_BUF_ERROR ? Z_DATA_ERROR : code);
    }
    const std::size_t produced = sizeof buffer - stream.avail_out;
    // The limit is checked for each output chunk before appending, so the text never grows past
    // cMaxTransactionTextSize.
    if (text.size() + produced > cMaxTransactionTextSize) {
      inflateEnd(&stream);
      throw ECompressionError("Decompressed text exceeds " + std::to_string(cMaxTransactionTextSize) + " bytes");
    }
    text.append(buffer, produced);
  } while (code != Z_STREAM_END);
  inflateEnd(&stream);
  return text;
}

bool StartsWithUtf8Mark(std::string_view ABytes) { return ABytes.starts_with("\xEF\xBB\xBF"); }

}  // namespace

std::string EncodeTransactionFile(const TKnot& ADocument) {
  std::string text = ByteOrderMark(TTextEncoding::teUtf8) + ADocument.AsText();
  std::string bytes = SignatureBytes(cTransactionSignature);
  AppendCompressed(bytes, text);
  return bytes;
}

void DecodeTransactionFile(std::string_view ABytes, TKnot& ADocument) {
  const std::int32_t signature = ReadSignature(ABytes);
  // The size test keeps input shorter than four bytes, whose missing bytes read as 0, from being
  // taken as compressed.
  if (ABytes.size() >= SignatureSize &&
      (signature == cTransactionSignature || signature == cTransactionSignatureAlt)) {
    // avail_in is a uInt, so larger input is refused rather than cut short.
    if (ABytes.size() > std::numeric_limits<uInt>::max()) throw ECompressionError("File too large");
    ADocument.LoadFromBuffer(Decompress(ABytes.substr(SignatureSize)));
    if (ADocument.IsInvalidStructure()) throw Exception("Invalid file structure");
    return;
  }
  ADocument.LoadFromBuffer(ABytes, TTextEncoding::teUtf8, StartsWithUtf8Mark(ABytes));
  // The number in the message is the file's first four bytes read as a signature.
  if (ADocument.IsInvalidStructure())
    throw Exception(GetLocalizedText(InvalidFileHeaderText) + ": " + std::to_string(signature));
}

}  // namespace nuvra
