#pragma once
// TNuvraFieldCalcFormula: the formula that calculates a field from the other fields of its table.

#include <string>
#include <string_view>
#include <vector>

#include "cuFormula.h"
#include "unFormulaFieldLinks.h"

namespace nuvra {

// A formula whose links are the field macros of the calculated field's table, the field itself excepted;
// every linked field becomes one the calculated field depends on, so a change of it is calculated again.
// A linked field whose own formula is being calculated is a circular reference. Ownership: uses the field.
class TNuvraFieldCalcFormula : public TCustomFormula {
 public:
  explicit TNuvraFieldCalcFormula(TNuvraField& ACalculatedField);

  void GetLinks(std::vector<std::string>& AList) override;
  TFaLinkObject FindLink(std::string_view AName) override;
  void GetLinkValue(TFaLinkObject ALink, TVariant& AValue) override;

 private:
  TNuvraField& FCalculatedField;
  TFormulaFieldLinks FFields;
};

}  // namespace nuvra
