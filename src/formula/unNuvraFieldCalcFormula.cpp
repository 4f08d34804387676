/*
 * Links the formula that calculates a field to the other fields of its table. FindLink, run
 * whenever the formula links a name, records the calculated field as depending on the field it
 * found. GetLinkValue then reads that field's value, refusing a field whose own formula is still
 * running.
 */
#include "unNuvraFieldCalcFormula.h"

#include "cuLocalization.h"
#include "unFieldCalc.h"
#include "unNuvraField.h"

namespace nuvra {

namespace {
constexpr TLocalizedText cCircularReference = {"Circular reference in the formula", "Циклическая ссылка в формуле"};

bool IsBeingCalculatedByFormula(const TNuvraField& AField) {
  const TNuvraFieldCalcByFormula* calc = AField.CalcByFormula();
  return calc != nullptr && calc->Running();
}
}  // namespace

TNuvraFieldCalcFormula::TNuvraFieldCalcFormula(TNuvraField& ACalculatedField)
    : FCalculatedField(ACalculatedField), FFields(*ACalculatedField.GetTable(), &ACalculatedField) {}

void TNuvraFieldCalcFormula::GetLinks(std::vector<std::string>& AList) { FFields.GetLinks(AList); }

TFaLinkObject TNuvraFieldCalcFormula::FindLink(std::string_view AName) {
  TNuvraField* field = FFields.Find(AName);
  if (field != nullptr) field->AddDependentField(&FCalculatedField);
  return field;
}

void TNuvraFieldCalcFormula::GetLinkValue(TFaLinkObject ALink, TVariant& AValue) {
  auto& field = *static_cast<TNuvraField*>(ALink);
  // A field read while its own formula is still running means the formulas reach each other in a
  // loop, and the localized error stops the calculation.
  if (IsBeingCalculatedByFormula(field)) throw EFormula(GetLocalizedText(cCircularReference));
  AValue = FFields.Value(field);
}

}  // namespace nuvra
