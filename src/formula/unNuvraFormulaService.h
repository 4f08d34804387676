#pragma once
// The formula language offered to the storage engine's fields: the formulas of formula fields and of fields
// calculated by a formula.

#include <functional>
#include <memory>

#include "unNuvraCustomFormula.h"

namespace nuvra {

class TNuvraTable;

// Builds the general macros of the account that ATable belongs to.
using TTableGeneralMacrosSource = std::function<std::unique_ptr<TMacros>(TNuvraTable& ATable)>;

// Registers the formula language as the fields' formula service, with AGeneralMacros for the "GLOBAL."
// links of formula fields; a later call replaces the source.
void InstallFormulaService(TTableGeneralMacrosSource AGeneralMacros);

}  // namespace nuvra
