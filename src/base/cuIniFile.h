#pragma once
// A read-only settings file in the "[Section]" / "Key=Value" form: sections and keys are found without
// regard to case, the first occurrence of a key wins, and a missing file reads as empty.

#include <map>
#include <string>
#include <string_view>

namespace nuvra {

// The settings of one file, read once at creation and kept in memory.
class TIniFile {
 public:
  // Reads AFileName; a file that does not exist or cannot be read gives empty settings.
  explicit TIniFile(std::string AFileName);

  const std::string& FileName() const { return FFileName; }
  bool ValueExists(std::string_view ASection, std::string_view AKey) const;
  std::string ReadString(std::string_view ASection, std::string_view AKey, std::string_view ADefault) const;
  // The value as a decimal (or "0x" hexadecimal) integer; ADefault when absent or not a number.
  int ReadInteger(std::string_view ASection, std::string_view AKey, int ADefault) const;

 private:
  void Parse(std::string_view AText);

  std::string FFileName;
  std::map<std::string, std::string> FValues;  // "section\nkey" in lower case -> value
};

}  // namespace nuvra
