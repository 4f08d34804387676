/*
 * Implements the engine's formula service. Compile builds a table formula for formula fields,
 * CompileCalculation builds a field-calculation formula, and both wrap the result in
 * TCompiledFieldFormula. That wrapper gives the formula its text once at construction and computes
 * a value on each Evaluate. InstallFormulaService keeps one service object for the process and
 * registers it, storing the general macros source that each later Compile binds to its links
 * table.
 */
#include "unNuvraFormulaService.h"

#include "cuFormulaValues.h"
#include "unFormulaInterface.h"
#include "unMacros.h"
#include "unNuvraField.h"
#include "unNuvraFieldCalcFormula.h"
#include "unNuvraTableFormula.h"

namespace nuvra {

namespace {

// A parsed and linked formula as a field uses it. Ownership: owns the formula.
class TCompiledFieldFormula final : public TFieldFormula {
 public:
  TCompiledFieldFormula(std::unique_ptr<TCustomFormula> AFormula, std::string_view AText)
      : FFormula(std::move(AFormula)) {
    FFormula->SetFormula(AText);
  }
  std::string GetError() const override { return FFormula->GetError(); }
  TVariant Evaluate() override { return FFormula->CalcValue(); }
  // A condition is the computed value converted by FaLogical.
  bool EvaluateCondition() override { return FaLogical(FFormula->CalcValue()); }

 private:
  std::unique_ptr<TCustomFormula> FFormula;
};

// The process's service. Ownership: a function-local static, alive until the process ends.
class TNuvraFormulaService final : public TFormulaService {
 public:
  void SetGeneralMacros(TTableGeneralMacrosSource AGeneralMacros) { FGeneralMacros = std::move(AGeneralMacros); }

  std::unique_ptr<TFieldFormula> Compile(std::string_view AFormulaText, TNuvraTable& ALinksTable,
                                         const TNuvraField* AOwnField) override {
    TGeneralMacrosSource generalMacros;
    // The source is copied into the lambda, so a later InstallFormulaService does not change
    // formulas already compiled. The table is captured by reference and must outlive the formula.
    // With no source installed, the formula has no general macros.
    if (FGeneralMacros) generalMacros = [source = FGeneralMacros, &ALinksTable] { return source(ALinksTable); };
    return std::make_unique<TCompiledFieldFormula>(
        std::make_unique<TNuvraTableFormula>(ALinksTable, AOwnField, std::move(generalMacros)), AFormulaText);
  }

  std::unique_ptr<TFieldFormula> CompileCalculation(std::string_view AFormulaText,
                                                    TNuvraField& ACalculatedField) override {
    return std::make_unique<TCompiledFieldFormula>(std::make_unique<TNuvraFieldCalcFormula>(ACalculatedField),
                                                   AFormulaText);
  }

 private:
  TTableGeneralMacrosSource FGeneralMacros;
};

}  // namespace

void InstallFormulaService(TTableGeneralMacrosSource AGeneralMacros) {
  // Created on the first call only; later calls replace the source and register the same object
  // again.
  static TNuvraFormulaService service;
  service.SetGeneralMacros(std::move(AGeneralMacros));
  SetFormulaService(&service);
}

}  // namespace nuvra
