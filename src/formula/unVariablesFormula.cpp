/*
 * A formula whose links are the values of the declared variables. Each link object is the address
 * of a variable's value in FValues, so GetLinkValue reads whatever SetVariable stored last.
 */
#include "unVariablesFormula.h"

namespace nuvra {

TVariablesFormula::TVariablesFormula(std::vector<std::string> AVariableNames) : FNames(std::move(AVariableNames)) {
  // Each variable starts as an empty TVariant.
  for (const std::string& name : FNames) FValues.emplace(name, TVariant());
}

void TVariablesFormula::SetVariable(std::string_view AName, TVariant AValue) {
  const auto found = FValues.find(AName);
  if (found == FValues.end()) throw EInvalidOperation("No formula variable " + std::string(AName));
  found->second = std::move(AValue);
}

void TVariablesFormula::GetLinks(std::vector<std::string>& AList) {
  // The description and the path after the name are empty.
  for (const std::string& name : FNames) AList.push_back(name + "\x01\x01");
}

TFaLinkObject TVariablesFormula::FindLink(std::string_view AName) {
  const auto found = FValues.find(AName);
  return found != FValues.end() ? &found->second : nullptr;
}

void TVariablesFormula::GetLinkValue(TFaLinkObject ALink, TVariant& AValue) { AValue = *static_cast<TVariant*>(ALink); }

}  // namespace nuvra
