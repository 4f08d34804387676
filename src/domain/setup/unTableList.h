#pragma once
// The rental schema's tables in their fixed sequence (the order in which the database creates them), with
// the classes the booking unit substitutes for seven of them.

#include "unTableRegistry.h"

namespace nuvra {

// Adds the schema's tables to ATables.
void RegisterDomainTables(TNuvraTableDescriptors& ATables);

}  // namespace nuvra
