#pragma once
// The interface through which fields reach the formula language, which registers its service at start-up.
// Until a service is registered, whatever needs a formula reports that formulas are not available.

#include <memory>
#include <string_view>

#include "cuException.h"
#include "cuVariant.h"

namespace nuvra {

class TNuvraTable;

NUVRA_DECLARE_EXCEPTION(EFormulaNotAvailable, Exception);  // no formula language is registered

// One compiled formula, evaluated against the current record of the table it was compiled for.
class TFieldFormula {
 public:
  virtual ~TFieldFormula() = default;
  virtual TVariant Evaluate() = 0;
};

// Compiles formula texts against a table. Ownership: the registering layer owns the service.
class TFormulaService {
 public:
  virtual ~TFormulaService() = default;
  virtual std::unique_ptr<TFieldFormula> Compile(std::string_view AFormulaText, TNuvraTable& ALinksTable) = 0;
};

// The registered service, or nullptr.
TFormulaService* FormulaService();
// Registers (or, with nullptr, removes) the service.
void SetFormulaService(TFormulaService* AService);
// Compiles through the registered service; raises EFormulaNotAvailable "Formulas are not available" without one.
std::unique_ptr<TFieldFormula> CompileFieldFormula(std::string_view AFormulaText, TNuvraTable& ALinksTable);

}  // namespace nuvra
