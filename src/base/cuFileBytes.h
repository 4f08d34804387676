#pragma once
// Reading a file's bytes into memory through POSIX calls, so that system errors surface as EOSError.

#include <cstddef>
#include <string>

namespace nuvra {

// The first AMaxSize bytes of the file AFileName (all of it by default; fewer when the file is shorter).
// Opening never waits: a FIFO without a writer reads as empty, one without data yet fails with EOSError.
std::string ReadFileBytes(const std::string& AFileName, std::size_t AMaxSize = std::string::npos);

}  // namespace nuvra
