#pragma once
// The interface through which fields reach the formula language, which registers its service at start-up.
// Until a service is registered, whatever needs a formula reports that formulas are not available.

#include <memory>
#include <string>
#include <string_view>

#include "cuException.h"
#include "cuVariant.h"

namespace nuvra {

class TNuvraField;
class TNuvraTable;

NUVRA_DECLARE_EXCEPTION(EFormulaNotAvailable, Exception);  // no formula language is registered

// One compiled formula, evaluated against the current record of the table it was compiled for.
class TFieldFormula {
 public:
  virtual ~TFieldFormula() = default;
  // The error of the text (it does not parse, or names a value that does not exist); "" when it compiles.
  virtual std::string GetError() const = 0;
  // The value for the current record, as text; raises the text's error or the evaluation's.
  virtual TVariant Evaluate() = 0;
  // Whether the value for the current record is true, as the formula language reads a value as a condition.
  virtual bool EvaluateCondition() = 0;
};

// Compiles formula texts against a table. Ownership: the registering layer owns the service.
class TFormulaService {
 public:
  virtual ~TFormulaService() = default;
  // A formula over the fields of ALinksTable, kept by the formula field AOwnField (nullptr: none), which is no
  // value of the formula itself.
  virtual std::unique_ptr<TFieldFormula> Compile(std::string_view AFormulaText, TNuvraTable& ALinksTable,
                                                 const TNuvraField* AOwnField) = 0;
  // The formula that calculates ACalculatedField from the other fields of its table; every field it names
  // becomes one that ACalculatedField depends on.
  virtual std::unique_ptr<TFieldFormula> CompileCalculation(std::string_view AFormulaText,
                                                            TNuvraField& ACalculatedField) = 0;
};

// The registered service, or nullptr.
TFormulaService* FormulaService();
// Registers (or, with nullptr, removes) the service.
void SetFormulaService(TFormulaService* AService);
// Each compiles through the registered service; raises EFormulaNotAvailable "Formulas are not available"
// without one.
std::unique_ptr<TFieldFormula> CompileFieldFormula(std::string_view AFormulaText, TNuvraTable& ALinksTable,
                                                   const TNuvraField* AOwnField);
std::unique_ptr<TFieldFormula> CompileFieldCalculation(std::string_view AFormulaText, TNuvraField& ACalculatedField);

}  // namespace nuvra
