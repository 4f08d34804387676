#pragma once
// TCustomFormula: a formula text parsed once into an expression tree and evaluated many times against the
// values its host supplies for the links written in braces.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cuException.h"
#include "cuVariant.h"

namespace nuvra {

NUVRA_DECLARE_EXCEPTION(EFormula, Exception);  // every error of parsing, linking and evaluating a formula

// The host's own object behind a link name, handed back to the host's GetLinkValue (which may compute and
// keep its value); the formula never owns or reads it.
using TFaLinkObject = void*;

class TFaExpression;
class TFaLink;

// A formula over the links of its host. Parse and link errors are kept, not raised, when the text is set;
// every later CalcValue raises them. Hosts override the three link operations.
class TCustomFormula {
 public:
  TCustomFormula();
  virtual ~TCustomFormula();
  TCustomFormula(const TCustomFormula&) = delete;
  TCustomFormula& operator=(const TCustomFormula&) = delete;

  const std::string& Formula() const { return FFormula; }
  // A text that differs from the current one is parsed and linked at once.
  void SetFormula(std::string_view AValue);
  // The parse error, else the link error, else "Не задана формула" without a tree, else "".
  std::string GetError() const;
  // The value of the formula as text; raises EFormula with GetError() when there is one.
  TVariant CalcValue();
  void Clear();

  // Adds one line per link the host offers (name, character 1, description, character 1, description path).
  virtual void GetLinks(std::vector<std::string>& AList);
  // The object behind a link name, or nullptr when the host has no such link.
  virtual TFaLinkObject FindLink(std::string_view AName);
  // The current value of a link found by FindLink.
  virtual void GetLinkValue(TFaLinkObject ALink, TVariant& AValue);

 protected:
  // Links the parsed tree again, for hosts whose link source changed after the text was set.
  void Relink();

 private:
  // Builds the tree of FFormula; a fault is kept as the parse error.
  void Parse();
  // Asks the host for the object of every link; the first link it does not know is kept as the link error.
  void LinkTree();

  std::string FFormula;
  std::string FParseError;
  std::string FLinkError;
  std::unique_ptr<TFaExpression> FRoot;  // nullptr without a tree
  std::vector<TFaLink*> FLinks;          // the links of the tree (owned by it), in text order
};

}  // namespace nuvra
