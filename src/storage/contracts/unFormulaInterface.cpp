/*
 * Holds the formula service in a global pointer that SetFormulaService replaces without taking
 * ownership. Both compile functions reach it through RegisteredService, which throws
 * EFormulaNotAvailable while the pointer is null.
 */
#include "unFormulaInterface.h"

namespace nuvra {

namespace {
TFormulaService* GFormulaService = nullptr;
}  // namespace

TFormulaService* FormulaService() { return GFormulaService; }

void SetFormulaService(TFormulaService* AService) { GFormulaService = AService; }

namespace {
TFormulaService& RegisteredService() {
  if (GFormulaService == nullptr) throw EFormulaNotAvailable("Formulas are not available");
  return *GFormulaService;
}
}  // namespace

std::unique_ptr<TFieldFormula> CompileFieldFormula(std::string_view AFormulaText, TNuvraTable& ALinksTable,
                                                   const TNuvraField* AOwnField) {
  // The caller owns the returned formula.
  return RegisteredService().Compile(AFormulaText, ALinksTable, AOwnField);
}

std::unique_ptr<TFieldFormula> CompileFieldCalculation(std::string_view AFormulaText, TNuvraField& ACalculatedField) {
  return RegisteredService().CompileCalculation(AFormulaText, ACalculatedField);
}

}  // namespace nuvra
