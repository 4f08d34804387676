// TMacros: the replacement of macros in text and HTML templates.

#include "cuLog.h"
#include "unMacros.h"
#include "unMacrosTemplateFill.h"

namespace nuvra {

std::string TMacros::ReplaceMacrosInText(std::string_view AText, const TMacroValueProc& AValueProc) {
  WriteLog("ReplaceMacrosInText");
  return ReplaceMacros(AText, false, AValueProc);
}

std::string TMacros::ReplaceMacrosInHTML(std::string_view AText, const TMacroValueProc& AValueProc) {
  WriteLog("ReplaceMacrosInHTML");
  return ReplaceMacros(AText, true, AValueProc);
}

// Conditional rows (HTML only) are resolved before conditional blocks. Only then are the macros
// filled, and only when a "{" remains.
std::string TMacros::ReplaceMacros(std::string_view AText, bool AIsHTML, const TMacroValueProc& AValueProc) {
  std::string text(AText);
  if (AIsHTML) ProcessConditionalRows(text);
  ProcessConditions(text);
  // With no "{" left, no macro can remain, so the text is returned without a fill pass.
  if (text.find('{') == std::string::npos) return text;
  return TMacrosTemplateFill(*this, AIsHTML, AValueProc).Execute(std::move(text));
}

}  // namespace nuvra
