#pragma once
// The macro set a table adds the macros of its current record to: the text-template engine implements it
// and reads each macro's value from the field it names when the value is first needed.

#include <string_view>

namespace nuvra {

class TNuvraField;
class TNuvraTable;

// What a macro set is filled for: names and descriptions only (every value empty), values without the
// expensive row sets, or everything.
enum class TMacrosFillMode { mfmDefine, mfmPlainValues, mfmAll };

// A macro set as a table fills it. Ownership: the caller owns the set; the table and its fields outlive
// the filling, not necessarily the set's later use, which reads values only while the record is current.
class TTableMacros {
 public:
  virtual ~TTableMacros() = default;
  virtual TMacrosFillMode FillMode() const = 0;
  // The macro AName standing for AField of ATable's current record, described by ADescription under the
  // picker group ADescriptionsPath (levels separated by character 1); a deprecated macro is replaced in
  // texts but not offered in the picker.
  virtual void AddFieldMacro(std::string_view AName, TNuvraTable& ATable, TNuvraField& AField,
                             std::string_view ADescription, std::string_view ADescriptionsPath, bool ADeprecated) = 0;
  // The date macros of the date field AField under the prefix APrefix (the date and its parts).
  virtual void AddDateMacros(std::string_view APrefix, TNuvraTable& ATable, TNuvraField& AField,
                             std::string_view ADescription, bool ADeprecated) = 0;
};

}  // namespace nuvra
