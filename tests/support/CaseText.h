#pragma once
// Short one-line forms of test case texts, for the PrintTo of parameterised cases: GoogleTest puts the printed
// case into the test list, so it becomes part of ctest's test name and must stay printable, short and the
// same from run to run.

#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string_view>

namespace nuvra::test {

// The length of the UTF-8 sequence of a printable character (U+00A0 and above) that starts AText, 0 when AText
// does not start with one.
inline std::size_t PrintableUtf8Length(std::string_view AText) {
  const auto lead = static_cast<unsigned char>(AText[0]);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || length > AText.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(AText[i]) & 0xC0) != 0x80) return 0;
  if (lead == 0xC2 && static_cast<unsigned char>(AText[1]) < 0xA0) return 0;  // C1 control characters
  return length;
}

// Writes AText in double quotes with C-style escapes for quotes, backslashes, control characters and bytes
// that are not UTF-8, cut after AMaxChars characters with "...".
inline void PrintQuoted(std::string_view AText, std::ostream& AOut, std::size_t AMaxChars = 32) {
  AOut << '"';
  std::size_t chars = 0;
  while (!AText.empty()) {
    if (chars == AMaxChars) {
      AOut << "...";
      break;
    }
    const auto byte = static_cast<unsigned char>(AText[0]);
    std::size_t used = 1;
    if (byte == '"' || byte == '\\') {
      AOut << '\\' << AText[0];
    } else if (byte == '\r') {
      AOut << "\\r";
    } else if (byte == '\n') {
      AOut << "\\n";
    } else if (byte == '\t') {
      AOut << "\\t";
    } else if (byte >= 0x20 && byte < 0x7F) {
      AOut << AText[0];
    } else if ((used = PrintableUtf8Length(AText)) != 0) {
      AOut << AText.substr(0, used);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      AOut << escaped;
      used = 1;
    }
    AText.remove_prefix(used);
    ++chars;
  }
  AOut << '"';
}

// Writes the texts of AItems as PrintQuoted does, in braces and separated by ", ".
template <typename TItems>
void PrintQuotedList(const TItems& AItems, std::ostream& AOut, std::size_t AMaxChars = 24) {
  AOut << '{';
  const char* separator = "";
  for (const auto& item : AItems) {
    AOut << separator;
    PrintQuoted(item, AOut, AMaxChars);
    separator = ", ";
  }
  AOut << '}';
}

}  // namespace nuvra::test
