/*
 * Decodes the worker's parameters: web values with "{BR}" and "{QUOTE}" markers, flags, dates and
 * ID lists, and arguments that name a parameters file. ExpandWebParams replaces each
 * "CommandLineParamsFile=" argument with the lines of that file, which ReadParamsFileBytes reads
 * only after checking that it exists, is a regular file and fits the size limit. The other
 * functions look up named or prefixed entries in the expanded list and convert their values.
 */
#include "unWebParams.h"

#include <filesystem>
#include <iterator>

#include "cuException.h"
#include "cuFileBytes.h"
#include "cuID.h"
#include "cuLocalization.h"
#include "cuText.h"

namespace nuvra {

namespace {

constexpr std::string_view CParamsFileKey = "CommandLineParamsFile=";
// The most bytes a parameters file may hold.
constexpr std::size_t CMaxParamsFileSize = 16 * 1024 * 1024;

constexpr TLocalizedText cParamsFileNotFound{"Parameters file not found: %1", "Файл параметров не найден: %1"};
constexpr TLocalizedText cParamsFileNotRegular{"Parameters file is not a regular file: %1",
                                               "Файл параметров не является обычным файлом: %1"};
constexpr TLocalizedText cParamsFileTooLarge{"Parameters file larger than %1 bytes: %2",
                                             "Файл параметров больше %1 байт: %2"};

void ReplaceAll(std::string& AText, std::string_view AFrom, std::string_view ATo) {
  // The search resumes after the inserted text, so a replacement that contains AFrom is never
  // replaced again.
  for (std::size_t pos = AText.find(AFrom); pos != std::string::npos; pos = AText.find(AFrom, pos + ATo.size()))
    AText.replace(pos, AFrom.size(), ATo);
}

// The lines of a text: CR LF, LF and CR each end a line; a final line break adds no empty line.
std::vector<std::string> SplitLines(std::string_view AText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] != '\r' && AText[i] != '\n') continue;
    lines.emplace_back(AText.substr(start, i - start));
    // A CR followed by LF is one break, so "a\r\nb" gives "a" and "b" with no empty line between
    // them.
    if (AText[i] == '\r' && i + 1 < AText.size() && AText[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Text after the last break becomes the final line; an empty text yields no lines at all.
  if (start < AText.size()) lines.emplace_back(AText.substr(start));
  return lines;
}

// Only a regular file is read, never more than the limit: a device or a FIFO named by the front end must not
// exhaust the worker's memory or block it. The size is checked on what was read, so a growing file is
// refused too.
std::string ReadParamsFileBytes(const std::string& AFileName) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(AFileName, error);
  if (!std::filesystem::exists(status)) throw EFileNotFound(FormatLocalizedText(cParamsFileNotFound, {AFileName}));
  if (!std::filesystem::is_regular_file(status))
    throw EFileNotFound(FormatLocalizedText(cParamsFileNotRegular, {AFileName}));
  // Reading one byte past the limit is what lets the check below tell a file of exactly the limit
  // from a larger one.
  std::string bytes = ReadFileBytes(AFileName, CMaxParamsFileSize + 1);
  if (bytes.size() > CMaxParamsFileSize)
    throw ERangeError(FormatLocalizedText(cParamsFileTooLarge, {std::to_string(CMaxParamsFileSize), AFileName}));
  return bytes;
}

std::vector<std::string> ReadParamsFile(const std::string& AFileName) {
  return SplitLines(DecodeTextAuto(ReadParamsFileBytes(AFileName)));
}

bool IsDigits(std::string_view AText) {
  for (char c : AText)
    if (c < '0' || c > '9') return false;
  return true;
}

bool IsDateSeparator(char C) { return C == '-' || C == '.' || C == '/'; }

// The number written by the digits at [APos, APos + ALength) of S, or -1 when they are not all digits.
int DigitsAt(std::string_view S, std::size_t APos, std::size_t ALength) {
  const std::string_view digits = S.substr(APos, ALength);
  if (!IsDigits(digits)) return -1;
  int value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

TDateTime DateFromParts(int AYear, int AMonth, int ADay) {
  // The year range also rejects the -1 that DigitsAt returns for non-digits; an impossible month
  // or day fails TryEncodeDate and gives 0 as well.
  if (AYear < 1000 || AYear > 2999) return 0;
  TDateTime date = 0;
  return TryEncodeDate(AYear, AMonth, ADay, date) ? date : 0;
}

}  // namespace

std::string DecodeWebValue(std::string_view AValue) {
  // The browser's "undefined" and "null" count as empty values.
  if (AValue == "undefined" || AValue == "null") return {};
  std::string result(AValue);
  ReplaceAll(result, "{BR}", "\r\n");
  ReplaceAll(result, "{QUOTE}", "\"");
  return result;
}

bool FindWebParam(const std::vector<std::string>& AParams, std::string_view AName, std::string& AValue) {
  for (const std::string& param : AParams) {
    // The name must be followed by "=", so the name "id" does not match "idx=5"; "id=" matches
    // with an empty value, and the first match wins.
    if (param.size() > AName.size() && param.compare(0, AName.size(), AName) == 0 && param[AName.size()] == '=') {
      AValue = DecodeWebValue(std::string_view(param).substr(AName.size() + 1));
      return true;
    }
  }
  return false;
}

void ExtractWebDynValues(const std::vector<std::string>& AParams, std::string_view APrefix, TIDs& AItems,
                         std::vector<std::string>& AValues) {
  AItems.clear();
  AValues.clear();
  for (const std::string& param : AParams) {
    if (!param.starts_with(APrefix)) continue;
    // The item is the text between the prefix and the first "="; with prefix "f_", "f_12=abc"
    // gives item "12" and value "abc". Entries without "=" are skipped.
    const std::size_t eq = param.find('=', APrefix.size());
    if (eq == std::string::npos) continue;
    AItems.push_back(param.substr(APrefix.size(), eq - APrefix.size()));
    AValues.push_back(DecodeWebValue(std::string_view(param).substr(eq + 1)));
  }
}

bool WebStrToBool(std::string_view S) {
  if (S == "1" || S == "+") return true;
  for (std::string_view word : {"on", "true", "t", "yes", "y"})
    if (SameAsciiText(S, word)) return true;
  return false;
}

TDateTime WebStrToDate(std::string_view S) {
  // Year first, as "yyyy-mm-dd", with any of "-", "." or "/" at positions 4 and 7.
  if (S.size() == 10 && IsDateSeparator(S[4]) && IsDateSeparator(S[7]))
    return DateFromParts(DigitsAt(S, 0, 4), DigitsAt(S, 5, 2), DigitsAt(S, 8, 2));
  if ((S.size() == 10 || S.size() == 8) && IsDateSeparator(S[2]) && IsDateSeparator(S[5])) {
    // Day first, as "dd.mm.yyyy" or "dd.mm.yy"; a two-digit year of 07 becomes 2007, while -1 is
    // passed on unchanged so that DateFromParts rejects it.
    const int year = S.size() == 10 ? DigitsAt(S, 6, 4) : DigitsAt(S, 6, 2);
    return DateFromParts(S.size() == 10 || year < 0 ? year : 2000 + year, DigitsAt(S, 3, 2), DigitsAt(S, 0, 2));
  }
  return 0;
}

TIDs ParamToIDs(std::string_view S) {
  TIDs ids = CommaTextToIDs(S);
  // Doubled or trailing commas would leave empty IDs, which are dropped.
  std::erase_if(ids, [](const std::string& AID) { return AID.empty(); });
  return ids;
}

std::vector<std::string> ExpandWebParams(const std::vector<std::string>& AParams) {
  std::vector<std::string> result;
  for (const std::string& param : AParams) {
    // Empty arguments are dropped, but empty lines read from a parameters file are kept.
    if (param.empty()) continue;
    if (!param.starts_with(CParamsFileKey)) {
      result.push_back(param);
      continue;
    }
    std::vector<std::string> lines =
        ReadParamsFile(DecodeWebValue(std::string_view(param).substr(CParamsFileKey.size())));
    result.insert(result.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
  }
  return result;
}

}  // namespace nuvra
