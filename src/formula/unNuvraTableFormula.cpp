/*
 * Combines the fields of a links table with the general macros. Fields are listed, found and read
 * first, and a name or link the field links do not resolve falls through to the general macros.
 */
#include "unNuvraTableFormula.h"

#include "unNuvraField.h"

namespace nuvra {

TNuvraTableFormula::TNuvraTableFormula(TNuvraTable& ALinksTable, const TNuvraField* AOwnField,
                                       TGeneralMacrosSource AGeneralMacros)
    : TNuvraCustomFormula(std::move(AGeneralMacros)), FFields(ALinksTable, AOwnField) {}

void TNuvraTableFormula::GetLinks(std::vector<std::string>& AList) {
  FFields.GetLinks(AList);
  TNuvraCustomFormula::GetLinks(AList);
}

TFaLinkObject TNuvraTableFormula::FindLink(std::string_view AName) {
  if (TNuvraField* field = FFields.Find(AName)) return field;
  return TNuvraCustomFormula::FindLink(AName);
}

void TNuvraTableFormula::GetLinkValue(TFaLinkObject ALink, TVariant& AValue) {
  // A link that is not one of the table's fields came from the general macros.
  if (!FFields.IsLinked(ALink)) return TNuvraCustomFormula::GetLinkValue(ALink, AValue);
  AValue = FFields.Value(*static_cast<TNuvraField*>(ALink));
}

}  // namespace nuvra
