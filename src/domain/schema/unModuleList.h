#pragma once
// The product's modules, in their fixed sequence.

#include "unModuleCodes.h"
#include "unModules.h"

namespace nuvra {

// Adds the product's modules to AModules.
void RegisterDomainModules(TModuleDescriptors& AModules);

}  // namespace nuvra
