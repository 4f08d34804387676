/*
 * Fills one template with macro values in two stages. In HTML, Execute first lets each row macro
 * the text mentions cut FPieces at its table rows, adding one piece per data row with that row's
 * field values bound to it. It also records COUNT and SUMM values in FTemplateValues. Then every
 * piece is scanned once from left to right, and each {token} is replaced from the piece's own
 * values, the counts and sums, or the macro set. Picture tags and values changed by the procedure
 * are made once per macro in FMadeValues, and tokens nothing knows are kept with their braces.
 */
#include "unMacrosTemplateFill.h"

#include "cuCodeWriters.h"
#include "cuScopeGuard.h"
#include "unMacrosInlineImage.h"
#include "unMacrosRows.h"
#include "unMacrosTextSearch.h"

namespace nuvra {

namespace {

constexpr int cMaxRowOccurrences = 1001;
constexpr std::string_view cRowStart = "<tr";
constexpr std::string_view cRowEnd = "</tr>";

// The tokens "NAME.F" of the fields F of AFieldNames that ATemplate holds as "{NAME.F}", with F.
std::vector<std::pair<std::string, std::string>> TemplateFieldTokens(std::string_view ATemplate,
                                                                     const std::string& AName,
                                                                     const std::vector<std::string>& AFieldNames) {
  std::vector<std::pair<std::string, std::string>> tokens;
  for (const std::string& field : AFieldNames) {
    std::string token = AName + "." + field;
    if (ATemplate.find("{" + token + "}") != std::string_view::npos) tokens.emplace_back(std::move(token), field);
  }
  return tokens;
}

}  // namespace

TMacrosTemplateFill::TMacrosTemplateFill(TMacros& AMacros, bool AIsHTML, const TMacroValueProc& AValueProc)
    : FMacros(AMacros), FIsHTML(AIsHTML), FValueProc(AValueProc) {}

std::string TMacrosTemplateFill::Execute(std::string AText) {
  const std::size_t size = AText.size();
  // The whole text starts as one piece with no bound values; row expansion only replaces this
  // list, so the final pass reads every piece the same way.
  FPieces.push_back({std::move(AText), {}});
  // Row macros are expanded only in HTML; elsewhere no row is repeated and no COUNT or SUMM value
  // is recorded.
  if (FIsHTML)
    for (std::size_t i = 0; i < FMacros.Items().size(); ++i)
      if (TMacroRows* rows = FMacros.Items()[i]->Rows()) ProcessRowMacro(*FMacros.Items()[i], *rows);
  std::string result;
  // Room for half as much again as the template, e.g. 1500 bytes for a 1000-byte text; repeated
  // rows can still make the result grow past it.
  result.reserve(size + size / 2);
  for (const TPiece& piece : FPieces) AppendFilled(result, piece);
  return result;
}

// --- row macros ----------------------------------------------------------------------------------------------

bool TMacrosTemplateFill::Mentions(std::string_view AText) const {
  for (const TPiece& piece : FPieces)
    if (piece.Text.find(AText) != std::string::npos) return true;
  return false;
}

void TMacrosTemplateFill::ProcessRowMacro(const TMacro& AMacro, TMacroRows& ARows) {
  const std::string& name = AMacro.Name();
  // A source whose name the text never mentions in a field, COUNT or SUMM token is not opened at
  // all.
  if (!Mentions("{" + name + ".") && !Mentions("{COUNT(" + name + ")}") && !Mentions("{SUMM(" + name + ".")) return;
  ARows.BeginReplacing();
  // Texts have no cells: the rules a source reports are not used.
  const TScopeExit endReplacing([&ARows] { ARows.EndReplacing(); });
  std::vector<std::string> fieldNames;
  ARows.GetFieldNames(fieldNames, nullptr);
  ExpandRows(name, ARows, fieldNames);
  AddCountAndSums(name, ARows, fieldNames);
}

void TMacrosTemplateFill::ExpandRows(const std::string& AName, TMacroRows& ARows,
                                     const std::vector<std::string>& AFieldNames) {
  // The search key opens any field token of this source, e.g. "{ORDERS." for a source named
  // ORDERS.
  const std::string marker = "{" + AName + ".";
  // Counted over all pieces together, including tokens passed over for lacking a row around them.
  int occurrences = 0;
  std::vector<TPiece> expanded;
  for (TPiece& piece : FPieces) {
    const std::string& text = piece.Text;
    std::size_t done = 0;  // the text before it is in expanded already
    std::size_t at = text.find(marker);
    while (at != std::string::npos && occurrences < cMaxRowOccurrences) {
      ++occurrences;
      // The row runs from the nearest "<tr" at or before the token to the first "</tr>" after it,
      // matched without Latin case.
      const std::size_t rowStart = FindLastIgnoringLatinCase(text, cRowStart, at);
      const std::size_t rowEnd = FindIgnoringLatinCase(text, cRowEnd, at);
      // A token with no row around it, or whose nearest "<tr" lies in text already handled,
      // belongs to no row still to expand and stays in the text as it is.
      if (rowStart == std::string::npos || rowStart < done || rowEnd == std::string::npos) {
        at = text.find(marker, at + 1);
        continue;
      }
      const std::string_view rowTemplate = std::string_view(text).substr(rowStart, rowEnd + cRowEnd.size() - rowStart);
      const TTokenValues fields = TemplateFieldTokens(rowTemplate, AName, AFieldNames);
      // The text between the last handled position and the row goes out unchanged, keeping the
      // piece's own bound values.
      expanded.push_back({text.substr(done, rowStart - done), piece.Values});
      // One copy per data row; with no rows the row template is dropped, so only the text around
      // it remains.
      for (ARows.First(); !ARows.Eof(); ARows.Next()) expanded.push_back(RowCopy(piece, rowTemplate, ARows, fields));
      // Later tokens of the same row fall inside it, so the next search starts after its "</tr>".
      done = rowStart + rowTemplate.size();
      at = text.find(marker, done);
    }
    // A piece with no expanded row is kept whole; otherwise only its tail after the last row
    // remains to add.
    if (done == 0) {
      expanded.push_back(std::move(piece));
    } else {
      expanded.push_back({text.substr(done), piece.Values});
    }
  }
  FPieces = std::move(expanded);
}

TMacrosTemplateFill::TPiece TMacrosTemplateFill::RowCopy(const TPiece& APiece, std::string_view ATemplate,
                                                         TMacroRows& ARows, const TTokenValues& AFields) {
  // Each copy is followed by CRLF. It starts with the piece's bound values and appends this row's.
  // AppendTokenValue takes the first match, so a value already bound around the row wins over a
  // field token of the same text.
  TPiece copy{std::string(ATemplate) + "\r\n", APiece.Values};
  for (const auto& [token, field] : AFields)
    copy.Values.emplace_back(token, DataValue(ARows.GetValueEx(-1, -1, field)));
  return copy;
}

void TMacrosTemplateFill::AddCountAndSums(const std::string& AName, TMacroRows& ARows,
                                          const std::vector<std::string>& AFieldNames) {
  const std::string count = "COUNT(" + AName + ")";
  // COUNT is the source's row count, e.g. "{COUNT(ORDERS)}" becomes "3" for three rows.
  if (Mentions("{" + count + "}")) AddTemplateValue(count, std::to_string(ARows.GetRowCount()));
  for (const std::string& field : AFieldNames) {
    const std::string summ = "SUMM(" + AName + "." + field + ")";
    // A sum is recorded only for the fields the source reports it can sum.
    if (Mentions("{" + summ + "}") && ARows.CanSumm(field)) AddTemplateValue(summ, DataValue(ARows.GetSumm(field)));
  }
}

void TMacrosTemplateFill::AddTemplateValue(std::string AToken, std::string AValue) {
  for (const auto& [token, value] : FTemplateValues)
    if (token == AToken) return;  // an earlier row macro of the same name already gave it
  FTemplateValues.emplace_back(std::move(AToken), std::move(AValue));
}

// --- the single pass -----------------------------------------------------------------------------------------

void TMacrosTemplateFill::AppendFilled(std::string& AResult, const TPiece& APiece) {
  const std::string_view text = APiece.Text;
  std::size_t done = 0;
  std::size_t open = text.find('{');
  while (open != std::string_view::npos) {
    // A token ends at the next "}", but a "{" met first restarts it: in "{a{b}c}" the token is
    // "b", and "{a" and "c}" are copied as text.
    const std::size_t close = text.find_first_of("{}", open + 1);
    // An opening brace with no closing one after it leaves the rest of the piece copied as it is.
    if (close == std::string_view::npos) break;
    if (text[close] == '{') {  // a brace inside starts the name anew
      open = close;
      continue;
    }
    AResult.append(text.substr(done, open - done));
    // A token nothing resolves goes back with its braces, e.g. "{unknown}".
    if (!AppendTokenValue(AResult, text.substr(open + 1, close - open - 1), APiece.Values))
      AResult.append(text.substr(open, close + 1 - open));
    done = close + 1;
    open = text.find('{', done);
  }
  AResult.append(text.substr(done));
}

bool TMacrosTemplateFill::AppendTokenValue(std::string& AResult, std::string_view AToken, const TTokenValues& AValues) {
  // Lookup order: the values bound to this piece (a repeated row's fields), then counts and sums,
  // then the macro set.
  for (const TTokenValues* values : std::initializer_list<const TTokenValues*>{&AValues, &FTemplateValues})
    for (const auto& [token, value] : *values)
      if (token == AToken) {
        AResult += value;
        return true;
      }
  TMacro* macro = FMacros.Find(AToken);
  // The macro of a row source, and a picture outside HTML, have no text of their own here.
  if (macro == nullptr || macro->Rows() != nullptr || (macro->IsPicture() && !FIsHTML)) return false;
  if (macro->IsPicture()) {
    // A picture's inline tag is built from its file once per replacement and reused for every
    // later mention.
    auto [made, isNew] = FMadeValues.try_emplace(macro);
    if (isNew) made->second = GetHTMLInlineImageFromFile(macro->GetValue());
    AResult += made->second;
    return true;
  }
  return AppendMacroValue(AResult, *macro);
}

bool TMacrosTemplateFill::AppendMacroValue(std::string& AResult, TMacro& AMacro) {
  // Without a value procedure the value is escaped anew at each mention and is not kept.
  if (!FValueProc) {
    AppendData(AResult, AMacro.GetValue());
    return true;
  }
  // With a procedure, it receives the already escaped value and may change it. It runs once per
  // macro per replacement, and its result is reused for later mentions.
  auto [made, isNew] = FMadeValues.try_emplace(&AMacro);
  if (isNew) {
    made->second = DataValue(AMacro.GetValue());
    FValueProc(AMacro.GetMacroName(), made->second);
  }
  AResult += made->second;
  return true;
}

std::string TMacrosTemplateFill::DataValue(std::string_view AValue) const {
  return FIsHTML ? THtmlCodeWriter::StringToHtmlString(AValue) : std::string(AValue);
}

void TMacrosTemplateFill::AppendData(std::string& AResult, std::string_view AValue) const {
  if (FIsHTML) {
    AResult += THtmlCodeWriter::StringToHtmlString(AValue);
  } else {
    AResult += AValue;
  }
}

}  // namespace nuvra
