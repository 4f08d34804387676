#pragma once
// TNuvraCustomFormula: a formula whose links are the account's general macros, written "GLOBAL." + name.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cuFormula.h"

namespace nuvra {

class TMacros;

// Builds the general macros of the account (its identifier, the dates of today, its own company, the user).
using TGeneralMacrosSource = std::function<std::unique_ptr<TMacros>()>;

// A formula over the general macros, which it builds on first use and keeps. Without a source it has no
// general macros.
class TNuvraCustomFormula : public TCustomFormula {
 public:
  explicit TNuvraCustomFormula(TGeneralMacrosSource AGeneralMacros);
  ~TNuvraCustomFormula() override;

  void GetLinks(std::vector<std::string>& AList) override;
  TFaLinkObject FindLink(std::string_view AName) override;
  void GetLinkValue(TFaLinkObject ALink, TVariant& AValue) override;

 private:
  TMacros* GeneralMacros();

  TGeneralMacrosSource FGeneralMacrosSource;
  std::unique_ptr<TMacros> FGeneralMacros;  // built on first use
};

}  // namespace nuvra
