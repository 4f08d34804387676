/*
 * Loads an INI file once, at construction, into a map from the trimmed, lower-cased section and
 * key to the trimmed value, and answers every lookup from that map. The file is read whole,
 * decoded by DecodeTextAuto and handed to Parse; a file that cannot be opened leaves the map
 * empty, so every read returns its default. ReadInteger goes through ReadString and
 * TryParseInteger, which takes decimal or hex with an optional sign and refuses values outside
 * int.
 */
#include "cuIniFile.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>

#include "cuText.h"

namespace nuvra {

namespace {

std::string ValueKey(std::string_view ASection, std::string_view AKey) {
  // Lookups ignore case and surrounding blanks: section " Main " with key "Port" and section
  // "main" with key "port" give the same entry. Parse splits at line ends, so neither part holds
  // the newline that separates them.
  return LowerCase(Trim(ASection)) + '\n' + LowerCase(Trim(AKey));
}

// Reads a decimal or hexadecimal ("0x" or "$") integer that fills the whole text.
bool TryParseInteger(std::string_view AText, int& AValue) {
  bool negative = false;
  // One leading sign is taken, then the base prefix: "-0x10" gives -16.
  if (!AText.empty() && (AText.front() == '-' || AText.front() == '+')) {
    negative = AText.front() == '-';
    AText.remove_prefix(1);
  }
  int base = 10;
  if (AText.starts_with("0x") || AText.starts_with("0X")) {
    base = 16;
    AText.remove_prefix(2);
  } else if (AText.starts_with("$")) {
    base = 16;
    AText.remove_prefix(1);
  }
  unsigned long long magnitude = 0;  // unsigned, so that a second sign is refused
  const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), magnitude, base);
  // The empty check refuses "", "-" and "0x"; the end check refuses trailing characters, as in
  // "12abc".
  if (AText.empty() || error != std::errc() || end != AText.data() + AText.size()) return false;
  // The limit is 2147483648 for a negative value and 2147483647 otherwise, so the most negative
  // int is accepted.
  const long long limit =
      negative ? -static_cast<long long>(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
  if (magnitude > static_cast<unsigned long long>(limit)) return false;
  // The value is negated as long long, so -2147483648 is formed without overflowing int.
  AValue = static_cast<int>(negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude));
  return true;
}

}  // namespace

TIniFile::TIniFile(std::string AFileName) : FFileName(std::move(AFileName)) {
  std::ifstream in(FFileName, std::ios::binary);
  if (in) Parse(DecodeTextAuto(std::string(std::istreambuf_iterator<char>(in), {})));
}

// Lines "[Section]" open a section, "Key=Value" lines belong to the last one; lines starting with ";" or
// "#" and lines without "=" are skipped. Keys and values are trimmed.
void TIniFile::Parse(std::string_view AText) {
  std::string section;
  while (!AText.empty()) {
    const std::size_t end = AText.find_first_of("\r\n");
    const std::string line = Trim(AText.substr(0, end));
    // After "\r" the next "\n" starts an empty line, which is skipped, so CRLF files read like LF
    // files.
    AText.remove_prefix(end == std::string_view::npos ? AText.size() : end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // The section is the text between "[" and "]", or the rest of the line when "]" is absent;
      // ValueKey trims it.
      section = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // try_emplace keeps the first value of a repeated key; later lines with the same section and
    // key are ignored.
    FValues.try_emplace(ValueKey(section, std::string_view(line).substr(0, equals)),
                        Trim(std::string_view(line).substr(equals + 1)));
  }
}

bool TIniFile::ValueExists(std::string_view ASection, std::string_view AKey) const {
  return FValues.contains(ValueKey(ASection, AKey));
}

std::string TIniFile::ReadString(std::string_view ASection, std::string_view AKey, std::string_view ADefault) const {
  const auto found = FValues.find(ValueKey(ASection, AKey));
  return found == FValues.end() ? std::string(ADefault) : found->second;
}

int TIniFile::ReadInteger(std::string_view ASection, std::string_view AKey, int ADefault) const {
  int value = 0;
  // A missing key reads as the empty text, which does not parse, so ADefault is returned; so does
  // any text that is not an integer.
  return TryParseInteger(ReadString(ASection, AKey, ""), value) ? value : ADefault;
}

}  // namespace nuvra
