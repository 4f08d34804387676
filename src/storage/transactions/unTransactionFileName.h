#pragma once
// Names of transaction files: the time-ordered name a saved transaction gets, and the char names of the
// tables a file concerns, read back from the part between "{" and "}".

#include <optional>
#include <string>
#include <string_view>

#include "cuDateTime.h"

namespace nuvra {

// The extension of transaction files.
inline constexpr std::string_view cTransactionFileExt = ".ts";

// FormatDateTime("yyyymmdd_hhnnsszzz", AGMTTime) + "{" + ACharNames + "}" + AMachineID + ".ts".
std::string TransactionFileName(TDateTime AGMTTime, std::string_view ACharNames, std::string_view AMachineID);

// True when AFileName (a name or a path) ends with ".ts" in any letter case (".TS", ".Ts"): every listing of
// transaction files, the first one and every later check alike, counts the same files.
bool IsTransactionFileName(std::string_view AFileName);

// The text between the first "{" of the name (folders left out) and the first "}" after it; nothing when
// the name has no such part.
std::optional<std::string_view> TransactionFileCharNames(std::string_view AFileName);

// Whether the char-name string ACharNames contains ACharName: "L" is always contained; a name of several
// characters when it occurs as a substring; a single letter when it occurs at the end of ACharNames or
// followed by a character that is not a digit (so "O" is not in "O1", but is in "O1O").
bool CharNamesContain(std::string_view ACharNames, std::string_view ACharName);

// Whether a file of that name concerns the table with ACharName: a name without a char-name part concerns
// every table.
bool TransactionFileConcerns(std::string_view AFileName, std::string_view ACharName);

}  // namespace nuvra
