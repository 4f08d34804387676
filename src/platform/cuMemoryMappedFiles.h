#pragma once
// TMemoryMappedFile: a named block of memory shared between processes (a POSIX shared-memory object),
// opened when it exists and created otherwise, mapped read-write as a whole.

#include <cstddef>
#include <string>
#include <string_view>

namespace nuvra {

// Owns one mapping of a named shared-memory object; the object itself stays for the other processes.
class TMemoryMappedFile {
 public:
  // Opens the object named after AName, or creates it with ASize bytes, and maps ASize bytes of it.
  // Raises std::system_error naming the failed call.
  TMemoryMappedFile(std::string_view AName, std::size_t ASize);
  virtual ~TMemoryMappedFile();
  TMemoryMappedFile(const TMemoryMappedFile&) = delete;
  TMemoryMappedFile& operator=(const TMemoryMappedFile&) = delete;

  const std::string& Name() const { return FName; }
  int Handle() const { return FHandle; }
  std::size_t Size() const { return FSize; }
  unsigned char* Memory() const { return FMemory; }

  // The shared-memory object name of a block name: "/" + the name with every "/" and "\" made "_".
  static std::string ObjectName(std::string_view AName);
  // Removes the named object (the block's creator does this when it is done); false when there is none.
  static bool Unlink(std::string_view AName);

 private:
  std::string FName;
  int FHandle = -1;
  std::size_t FSize = 0;
  unsigned char* FMemory = nullptr;
};

}  // namespace nuvra
