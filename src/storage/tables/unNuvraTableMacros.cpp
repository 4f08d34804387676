// TNuvraTable: the macros of the current record.

#include "unNuvraField.h"
#include "unNuvraTable.h"
#include "unTableMacros.h"

namespace nuvra {

void TNuvraTable::CurrentFillMacros(TTableMacros& AMacros) {
  for (TNuvraField* field : FFields)
    if (!field->Macro().empty() && field->Active())
      AMacros.AddFieldMacro(field->Macro(), *this, *field, field->Caption(), field->CustomMacroDescriptionsPath(),
                            false);
}

}  // namespace nuvra
