#pragma once
// TNuvraTableFormula: the formula of a formula field, over the fields of its links table and the general
// macros.

#include <string>
#include <string_view>
#include <vector>

#include "unFormulaFieldLinks.h"
#include "unNuvraCustomFormula.h"

namespace nuvra {

// A formula whose links are the field macros of ALinksTable (except AOwnField, the formula field that keeps
// it) and, after them, the general macros. Ownership: uses the table, which outlives it.
class TNuvraTableFormula : public TNuvraCustomFormula {
 public:
  TNuvraTableFormula(TNuvraTable& ALinksTable, const TNuvraField* AOwnField, TGeneralMacrosSource AGeneralMacros);

  void GetLinks(std::vector<std::string>& AList) override;
  TFaLinkObject FindLink(std::string_view AName) override;
  void GetLinkValue(TFaLinkObject ALink, TVariant& AValue) override;

 private:
  TFormulaFieldLinks FFields;
};

}  // namespace nuvra
