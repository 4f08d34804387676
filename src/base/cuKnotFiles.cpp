// Knots to and from bytes, streams and files in a chosen text encoding.

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <ostream>

#include "cuException.h"
#include "cuFileBytes.h"
#include "cuKnot.h"
#include "cuLocalization.h"

namespace nuvra {

namespace {

// "%1" is replaced by the file name.
constexpr TLocalizedText FileNotFoundText{"File not found: %1", "Файл не\u00A0найден: %1"};

// The whole content of a file. A file that does not exist raises the localized "File not found" error.
std::string ReadWholeFile(const std::string& AFileName) {
  try {
    return ReadFileBytes(AFileName);
  } catch (const EOSError& E) {
    // Only a missing file becomes the localized message; every other error code is rethrown
    // unchanged.
    if (E.ErrorCode() == ENOENT) RaiseLocalizedText(FileNotFoundText, {AFileName});
    throw;
  }
}

}  // namespace

void TKnot::LoadFromBuffer(std::string_view ABuffer, std::optional<TTextEncoding> AEncoding,
                           bool AContainsEncodingPreamble) {
  // Without an encoding the bytes are detected and decoded automatically, and the preamble flag is
  // ignored.
  if (!AEncoding) return SetAsText(DecodeTextAuto(ABuffer));
  const std::size_t preamble = AContainsEncodingPreamble ? ByteOrderMark(*AEncoding).size() : 0;
  // std::min keeps substr from throwing when the buffer is shorter than the byte-order mark.
  SetAsText(DecodeText(ABuffer.substr(std::min(preamble, ABuffer.size())), *AEncoding));
}

void TKnot::LoadFromStream(std::istream& AStream, std::optional<TTextEncoding> AEncoding,
                           bool AStreamContainsEncodingPreamble) {
  // Reads raw bytes up to the end of the stream before any decoding.
  const std::string bytes((std::istreambuf_iterator<char>(AStream)), std::istreambuf_iterator<char>());
  LoadFromBuffer(bytes, AEncoding, AStreamContainsEncodingPreamble);
}

void TKnot::LoadFromFile(const std::string& AFileName, std::optional<TTextEncoding> AEncoding,
                         bool AFileContainsEncodingPreamble) {
  LoadFromBuffer(ReadWholeFile(AFileName), AEncoding, AFileContainsEncodingPreamble);
}

void TKnot::SaveToStream(std::ostream& AStream, TTextEncoding AEncoding, bool AWriteEncodingPreamble, bool AClearSelf) {
  // The text is made before Clear, so AClearSelf never loses content; text = {} frees it before
  // the write so both copies are not held.
  std::string text = AsText();
  if (AClearSelf) Clear();
  if (AWriteEncodingPreamble) AStream << ByteOrderMark(AEncoding);
  const std::string bytes = EncodeText(text, AEncoding);
  text = {};
  AStream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!AStream) throw EStreamError("Stream write error");
}

void TKnot::SaveToFile(const std::string& AFileName, TTextEncoding AEncoding, bool AWriteEncodingPreamble) {
  // Binary mode keeps the encoded bytes free of newline translation; trunc replaces any old
  // content.
  std::ofstream out(AFileName, std::ios::binary | std::ios::trunc);
  if (!out) RaiseLastOSError("Cannot create file " + AFileName);
  SaveToStream(out, AEncoding, AWriteEncodingPreamble, false);
  // Closing flushes the buffer, so a write failure that shows only on flush is still caught here.
  out.close();
  if (!out) RaiseLastOSError("Cannot write file " + AFileName);
}

}  // namespace nuvra
