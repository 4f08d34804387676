#pragma once
// TNuvraMacrosFormula: a formula whose links {NAME} are the macros of a macro set.

#include <string_view>

#include "cuFormula.h"

namespace nuvra {

class TMacros;

// A formula over a macro set; a link's value is its macro's text, empty for an empty text and for row
// macros. Ownership: uses the set, which outlives the formula.
class TNuvraMacrosFormula final : public TCustomFormula {
 public:
  explicit TNuvraMacrosFormula(TMacros& AMacros) : FMacros(AMacros) {}
  TFaLinkObject FindLink(std::string_view AName) override;
  void GetLinkValue(TFaLinkObject ALink, TVariant& AValue) override;

 private:
  TMacros& FMacros;
};

}  // namespace nuvra
