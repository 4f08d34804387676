/*
 * Reads a file into a string in 64 KiB chunks through open and read, turning each failed call into
 * EOSError.
 */
#include "cuFileBytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cuException.h"

namespace nuvra {

std::string ReadFileBytes(const std::string& AFileName, std::size_t AMaxSize) {
  const int handle = ::open(AFileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (handle < 0) RaiseLastOSError("Cannot open file " + AFileName);
  std::string bytes;
  char buffer[65536];
  while (bytes.size() < AMaxSize) {
    // Each read asks for no more than what remains below AMaxSize, so the result never grows past
    // it.
    const ssize_t count = ::read(handle, buffer, std::min(sizeof buffer, AMaxSize - bytes.size()));
    if (count == 0) break;
    if (count < 0) {
      // An interrupted read is retried rather than treated as a failure.
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(handle);
      // close may change errno, so the read's code is put back before RaiseLastOSError reads it.
      errno = error;
      RaiseLastOSError("Cannot read file " + AFileName);
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(handle);
  return bytes;
}

}  // namespace nuvra
