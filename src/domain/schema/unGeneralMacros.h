#pragma once
// The general macros of an account: its identifier, the calendar of today, yesterday and tomorrow, its own
// company and the current user.

#include <memory>

#include "cuID.h"
#include "unMacros.h"

namespace nuvra {

class TNuvraDataBase;

// CreateEx: a set of the general macros of ADataBase. The own company is AOwnCompany, else the default one of
// the account's settings record, else the only own company actual today; without the own-companies table its
// values come from the general values. Amounts in words follow the settings record.
std::unique_ptr<TMacros> CreateGeneralMacros(TNuvraDataBase& ADataBase, TMacrosTarget ATarget,
                                             TMacrosFillMode AFillMode, const TID& AOwnCompany);

}  // namespace nuvra
