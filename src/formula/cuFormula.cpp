/*
 * Holds a formula's text, its expression tree and its stored errors. Setting the text clears the
 * old state, parses the text into a tree that reports its link nodes, and then has the host
 * resolve each link. Faults at both steps are kept as messages, and CalcValue raises them before
 * it evaluates anything.
 */
#include "cuFormula.h"

#include <fmt/printf.h>

#include "cuFormulaBriks.h"
#include "cuFormulaExpressions.h"
#include "cuFormulaParser.h"
#include "cuFormulaValues.h"

namespace nuvra {

namespace {

constexpr std::string_view cNoFormula = "Не задана формула";
constexpr const char* cUnknownLink = "Не найдено значение по ссылке {%s}";
constexpr std::string_view cConversionError = "Ошибка преобразования типов: ";

}  // namespace

TCustomFormula::TCustomFormula() = default;

TCustomFormula::~TCustomFormula() = default;

void TCustomFormula::SetFormula(std::string_view AValue) {
  if (AValue == FFormula) return;
  // Clear also empties FFormula, so it must run before the new text is stored; Parse must precede
  // LinkTree, which walks the links that Parse collected.
  Clear();
  FFormula = AValue;
  Parse();
  LinkTree();
}

std::string TCustomFormula::GetError() const {
  if (!FParseError.empty()) return FParseError;
  if (!FLinkError.empty()) return FLinkError;
  if (FRoot == nullptr) return std::string(cNoFormula);
  return {};
}

TVariant TCustomFormula::CalcValue() {
  if (FRoot == nullptr || !FParseError.empty() || !FLinkError.empty()) throw EFormula(GetError());
  try {
    return FaTextResult(FaText(FRoot->CalcValue()));
  } catch (const EConvertError& E) {
    throw EFormula(std::string(cConversionError) + E.Message());
  }
}

void TCustomFormula::Clear() {
  FFormula.clear();
  FParseError.clear();
  FLinkError.clear();
  FLinks.clear();
  FRoot.reset();
}

void TCustomFormula::GetLinks(std::vector<std::string>&) {}

TFaLinkObject TCustomFormula::FindLink(std::string_view) { return nullptr; }

void TCustomFormula::GetLinkValue(TFaLinkObject, TVariant& AValue) { AValue = TVariant(); }

void TCustomFormula::Relink() { LinkTree(); }

void TCustomFormula::Parse() {
  try {
    TFormulaBriks briks;
    briks.Execute(FFormula);
    // A text with no bricks, such as a blank one, leaves FRoot null, so GetError reports the
    // missing formula.
    if (briks.Count() == 0) return;
    std::vector<TFaLink*> links;
    FRoot = TFormulaParser(*this, links).Execute(briks);
    // Links are kept only when parsing succeeds; a fault leaves the list that Clear emptied.
    FLinks = std::move(links);
  } catch (const EFormula& E) {
    FParseError = E.Message();
  }
}

void TCustomFormula::LinkTree() {
  // Cleared first, so a Relink that now finds every link drops a stale error; links after the
  // first unknown one are left unset in this pass.
  FLinkError.clear();
  for (TFaLink* link : FLinks) {
    link->SetLink(FindLink(link->LinkName()));
    if (link->Link() == nullptr) {
      FLinkError = fmt::sprintf(cUnknownLink, link->LinkName());
      return;
    }
  }
}

}  // namespace nuvra
