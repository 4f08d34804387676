// TNuvraTable: the macros of the current record.

#include "unNuvraField.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraTable.h"
#include "unTableMacros.h"
#include "unUserDefinedFields.h"

namespace nuvra {

namespace {

// A field offers a macro when it has a macro name, is active and readable by the user, is not a bare
// reference (identifiers mean nothing in a text) and is not a user-defined field the account left unused.
bool OffersMacro(const TNuvraField& AField) {
  if (AField.Macro().empty() || !AField.Active() || !AField.UserHasReadAccess()) return false;
  if (dynamic_cast<const TNuvraCustomRefField*>(&AField) != nullptr) return false;
  return !(AField.HasOption(TNuvraFieldOption::foHidden) &&
           dynamic_cast<const TNuvraUserDataFields*>(AField.Owner()) != nullptr);
}

}  // namespace

void TNuvraTable::CurrentFillMacros(TTableMacros& AMacros) {
  for (TNuvraField* field : FFields) {
    if (!OffersMacro(*field)) continue;
    AMacros.AddCur(*field);
    if (dynamic_cast<const TNuvraCurrencyField*>(field) != nullptr)
      AMacros.AddCur(field->Macro() + "TEXT", *field, {TMacroOption::moCurrToText});
    if (dynamic_cast<const TNuvraTimeField*>(field) != nullptr) {
      AMacros.AddCur(field->Macro() + "HH", *field, {TMacroOption::moTimeHours});
      AMacros.AddCur(field->Macro() + "NN", *field, {TMacroOption::moTimeMinutes});
    }
  }
}

}  // namespace nuvra
