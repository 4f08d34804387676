/*
 * Registers the domain's table and module descriptors, then installs the formula service.
 */
#include "unDomainSchema.h"

#include "unModuleList.h"
#include "unNuvraFormulaService.h"
#include "unTableList.h"
#include "unTableSchema.h"

namespace nuvra {

void RegisterDomainSchema() {
  // A function-local static is initialised only once, even under concurrent calls, so repeated
  // calls register nothing twice.
  static const bool registered = [] {
    RegisterDomainTables(TableDescriptors());
    RegisterDomainModules(ModuleDescriptors());
    InstallFormulaService({});
    return true;
  }();
  (void)registered;
}

}  // namespace nuvra
