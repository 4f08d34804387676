/*
 * Writes a lookup field of the current record as an identifier and a name, or nothing when the
 * identifier is empty, so an unset reference leaves no keys.
 */
#include "unLookupKnots.h"

#include "cuKnot.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unTableVarLookupField.h"

namespace nuvra {

void WriteLookupWhenSet(TKnot& AKnot, TNuvraTableVarLookupField& ALookup, std::string_view AIDName,
                        std::string_view ANameName) {
  const TID id = ALookup.ID()->Value();
  if (id.empty()) return;
  AKnot.WriteStr(AIDName, id);
  AKnot.WriteStr(ANameName, ALookup.Name()->Value());
}

}  // namespace nuvra
