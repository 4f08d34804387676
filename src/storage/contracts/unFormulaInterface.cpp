#include "unFormulaInterface.h"

namespace nuvra {

namespace {
TFormulaService* GFormulaService = nullptr;
}

TFormulaService* FormulaService() { return GFormulaService; }

void SetFormulaService(TFormulaService* AService) { GFormulaService = AService; }

std::unique_ptr<TFieldFormula> CompileFieldFormula(std::string_view AFormulaText, TNuvraTable& ALinksTable) {
  if (GFormulaService == nullptr) throw EFormulaNotAvailable("Formulas are not available");
  return GFormulaService->Compile(AFormulaText, ALinksTable);
}

}  // namespace nuvra
