/*
 * Maps a named POSIX shared-memory object into this process. The block name is first turned into
 * an object name; the constructor then opens or creates the object, grows it when it is shorter
 * than the asked size and maps that many bytes. The destructor undoes only the mapping and the
 * descriptor.
 */
#include "cuMemoryMappedFiles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace nuvra {

namespace {

[[noreturn]] void RaiseSystemError(int ACode, const std::string& ACall) {
  throw std::system_error(ACode, std::system_category(), ACall);
}

}  // namespace

std::string TMemoryMappedFile::ObjectName(std::string_view AName) {
  std::string result = "/";
  for (char c : AName) result += (c == '/' || c == '\\') ? '_' : c;
  return result;
}

bool TMemoryMappedFile::Unlink(std::string_view AName) { return ::shm_unlink(ObjectName(AName).c_str()) == 0; }

TMemoryMappedFile::TMemoryMappedFile(std::string_view AName, std::size_t ASize) : FName(AName), FSize(ASize) {
  const std::string object = ObjectName(AName);
  FHandle = ::shm_open(object.c_str(), O_RDWR | O_CREAT, 0660);
  if (FHandle < 0) RaiseSystemError(errno, "shm_open " + object);
  struct stat info {};
  // An existing object at least ASize bytes long keeps its size and contents. A shorter or new one
  // is extended to ASize, and the added bytes read as zero.
  if (::fstat(FHandle, &info) != 0 ||
      (static_cast<std::size_t>(info.st_size) < ASize && ::ftruncate(FHandle, static_cast<off_t>(ASize)) != 0)) {
    // errno is saved before close, which may change it. A constructor that throws runs no
    // destructor, so the descriptor must be closed here.
    const int code = errno;
    ::close(FHandle);
    RaiseSystemError(code, "ftruncate " + object);
  }
  void* view = ::mmap(nullptr, ASize, PROT_READ | PROT_WRITE, MAP_SHARED, FHandle, 0);
  if (view == MAP_FAILED) {
    const int code = errno;
    ::close(FHandle);
    RaiseSystemError(code, "mmap " + object);
  }
  FMemory = static_cast<unsigned char*>(view);
}

TMemoryMappedFile::~TMemoryMappedFile() {
  // FSize is the mapped length the constructor was given, which munmap needs.
  if (FMemory != nullptr) ::munmap(FMemory, FSize);
  if (FHandle >= 0) ::close(FHandle);
}

}  // namespace nuvra
