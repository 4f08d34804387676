#include "unDomainSchema.h"

#include "unGeneralMacros.h"
#include "unModuleList.h"
#include "unNuvraDataBase.h"
#include "unNuvraFormulaService.h"
#include "unTableList.h"
#include "unTableSchema.h"

namespace nuvra {

namespace {
// The general macros of the account a formula's table belongs to; none for a table outside an account.
std::unique_ptr<TMacros> GeneralMacrosOfTable(TNuvraTable& ATable) {
  auto* dataBase = dynamic_cast<TNuvraDataBase*>(ATable.DataBase());
  if (dataBase == nullptr) return nullptr;
  return CreateGeneralMacros(*dataBase, TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll, TID());
}
}  // namespace

void RegisterDomainSchema() {
  static const bool registered = [] {
    RegisterDomainTables(TableDescriptors());
    RegisterDomainModules(ModuleDescriptors());
    InstallFormulaService(GeneralMacrosOfTable);
    return true;
  }();
  (void)registered;
}

}  // namespace nuvra
