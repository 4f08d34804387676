#pragma once
// A temporary folder for one test: created fresh under the system temporary folder, removed with its
// contents when the object goes.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace nuvra::test {

class TTempFolder {
 public:
  TTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nuvra-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
  }
  ~TTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  std::string operator/(std::string_view AName) const { return (FPath / AName).string(); }

  // Writes ABytes to the file AName inside the folder (folders on the way are created).
  std::string WriteFile(std::string_view AName, std::string_view ABytes) const {
    const auto path = FPath / AName;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
    return path.string();
  }

 private:
  std::filesystem::path FPath;
};

// The whole content of a file, or an empty text when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace nuvra::test
