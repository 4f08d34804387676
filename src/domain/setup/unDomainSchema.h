#pragma once
// The rental schema put into the process-wide registries: every program that opens an account calls this at
// start-up, before its first database.

namespace nuvra {

// Adds the schema's tables to TableDescriptors() and the product's modules to ModuleDescriptors() and
// registers the formula language for the fields; later calls do nothing.
void RegisterDomainSchema();

}  // namespace nuvra
