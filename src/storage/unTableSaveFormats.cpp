/*
 * Identifies table file formats by a version number stored in a file's first bytes.
 * FormatSignature and WriteFormatVersion store the version as little-endian bytes, and
 * ReadFormatVersion reads a 64-bit little-endian value back. TableSaveFormats builds the
 * process-wide list of the four known formats once and maps a version to its format class.
 */
#include "unTableSaveFormats.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "cuException.h"

namespace nuvra {

namespace {

// The first eight bytes of AFileName, or fewer when the file is shorter.
std::string ReadFileStart(const std::string& AFileName) {
  const int handle = ::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) RaiseLastOSError("Cannot open file " + AFileName);
  std::string bytes(cFormatVersionSize, '\0');
  std::size_t done = 0;
  // The loop reads until the buffer is full or the file ends. A short read loops again, and an
  // interrupted read is retried.
  while (done < bytes.size()) {
    const ssize_t count = ::read(handle, bytes.data() + done, bytes.size() - done);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      // errno is saved across close so that the raised error reports the read failure.
      const int error = errno;
      ::close(handle);
      errno = error;
      RaiseLastOSError("Cannot read file " + AFileName);
    }
    done += static_cast<std::size_t>(count);
  }
  ::close(handle);
  bytes.resize(done);
  return bytes;
}

}  // namespace

TFormatSignature FormatSignature(std::int64_t AVersion) {
  TFormatSignature signature;
  auto value = static_cast<std::uint64_t>(AVersion);
  // The lowest byte comes first: version 3 gives 03 followed by zero bytes.
  for (std::uint8_t& byte : signature) {
    byte = static_cast<std::uint8_t>(value & 0xFF);
    value >>= 8;
  }
  return signature;
}

void WriteFormatVersion(TCodecWriter& AStream, std::int64_t AVersion) {
  const TFormatSignature signature = FormatSignature(AVersion);
  AStream.WriteBytes(signature.data(), signature.size());
}

std::int64_t ReadFormatVersion(TCodecReader& AStream) { return static_cast<std::int64_t>(AStream.ReadUInt64LE()); }

const TNuvraTableSaveFormatClass* TNuvraTableSaveFormats::FindByVersion(std::int64_t AVersion) const {
  for (const TNuvraTableSaveFormatClass* format : FItems) {
    // The first format registered with the version wins, and nullptr means no format matches.
    if (format->Version == AVersion) return format;
  }
  return nullptr;
}

const TNuvraTableSaveFormatClass* TNuvraTableSaveFormats::GetFromStream(TCodecReader& AStream) const {
  return FindByVersion(ReadFormatVersion(AStream));
}

const TNuvraTableSaveFormatClass* TNuvraTableSaveFormats::GetFromFile(const std::string& AFileName) const {
  const std::string start = ReadFileStart(AFileName);
  TCodecReader reader(start);
  return GetFromStream(reader);
}

const TNuvraTableSaveFormats& TableSaveFormats() {
  // The list is built on the first call, and the function-local static makes that initialisation
  // thread-safe.
  static const TNuvraTableSaveFormats formats = [] {
    TNuvraTableSaveFormats list;
    for (const TNuvraTableSaveFormatClass* format : {&cByRowsFormat, &cByColumnsFormat, &cByColumnsV2Format,
                                                     &cByColumnsV3Format}) {
      list.Add(*format);
    }
    return list;
  }();
  return formats;
}

}  // namespace nuvra
