// Knots to and from bytes, streams and files in a chosen text encoding.

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <ostream>

#include <fcntl.h>
#include <unistd.h>

#include "cuException.h"
#include "cuKnot.h"
#include "cuLocalization.h"

namespace nuvra {

namespace {

constexpr TLocalizedText FileNotFoundText{"File not found: %1", "Файл не\u00A0найден: %1"};

// The whole content of a file. A file that does not exist raises the localized "File not found" error.
std::string ReadFileBytes(const std::string& AFileName) {
  const int handle = ::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) {
    if (errno == ENOENT) RaiseLocalizedText(FileNotFoundText, {AFileName});
    RaiseLastOSError("Cannot open file " + AFileName);
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(handle, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(handle);
      errno = error;
      RaiseLastOSError("Cannot read file " + AFileName);
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(handle);
  return bytes;
}

}  // namespace

void TKnot::LoadFromBuffer(std::string_view ABuffer, std::optional<TTextEncoding> AEncoding,
                           bool AContainsEncodingPreamble) {
  if (!AEncoding) return SetAsText(DecodeTextAuto(ABuffer));
  const std::size_t preamble = AContainsEncodingPreamble ? ByteOrderMark(*AEncoding).size() : 0;
  SetAsText(DecodeText(ABuffer.substr(std::min(preamble, ABuffer.size())), *AEncoding));
}

void TKnot::LoadFromStream(std::istream& AStream, std::optional<TTextEncoding> AEncoding,
                           bool AStreamContainsEncodingPreamble) {
  const std::string bytes((std::istreambuf_iterator<char>(AStream)), std::istreambuf_iterator<char>());
  LoadFromBuffer(bytes, AEncoding, AStreamContainsEncodingPreamble);
}

void TKnot::LoadFromFile(const std::string& AFileName, std::optional<TTextEncoding> AEncoding,
                         bool AFileContainsEncodingPreamble) {
  LoadFromBuffer(ReadFileBytes(AFileName), AEncoding, AFileContainsEncodingPreamble);
}

void TKnot::SaveToStream(std::ostream& AStream, TTextEncoding AEncoding, bool AWriteEncodingPreamble,
                         bool AClearSelf) {
  std::string text = AsText();
  if (AClearSelf) Clear();
  if (AWriteEncodingPreamble) AStream << ByteOrderMark(AEncoding);
  const std::string bytes = EncodeText(text, AEncoding);
  text = {};
  AStream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!AStream) throw EStreamError("Stream write error");
}

void TKnot::SaveToFile(const std::string& AFileName, TTextEncoding AEncoding, bool AWriteEncodingPreamble) {
  std::ofstream out(AFileName, std::ios::binary | std::ios::trunc);
  if (!out) RaiseLastOSError("Cannot create file " + AFileName);
  SaveToStream(out, AEncoding, AWriteEncodingPreamble, false);
  out.close();
  if (!out) RaiseLastOSError("Cannot write file " + AFileName);
}

}  // namespace nuvra
