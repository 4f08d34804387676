/*
 * Implements identifier lookup and the variant conversion shared by the reference fields, taking
 * the identifiers from each field's stored text.
 */
#include "unNuvraFieldKindsRef.h"

namespace nuvra {

bool TNuvraCustomRefField::HasID(std::string_view AID) { return ContainsID(GetIDs(), AID); }

// Always returns true, even when RefTo is nullptr or no identifiers are set.
bool TNuvraCustomRefField::GetLink(TNuvraTable*& ARefTo, TIDs& AIDs) {
  ARefTo = FRefTo;
  AIDs = GetIDs();
  return true;
}

TID TNuvraRefsField::GetFirstID() {
  const TIDs ids = Values();
  return ids.empty() ? TID() : ids.front();
}

TVariant TNuvraRefsField::GetAsVariant() {
  const TIDs ids = Values();
  if (ids.empty()) return TVariant::Null();
  if (ids.size() == 1) return TVariant(ids.front());
  return IDsToVariant(ids);
}

}  // namespace nuvra
