#pragma once
// The fields of a table as the links of a formula: found by their macro names, read as formulas see them.

#include <string>
#include <string_view>
#include <vector>

#include "cuVariant.h"

namespace nuvra {

class TNuvraField;
class TNuvraTable;

// The fields of ATable that a formula may name: active ones with a macro, of a table the user may read,
// except AExcluded (the formula's own field). Ownership: uses the table, which outlives it.
class TFormulaFieldLinks {
 public:
  TFormulaFieldLinks(TNuvraTable& ATable, const TNuvraField* AExcluded) : FTable(ATable), FExcluded(AExcluded) {}

  TNuvraTable& Table() const { return FTable; }
  // The field whose macro is AName, or nullptr.
  TNuvraField* Find(std::string_view AName) const;
  // Whether ALink is one of the fields Find returned.
  bool IsLinked(const void* ALink) const;
  // One line per field offered in the formula editor: macro, character 1, caption + "." (and the
  // description), character 1, the macro's group path.
  void GetLinks(std::vector<std::string>& AList) const;
  // AField's value for the current record as formulas read it (dates as day numbers, amounts as numbers,
  // enumerations as their captions), under the table's read lock.
  TVariant Value(TNuvraField& AField) const;

 private:
  bool IsLinkable(const TNuvraField& AField) const;

  TNuvraTable& FTable;
  const TNuvraField* FExcluded;
  mutable std::vector<const TNuvraField*> FLinked;
};

}  // namespace nuvra
