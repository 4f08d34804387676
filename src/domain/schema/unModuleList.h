#pragma once
// The product's modules, in their fixed sequence.

#include "unModules.h"

namespace nuvra {

// The clients module, which the clients table and every reference to clients need.
inline constexpr TModuleCode cClientsModule = 16777216;

// Adds the product's modules to AModules.
void RegisterDomainModules(TModuleDescriptors& AModules);

}  // namespace nuvra
