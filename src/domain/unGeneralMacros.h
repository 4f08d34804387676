#pragma once
// The general macros of an account: its identifier, the calendar of today, yesterday and tomorrow, its own
// company and the current user.

#include <memory>

#include "cuID.h"
#include "unMacros.h"

namespace nuvra {

class TNuvraDataBase;

// The settings of the "Gen" record that the general macros read; the "Gen" table does not declare them yet,
// so the caller that knows them passes them.
struct TGeneralMacrosSettings {
  TID DefaultOwnCompany;
  TMacroAmountSettings Amount;
};

// CreateEx: a set of the general macros of ADataBase. The own company is AOwnCompany, else the default one of
// ASettings, else the only own company actual today; without the own-companies table its values come from
// the general values.
std::unique_ptr<TMacros> CreateGeneralMacros(TNuvraDataBase& ADataBase, TMacrosTarget ATarget,
                                             TMacrosFillMode AFillMode, const TID& AOwnCompany,
                                             const TGeneralMacrosSettings& ASettings = {});

}  // namespace nuvra
