// TMacros: conditions over the macros, the conditional blocks of any document and the conditional rows of
// HTML templates.

#include <charconv>

#include "cuLog.h"
#include "unMacros.h"
#include "unMacrosFormula.h"
#include "unMacrosTextSearch.h"

namespace nuvra {

namespace {

constexpr int cMaxConditionalBlocks = 16;
constexpr std::string_view cIfHead = "{ЕСЛИ(";
constexpr std::string_view cConditionEnd = ")}";
constexpr std::string_view cElse = "{ИНАЧЕ}";
constexpr std::string_view cEndIf = "{КОНЕЦЕСЛИ}";
constexpr std::string_view cRowIfHead = "{СТРОКАЕСЛИ(";

// The logical value of a formula result: "ИСТИНА" and "ЛОЖЬ", or a number that is not 0; the empty text is
// false. Any other text is not a logical value.
bool FormulaResultIsTrue(const std::string& AText) {
  if (AText.empty() || AText == "ЛОЖЬ") return false;
  if (AText == "ИСТИНА") return true;
  double number = 0;
  const auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), number);
  if (error != std::errc() || end != AText.data() + AText.size())
    throw EFormula("Не удается преобразовать \"" + AText + "\" в число");
  return number != 0;
}

}  // namespace

bool TMacros::IsTrueCondition(std::string_view AFormula) {
  TNuvraMacrosFormula formula(*this);
  formula.SetFormula(AFormula);
  if (const std::string error = formula.GetError(); !error.empty()) {
    WriteError(error);
    return false;
  }
  try {
    return FormulaResultIsTrue(formula.CalcValue().AsString());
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
  const auto length = [](std::string_view AText) { return static_cast<std::ptrdiff_t>(AText.size()); };
  for (int block = 0; block < cMaxConditionalBlocks; ++block) {
    const std::ptrdiff_t head = AFindTextProc(cIfHead, 0);
    if (head < 0) return;
    const std::ptrdiff_t conditionStart = head + length(cIfHead);
    const std::ptrdiff_t conditionEnd = AFindTextProc(cConditionEnd, conditionStart);
    if (conditionEnd < conditionStart) return;
    const std::string condition = AGetTextProc(conditionStart, conditionEnd);
    if (condition.empty()) return;
    const std::ptrdiff_t headEnd = conditionEnd + length(cConditionEnd);
    // The first end after the head closes the block; an "else" only counts before it.
    const std::ptrdiff_t endIf = AFindTextProc(cEndIf, headEnd);
    if (endIf < headEnd) return;
    std::ptrdiff_t elsePart = AFindTextProc(cElse, headEnd);
    if (elsePart > endIf) elsePart = -1;
    const std::ptrdiff_t blockEnd = endIf + length(cEndIf);
    if (IsTrueCondition(UnescapeConditionHTML(condition))) {
      ADeleteTextProc(elsePart >= 0 ? elsePart : endIf, blockEnd);
      ADeleteTextProc(head, headEnd);
    } else if (elsePart < 0) {
      ADeleteTextProc(head, blockEnd);
    } else {
      ADeleteTextProc(endIf, blockEnd);
      ADeleteTextProc(head, elsePart + length(cElse));
    }
  }
}

void TMacros::ProcessConditions(std::string& AText) {
  if (AText.find(cIfHead) == std::string::npos) return;
  ProcessConditions(
      [&AText](std::string_view AWhat, std::ptrdiff_t AFrom) {
        const std::size_t found = AText.find(AWhat, static_cast<std::size_t>(AFrom));
        return found == std::string::npos ? std::ptrdiff_t(-1) : static_cast<std::ptrdiff_t>(found);
      },
      [&AText](std::ptrdiff_t AFrom, std::ptrdiff_t ATo) {
        return AText.substr(static_cast<std::size_t>(AFrom), static_cast<std::size_t>(ATo - AFrom));
      },
      [&AText](std::ptrdiff_t AFrom, std::ptrdiff_t ATo) {
        AText.erase(static_cast<std::size_t>(AFrom), static_cast<std::size_t>(ATo - AFrom));
      });
}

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
    const std::size_t rowStart = head == 0 ? std::string::npos : FindLastIgnoringLatinCase(AText, "<tr", head - 1);
    const std::size_t rowEnd = FindIgnoringLatinCase(AText, "</tr>", markerEnd);
    if (rowStart == std::string::npos || rowEnd == std::string::npos)
      return WriteError("ReplaceMacrosEx.HTMLRowNotDetected");
    AText.erase(rowStart, rowEnd + std::string_view("</tr>").size() - rowStart);
  }
}

}  // namespace nuvra
