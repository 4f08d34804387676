#pragma once
// What every seed program shares: the corpus folder it is given and writing one seed file into it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace nuvra::fuzz {

// The corpus folder named by the program's one argument, created when missing; without it the program
// ends with a usage line and exit status 2.
inline std::filesystem::path CorpusFolder(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    std::exit(2);
  }
  std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  return folder;
}

// Writes the seed AName into AFolder: ABytes as they are.
inline void WriteSeed(const std::filesystem::path& AFolder, const std::string& AName, std::string_view ABytes) {
  std::ofstream out(AFolder / AName, std::ios::binary);
  out.write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
}

// Writes the seed AName into AFolder for a target whose first input byte selects what it reads: ASelector,
// then ABytes.
inline void WriteSeed(const std::filesystem::path& AFolder, const std::string& AName, std::uint8_t ASelector,
                      std::string_view ABytes) {
  WriteSeed(AFolder, AName, std::string(1, static_cast<char>(ASelector)) + std::string(ABytes));
}

}  // namespace nuvra::fuzz
