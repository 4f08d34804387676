#pragma once
// TVariablesFormula: a formula over named values that its user sets before each evaluation, as a price
// item's formula reads the stay it prices.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cuFormula.h"

namespace nuvra {

// A formula whose links are the variables declared at construction, in that order; a variable not set since
// is empty.
class TVariablesFormula : public TCustomFormula {
 public:
  explicit TVariablesFormula(std::vector<std::string> AVariableNames);

  // Sets the variable AName, which must be one of those declared; raises EInvalidOperation otherwise.
  void SetVariable(std::string_view AName, TVariant AValue);

  void GetLinks(std::vector<std::string>& AList) override;
  TFaLinkObject FindLink(std::string_view AName) override;
  void GetLinkValue(TFaLinkObject ALink, TVariant& AValue) override;

 private:
  std::vector<std::string> FNames;
  std::map<std::string, TVariant, std::less<>> FValues;  // node-based: the link objects stay in place
};

}  // namespace nuvra
