// TMacros: conditions over the macros, the conditional blocks of any document and the conditional rows of
// HTML templates.

#include "cuFormulaValues.h"
#include "cuLog.h"
#include "cuText.h"
#include "unMacros.h"
#include "unMacrosFormula.h"
#include "unMacrosTextSearch.h"

namespace nuvra {

namespace {

// Caps each call at 16 resolved blocks; any block beyond that stays in the document with its
// markers as they are.
constexpr int cMaxConditionalBlocks = 16;
constexpr std::string_view cIfHead = "{ЕСЛИ(";
constexpr std::string_view cConditionEnd = ")}";
constexpr std::string_view cElse = "{ИНАЧЕ}";
constexpr std::string_view cEndIf = "{КОНЕЦЕСЛИ}";
constexpr std::string_view cRowIfHead = "{СТРОКАЕСЛИ(";

// Resolves the first remaining conditional block at most 16 times. ADocument finds a text from a position
// (-1 when absent), gets and deletes the text between two positions, and gives the length of a marker in its
// positions.
template <class TDocument>
void ResolveConditionalBlocks(TMacros& AMacros, TDocument& ADocument) {
  for (int block = 0; block < cMaxConditionalBlocks; ++block) {
    // The search always starts at 0 because each pass deletes the resolved block's markers, so the
    // next head found is the first block still unresolved; a head left inside a kept branch is
    // found on a later pass.
    const std::ptrdiff_t head = ADocument.Find(cIfHead, 0);
    if (head < 0) return;
    const std::ptrdiff_t conditionStart = head + ADocument.Length(cIfHead);
    const std::ptrdiff_t conditionEnd = ADocument.Find(cConditionEnd, conditionStart);
    // A missing ")}" gives -1, which is below conditionStart, so it is caught here. Any malformed
    // block ends the whole call and leaves the rest of the document untouched.
    if (conditionEnd < conditionStart) return;
    const std::string condition = ADocument.Get(conditionStart, conditionEnd);
    if (condition.empty()) return;
    const std::ptrdiff_t headEnd = conditionEnd + ADocument.Length(cConditionEnd);
    // The first end after the head closes the block; an "else" only counts before it.
    const std::ptrdiff_t endIf = ADocument.Find(cEndIf, headEnd);
    if (endIf < headEnd) return;
    std::ptrdiff_t elsePart = ADocument.Find(cElse, headEnd);
    // An "else" found after the closing end belongs to a later block, so it is dropped here.
    if (elsePart > endIf) elsePart = -1;
    const std::ptrdiff_t blockEnd = endIf + ADocument.Length(cEndIf);
    // The later span is always deleted first so that the earlier positions stay valid. For
    // example, in UTF-16 units, "{ЕСЛИ(x)}A{ИНАЧЕ}B{КОНЕЦЕСЛИ}" has head 0, headEnd 9, elsePart
    // 10, endIf 18 and blockEnd 29. When true, [10,29) is deleted and then [0,9), leaving "A".
    // When false, [18,29) is deleted and then [0,17), leaving "B".
    if (AMacros.IsTrueCondition(UnescapeConditionHTML(condition))) {
      ADocument.Delete(elsePart >= 0 ? elsePart : endIf, blockEnd);
      ADocument.Delete(head, headEnd);
    } else if (elsePart < 0) {
      ADocument.Delete(head, blockEnd);
    } else {
      ADocument.Delete(endIf, blockEnd);
      ADocument.Delete(head, elsePart + ADocument.Length(cElse));
    }
  }
}

}  // namespace

// Both a parse error and an EFormula raised during calculation are logged and count as false. Any
// other exception is logged and raised again to the caller.
bool TMacros::IsTrueCondition(std::string_view AFormula) {
  TNuvraMacrosFormula formula(*this);
  formula.SetFormula(AFormula);
  if (const std::string error = formula.GetError(); !error.empty()) {
    WriteError(error);
    return false;
  }
  try {
    return FaLogical(formula.CalcValue());
  } catch (const EFormula& E) {
    WriteError("Macros.IsTrueCondition", E);
    return false;
  } catch (const std::exception& E) {
    WriteError(E);
    throw;
  }
}

void TMacros::ProcessConditions(const TFindTextProc& AFindTextProc, const TGetTextProc& AGetTextProc,
                                const TDeleteTextProc& ADeleteTextProc) {
  // Positions of such a document count characters as UTF-16 code units.
  struct TProcDocument {
    const TFindTextProc& Find;
    const TGetTextProc& Get;
    const TDeleteTextProc& Delete;
    static std::ptrdiff_t Length(std::string_view AText) { return static_cast<std::ptrdiff_t>(Utf16Length(AText)); }
  } document{AFindTextProc, AGetTextProc, ADeleteTextProc};
  ResolveConditionalBlocks(*this, document);
}

void TMacros::ProcessConditions(std::string& AText) {
  // Returns at once when the text holds no block head, so the document adapter is never built.
  if (AText.find(cIfHead) == std::string::npos) return;
  // Positions of the text count bytes.
  struct TStringDocument {
    std::string& Text;
    std::ptrdiff_t Find(std::string_view AWhat, std::ptrdiff_t AFrom) const {
      const std::size_t found = Text.find(AWhat, static_cast<std::size_t>(AFrom));
      return found == std::string::npos ? -1 : static_cast<std::ptrdiff_t>(found);
    }
    std::string Get(std::ptrdiff_t AFrom, std::ptrdiff_t ATo) const {
      return Text.substr(static_cast<std::size_t>(AFrom), static_cast<std::size_t>(ATo - AFrom));
    }
    void Delete(std::ptrdiff_t AFrom, std::ptrdiff_t ATo) const {
      Text.erase(static_cast<std::size_t>(AFrom), static_cast<std::size_t>(ATo - AFrom));
    }
    // Marker lengths here are UTF-8 byte counts, which match the byte positions of
    // std::string::find.
    static std::ptrdiff_t Length(std::string_view AText) { return static_cast<std::ptrdiff_t>(AText.size()); }
  } document{AText};
  ResolveConditionalBlocks(*this, document);
}

// Each "{СТРОКАЕСЛИ(cond)}" marker is handled in turn, and the search restarts at 0 because every
// pass removes the marker it found. A true condition removes only the marker. A false one removes
// the whole enclosing "<tr"…"</tr>" row. A malformed marker logs an error and stops, leaving that
// marker and any later ones in place.
void TMacros::ProcessConditionalRows(std::string& AText) {
  for (std::size_t head = AText.find(cRowIfHead); head != std::string::npos; head = AText.find(cRowIfHead)) {
    const std::size_t conditionStart = head + cRowIfHead.size();
    const std::size_t conditionEnd = AText.find(cConditionEnd, conditionStart);
    if (conditionEnd == std::string::npos) return WriteError("ReplaceMacrosEx.InvalidROWIF");
    if (conditionEnd == conditionStart) return WriteError("ReplaceMacrosEx.ConditionIsEmpty");
    const std::size_t markerEnd = conditionEnd + cConditionEnd.size();
    if (IsTrueCondition(UnescapeConditionHTML(AText.substr(conditionStart, conditionEnd - conditionStart)))) {
      AText.erase(head, markerEnd - head);
      continue;
    }
    // A marker at position 0 has no text before it, so no row start is possible there. Otherwise
    // the search runs backwards from the character before the marker, ignoring Latin case.
    const std::size_t rowStart = head == 0 ? std::string::npos : FindLastIgnoringLatinCase(AText, "<tr", head - 1);
    const std::size_t rowEnd = FindIgnoringLatinCase(AText, "</tr>", markerEnd);
    if (rowStart == std::string::npos || rowEnd == std::string::npos)
      return WriteError("ReplaceMacrosEx.HTMLRowNotDetected");
    // The erase runs through the end of "</tr>", which is 5 bytes after rowEnd.
    AText.erase(rowStart, rowEnd + std::string_view("</tr>").size() - rowStart);
  }
}

}  // namespace nuvra
