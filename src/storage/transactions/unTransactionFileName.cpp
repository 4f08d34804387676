/*
 * Builds the name of a saved transaction file from a time, a char-name string and a machine
 * identifier, and reads the char-name part back to decide which tables a file concerns. The
 * extension test ignores letter case, and char-name parsing drops any folder part first. A
 * single-letter char name matches only where it is not followed by a digit, so letters that carry
 * a number form distinct names.
 */
#include "unTransactionFileName.h"

#include <algorithm>
#include <cctype>

namespace nuvra {

namespace {

// The char name of the user-action log, which file names never record.
constexpr std::string_view LogCharName = "L";

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

std::string_view NameWithoutFolder(std::string_view AFileName) {
  const std::size_t slash = AFileName.find_last_of("/\\");
  return slash == std::string_view::npos ? AFileName : AFileName.substr(slash + 1);
}

// Each occurrence is tried in turn; for "O1O" and 'O', index 0 is followed by '1' and skipped, and
// index 2 is at the end, so the result is true.
bool ContainsLetterNotBeforeDigit(std::string_view ACharNames, char ALetter) {
  for (std::size_t i = ACharNames.find(ALetter); i != std::string_view::npos; i = ACharNames.find(ALetter, i + 1))
    if (i + 1 == ACharNames.size() || !IsDigit(ACharNames[i + 1])) return true;
  return false;
}

}  // namespace

std::string TransactionFileName(TDateTime AGMTTime, std::string_view ACharNames, std::string_view AMachineID) {
  // The fixed-width timestamp comes first, year to millisecond, so names from different times
  // compare in time order.
  std::string name = FormatDateTime("yyyymmdd_hhnnsszzz", AGMTTime);
  name += '{';
  name += ACharNames;
  name += '}';
  name += AMachineID;
  name += cTransactionFileExt;
  return name;
}

bool IsTransactionFileName(std::string_view AFileName) {
  if (AFileName.size() < cTransactionFileExt.size()) return false;
  const std::string_view ext = AFileName.substr(AFileName.size() - cTransactionFileExt.size());
  // Only the file's characters are lowered; the extension constant is already lower-case, so ".TS"
  // and ".Ts" match.
  return std::equal(ext.begin(), ext.end(), cTransactionFileExt.begin(),
                    [](char A, char B) { return std::tolower(static_cast<unsigned char>(A)) == B; });
}

std::optional<std::string_view> TransactionFileCharNames(std::string_view AFileName) {
  const std::string_view name = NameWithoutFolder(AFileName);
  const std::size_t open = name.find('{');
  if (open == std::string_view::npos) return std::nullopt;
  // The search starts after the '{', so "a}b{c}d.ts" gives "c".
  const std::size_t close = name.find('}', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  return name.substr(open + 1, close - open - 1);
}

bool CharNamesContain(std::string_view ACharNames, std::string_view ACharName) {
  // An empty name or the log's char name counts as contained in every file.
  if (ACharName.empty() || ACharName == LogCharName) return true;
  // Longer names are plain substring matches: "AB" is found in "XABY".
  if (ACharName.size() > 1) return ACharNames.find(ACharName) != std::string_view::npos;
  return ContainsLetterNotBeforeDigit(ACharNames, ACharName.front());
}

bool TransactionFileConcerns(std::string_view AFileName, std::string_view ACharName) {
  const std::optional<std::string_view> charNames = TransactionFileCharNames(AFileName);
  // A name without a char-name part concerns every table.
  return !charNames || CharNamesContain(*charNames, ACharName);
}

}  // namespace nuvra
