#include "unMacrosFormula.h"

#include "unMacros.h"

namespace nuvra {

TFaLinkObject TNuvraMacrosFormula::FindLink(std::string_view AName) { return FMacros.Find(AName); }

void TNuvraMacrosFormula::GetLinkValue(TFaLinkObject ALink, TVariant& AValue) {
  // The formula hands back the object FindLink gave, a macro of FMacros.
  auto* macro = static_cast<TMacro*>(ALink);
  const std::string& text = macro->Rows() == nullptr ? macro->GetValue() : std::string();
  AValue = text.empty() ? TVariant::Null() : TVariant(text);
}

}  // namespace nuvra
