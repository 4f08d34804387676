#pragma once
// Query parameters: each one a name, "=" and a value. The value decoding shared with the worker's command
// line, lookups by name and prefix, small value conversions, and the expansion of parameter files.

#include <string>
#include <string_view>
#include <vector>

#include "cuDateTime.h"
#include "cuID.h"

namespace nuvra {

// "undefined" and "null" (exactly) become empty; then "{BR}" becomes CR LF and "{QUOTE}" a double quote.
std::string DecodeWebValue(std::string_view AValue);

// The first parameter that starts with AName immediately followed by "=" (case-sensitive); AValue receives
// the rest after the "=", decoded.
bool FindWebParam(const std::vector<std::string>& AParams, std::string_view AName, std::string& AValue);

// For every parameter, in order, that starts with APrefix and contains "=": the text between the prefix and
// the first "=" goes to AItems, the decoded text after it to AValues.
void ExtractWebDynValues(const std::vector<std::string>& AParams, std::string_view APrefix, TIDs& AItems,
                         std::vector<std::string>& AValues);

// True for "1" and "+" and for "on", "true", "t", "yes", "y" in any letter case; false otherwise.
bool WebStrToBool(std::string_view S);

// A date from "yyyy-mm-dd", "dd-mm-yyyy" or "dd-mm-yy" (year 2000 + yy), each separator "-", "." or "/";
// 0 for any other shape, a year outside 1000..2999 or a date that does not exist.
TDateTime WebStrToDate(std::string_view S);

// The identifiers of a comma text, empty pieces removed.
TIDs ParamToIDs(std::string_view S);

// The query's parameters as an executor keeps them: empty ones dropped, and every
// "CommandLineParamsFile=<file>" replaced by the lines of that text file (a byte-order mark selects UTF-8 or
// UTF-16; without one UTF-8 when valid, otherwise Windows-1251). Only a regular file of at most 16 MB is
// read: a missing file or anything but a regular file raises EFileNotFound, a larger one ERangeError and one
// that cannot be read EOSError, each naming the file.
std::vector<std::string> ExpandWebParams(const std::vector<std::string>& AParams);

}  // namespace nuvra
