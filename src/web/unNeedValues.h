#pragma once
// TNeedValues: which optional values a command writes into its result, from the query's "needvalues" or
// "skipvalues" list.

#include <string>
#include <string_view>
#include <vector>

namespace nuvra {

class TCustomWebQuery;

// The selection of optional output values. With a need list only the listed names are written; with a skip
// list the default values except the listed ones; otherwise the defaults.
struct TNeedValues {
  bool FHasNeedValues = false;
  std::vector<std::string> FNeedValues;
  bool FHasSkipValues = false;
  std::vector<std::string> FSkipValues;

  // Both lists absent.
  static TNeedValues CreateDefaultValues();
  // From the query's "needvalues" (comma-separated) when present, else its "skipvalues", else the defaults;
  // then the prefix filter (see below).
  static TNeedValues CreateFromCommandLine(const TCustomWebQuery& AQuery, std::string_view APrefix);
  static TNeedValues CreateNeedValues(const std::vector<std::string>& ANeedValues, std::string_view APrefix);
  static TNeedValues CreateSkipValues(const std::vector<std::string>& ASkipValues, std::string_view APrefix);
  // Another selection's active list, filtered by APrefix; so one list can address nested parts of a result.
  static TNeedValues CreateFromNeedValues(const TNeedValues& ANeedValues, std::string_view APrefix);

  // Whether the value AValueName is written; AIsDefault says whether it is written by default.
  bool Has(std::string_view AValueName, bool AIsDefault) const;
  // "NeedValues:a,b", "SkipValues:a,b" or "Default".
  std::string ToString() const;
  // The decimal text of the 32-bit text hash of ToString().
  std::string Hash() const;
};

}  // namespace nuvra
