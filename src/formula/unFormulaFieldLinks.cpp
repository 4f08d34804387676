/*
 * Finds the fields of one table by macro name for formulas and records each field it hands out, so
 * IsLinked can later tell such a field from any other pointer. It also lists the offered fields
 * for the formula editor and reads a field's current value under the table's read guard.
 */
#include "unFormulaFieldLinks.h"

#include <algorithm>

#include "unNuvraField.h"
#include "unNuvraTable.h"
#include "unNuvraTableGuards.h"

namespace nuvra {

namespace {
// Separates the three parts of each line GetLinks writes.
constexpr char cLinkPartSeparator = '\x01';
}  // namespace

bool TFormulaFieldLinks::IsLinkable(const TNuvraField& AField) const {
  // Read access is tested on the table, so a user without it can link no field at all.
  return &AField != FExcluded && AField.Active() && !AField.Macro().empty() && FTable.UserHasReadAccess();
}

TNuvraField* TFormulaFieldLinks::Find(std::string_view AName) const {
  for (int index = 0; index < FTable.FieldCount(); ++index) {
    TNuvraField* field = FTable.Fields(index);
    // The first linkable field with this name wins; an unlinkable field of the same name is
    // skipped.
    if (field->Macro() != AName || !IsLinkable(*field)) continue;
    // Each field is recorded once, however often it is found.
    if (!IsLinked(field)) FLinked.push_back(field);
    return field;
  }
  return nullptr;
}

bool TFormulaFieldLinks::IsLinked(const void* ALink) const {
  return std::find(FLinked.begin(), FLinked.end(), ALink) != FLinked.end();
}

void TFormulaFieldLinks::GetLinks(std::vector<std::string>& AList) const {
  for (int index = 0; index < FTable.FieldCount(); ++index) {
    const TNuvraField& field = *FTable.Fields(index);
    // Hidden and low-level fields can still be found by name but are left out of the editor's
    // list.
    if (!IsLinkable(field) || field.HasOption(TNuvraFieldOption::foHidden) ||
        field.HasOption(TNuvraFieldOption::foLowLevel))
      continue;
    std::string description = field.Caption() + ".";
    if (!field.Description().empty()) description += " " + field.Description();
    AList.push_back(field.Macro() + cLinkPartSeparator + description + cLinkPartSeparator +
                    field.CustomMacroDescriptionsPath());
  }
}

TVariant TFormulaFieldLinks::Value(TNuvraField& AField) const {
  const TNuvraTableReadGuard read(FTable);
  TVariant value = AField.GetAsFormulaValue();
  switch (value.VarType()) {
    case TVarType::vtDateTime:
    // Dates and amounts reach formulas as plain floats, so formula arithmetic sees day numbers and
    // ordinary numbers.
    case TVarType::vtCurrency: return TVariant(value.AsFloat());
    default: return value;
  }
}

}  // namespace nuvra
