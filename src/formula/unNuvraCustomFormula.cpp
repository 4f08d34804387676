/*
 * Offers the general macros to a formula as links named "GLOBAL." plus the macro name. The macro
 * set is built from the source on first use and then kept. GetLinks lists the offered macros,
 * FindLink resolves a prefixed name to the macro itself, and GetLinkValue reads that macro's text.
 */
#include "unNuvraCustomFormula.h"

#include "unMacros.h"

namespace nuvra {

namespace {
constexpr std::string_view cGeneralPrefix = "GLOBAL.";
constexpr char cLinkPartSeparator = '\x01';

bool IsOffered(const TMacro& AMacro) {
  // Deprecated macros and row sources are left out of the list.
  return !AMacro.Options().Contains(TMacroOption::moDeprecated) && AMacro.Rows() == nullptr;
}
}  // namespace

TNuvraCustomFormula::TNuvraCustomFormula(TGeneralMacrosSource AGeneralMacros)
    : FGeneralMacrosSource(std::move(AGeneralMacros)) {}

TNuvraCustomFormula::~TNuvraCustomFormula() = default;

TMacros* TNuvraCustomFormula::GeneralMacros() {
  // When the source gives nullptr, nothing is kept and the source is asked again on the next use.
  if (!FGeneralMacros && FGeneralMacrosSource) FGeneralMacros = FGeneralMacrosSource();
  return FGeneralMacros.get();
}

void TNuvraCustomFormula::GetLinks(std::vector<std::string>& AList) {
  TMacros* macros = GeneralMacros();
  if (macros == nullptr) return;
  for (const std::unique_ptr<TMacro>& macro : macros->Items())
    if (IsOffered(*macro))
      AList.push_back(std::string(cGeneralPrefix) + macro->Name() + cLinkPartSeparator + macro->Description() +
                      cLinkPartSeparator + macro->DescriptionsPath());
}

TFaLinkObject TNuvraCustomFormula::FindLink(std::string_view AName) {
  if (!AName.starts_with(cGeneralPrefix)) return nullptr;
  TMacros* macros = GeneralMacros();
  // IsOffered is not applied here, so a macro left out of the list is still found by its full
  // name.
  return macros != nullptr ? macros->Find(AName.substr(cGeneralPrefix.size())) : nullptr;
}

void TNuvraCustomFormula::GetLinkValue(TFaLinkObject ALink, TVariant& AValue) {
  // Every link this class finds is a general macro, which outlives the formula's use of it.
  const std::string& text = static_cast<TMacro*>(ALink)->GetValue();
  // An empty macro text reads as Null in the formula.
  AValue = text.empty() ? TVariant::Null() : TVariant(text);
}

}  // namespace nuvra
