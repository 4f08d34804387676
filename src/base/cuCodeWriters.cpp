/*
 * Builds generated markup as a list of lines and converts strings to and from the escaped forms
 * used in that markup. TCodeWriter writes only into its last line, fetched through LineToWrite,
 * which indents a still-empty line by the current level; Writeln opens the next one. The tag and
 * attribute methods just compose pieces for those writes. The static escaping functions work on
 * plain strings, using AppendCharReference on the way out and ReadEntity, ReduceDoubledQuotes and
 * DecodeEntities on the way back.
 */
#include "cuCodeWriters.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace nuvra {

namespace {

// "&#" + decimal code + ";".
void AppendCharReference(std::string& AResult, unsigned char ACode) {
  AResult += "&#";
  AResult += std::to_string(ACode);
  AResult += ';';
}

// Picks 1 to 4 bytes by range, e.g. 0xE9 gives 0xC3 0xA9; its only caller passes at most 0x10FFFF,
// the largest code a surrogate pair can form.
void AppendUtf8(std::string& AResult, std::uint32_t ACodePoint) {
  if (ACodePoint < 0x80) {
    AResult += static_cast<char>(ACodePoint);
  } else if (ACodePoint < 0x800) {
    AResult += static_cast<char>(0xC0 | (ACodePoint >> 6));
    AResult += static_cast<char>(0x80 | (ACodePoint & 0x3F));
  } else if (ACodePoint < 0x10000) {
    AResult += static_cast<char>(0xE0 | (ACodePoint >> 12));
    AResult += static_cast<char>(0x80 | ((ACodePoint >> 6) & 0x3F));
    AResult += static_cast<char>(0x80 | (ACodePoint & 0x3F));
  } else {
    AResult += static_cast<char>(0xF0 | (ACodePoint >> 18));
    AResult += static_cast<char>(0x80 | ((ACodePoint >> 12) & 0x3F));
    AResult += static_cast<char>(0x80 | ((ACodePoint >> 6) & 0x3F));
    AResult += static_cast<char>(0x80 | (ACodePoint & 0x3F));
  }
}

constexpr std::uint32_t ReplacementCharacter = 0xFFFD;
bool IsHighSurrogate(std::uint32_t ACode) { return ACode >= 0xD800 && ACode <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t ACode) { return ACode >= 0xDC00 && ACode <= 0xDFFF; }

// An entity found at an "&": the code it stands for and the position just after its ";".
struct TEntity {
  std::uint32_t Code;
  std::size_t End;
};

// The entity starting at the "&" at APos, when the text up to the next ";" (at ASemicolon) is one we know.
std::optional<TEntity> ReadEntity(std::string_view S, std::size_t APos, std::size_t ASemicolon) {
  // Named entities match exactly; otherwise only "#" plus decimal digits is accepted, so "&#x41;"
  // and "&#;" fail, and a number passing 0xFFFF is rejected as soon as it does.
  const std::string_view name = S.substr(APos + 1, ASemicolon - APos - 1);
  if (name == "quot") return TEntity{'"', ASemicolon + 1};
  if (name == "lt") return TEntity{'<', ASemicolon + 1};
  if (name == "gt") return TEntity{'>', ASemicolon + 1};
  if (name == "amp") return TEntity{'&', ASemicolon + 1};
  if (name.size() < 2 || name[0] != '#') return std::nullopt;
  std::uint32_t code = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    code = code * 10 + static_cast<std::uint32_t>(c - '0');
    if (code > 0xFFFF) return std::nullopt;
  }
  return TEntity{code, ASemicolon + 1};
}

// Removes doubled double quotes from the end towards the start: every pair, or at most AMaxPairs of them.
std::string ReduceDoubledQuotes(std::string_view S, int AMaxPairs) {
  // Marks the second quote of each pair met while stepping back from the end, then copies the
  // unmarked characters: x""y"" with one pair allowed becomes x""y".
  std::vector<bool> drop(S.size(), false);
  int pairs = 0;
  for (std::size_t i = S.size(); i >= 2 && (AMaxPairs < 0 || pairs < AMaxPairs);) {
    if (S[i - 1] == '"' && S[i - 2] == '"') {
      drop[i - 1] = true;
      ++pairs;
      i -= 2;
    } else {
      --i;
    }
  }
  std::string result;
  result.reserve(S.size());
  for (std::size_t i = 0; i < S.size(); ++i)
    if (!drop[i]) result += S[i];
  return result;
}

// Replaces the entities we know; anything else, and an "&" without a later ";", stays as it is. Two
// adjacent references to the halves of a surrogate pair give the character they encode; a lone half gives
// U+FFFD, since it has no UTF-8 form.
std::string DecodeEntities(std::string_view S) {
  std::string result;
  result.reserve(S.size());
  std::size_t semicolon = 0;
  std::size_t pos = 0;
  while (pos < S.size()) {
    const std::size_t amp = S.find('&', pos);
    if (amp == std::string_view::npos) break;
    result.append(S.substr(pos, amp - pos));
    // The ";" found for an earlier "&" is reused while it still lies after this one, and once none
    // is left it is not searched for again.
    if (semicolon != std::string_view::npos && semicolon <= amp) semicolon = S.find(';', amp);
    const auto entity = semicolon == std::string_view::npos ? std::nullopt : ReadEntity(S, amp, semicolon);
    // An unknown entity yields only its "&" and scanning resumes after it, so "&x&amp;" decodes to
    // "&x&".
    if (!entity) {
      result += '&';
      pos = amp + 1;
      continue;
    }
    std::uint32_t code = entity->Code;
    pos = entity->End;
    // "&#55357;&#56832;" combines into 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a high half not
    // followed at once by a low one becomes U+FFFD, and what follows is decoded in the next round.
    if (IsHighSurrogate(code)) {
      const std::size_t nextSemicolon = pos < S.size() && S[pos] == '&' ? S.find(';', pos) : std::string_view::npos;
      const auto low = nextSemicolon == std::string_view::npos ? std::nullopt : ReadEntity(S, pos, nextSemicolon);
      if (low && IsLowSurrogate(low->Code)) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low->Code - 0xDC00);
        pos = low->End;
      } else {
        code = ReplacementCharacter;
      }
    } else if (IsLowSurrogate(code)) {
      code = ReplacementCharacter;
    }
    AppendUtf8(result, code);
  }
  result.append(S.substr(std::min(pos, S.size())));
  return result;
}

}  // namespace

// --- TCodeWriter -------------------------------------------------------------------------------------------

void TCodeWriter::Clear() {
  FStrings.clear();
  FLevel = 0;
}

void TCodeWriter::Write(std::string_view S) {
  // Skipping an empty S keeps LineToWrite from creating or indenting a line.
  if (!S.empty()) LineToWrite() += S;
}

void TCodeWriter::Writeln() {
  if (FUseReturns) FStrings.emplace_back();
}

std::string TCodeWriter::Text() const {
  std::size_t size = 0;
  // Each line is followed by CR LF, including an open empty one: Writeln("a") alone leaves lines
  // "a" and "", so the text is "a\r\n\r\n".
  for (const auto& line : FStrings) size += line.size() + 2;
  std::string result;
  result.reserve(size);
  for (const auto& line : FStrings) {
    result += line;
    result += "\r\n";
  }
  return result;
}

void TCodeWriter::Write(std::initializer_list<std::string_view> APieces) {
  // Unlike Write(S), this fetches the line even when every piece is empty, so an empty line still
  // gets its indent.
  std::string& line = LineToWrite();
  for (const std::string_view piece : APieces) line += piece;
}

std::string& TCodeWriter::LineToWrite() {
  // Creating the first line on demand means FStrings is never empty after a write. The indent goes
  // in only while the line is empty, so later writes to it add none; level 2 gives four spaces by
  // default or two tabs in the tag writers.
  if (FStrings.empty()) FStrings.emplace_back();
  std::string& line = FStrings.back();
  if (FUseIndents && FLevel > 0 && line.empty())
    line.assign(static_cast<std::size_t>(FIndentCharCount) * static_cast<std::size_t>(FLevel), FIndentChar);
  return line;
}

void TCodeWriter::SetIndent(char AIndentChar, int AIndentCharCount) {
  FIndentChar = AIndentChar;
  FIndentCharCount = AIndentCharCount;
}

// --- TCustomXmlCodeWriter ------------------------------------------------------------------------------------

void TCustomXmlCodeWriter::BeginTag(std::string_view AName) { Write({"<", AName}); }

void TCustomXmlCodeWriter::OpenTag(std::string_view AName) {
  BeginTag(AName);
  EndTag();
}

void TCustomXmlCodeWriter::OpenTagAndClose(std::string_view AName) {
  BeginTag(AName);
  EndTagAndClose();
}

void TCustomXmlCodeWriter::CloseTag(std::string_view AName) { Write({"</", AName, ">"}); }

// --- TXmlCodeWriter ------------------------------------------------------------------------------------------

void TXmlCodeWriter::WriteFlag(std::string_view AFlag) { Write({" ", AFlag}); }

void TXmlCodeWriter::WriteParam(std::string_view AName, std::string_view APreparedValue) {
  Write({" ", AName, "=", APreparedValue});
}

void TXmlCodeWriter::WriteParamQuote(std::string_view AName, std::string_view APreparedValue) {
  Write({" ", AName, "=\"", APreparedValue, "\""});
}

std::string TXmlCodeWriter::StringToXmlString(std::string_view S, bool ASimpleEncode, bool& ANeedCoverQuotes) {
  std::string result;
  result.reserve(S.size());
  AppendXmlString(result, S, ASimpleEncode, ANeedCoverQuotes);
  return result;
}

// Runs of characters that stay as they are are copied whole.
void TXmlCodeWriter::AppendXmlString(std::string& AResult, std::string_view S, bool ASimpleEncode,
                                     bool& ANeedCoverQuotes) {
  ANeedCoverQuotes = S.find_first_of(ASimpleEncode ? std::string_view(" \"\n\r/>") : std::string_view(" ")) !=
                     std::string_view::npos;
  std::size_t plain = 0;
  for (std::size_t i = 0; i < S.size(); ++i) {
    const char c = S[i];
    const auto code = static_cast<unsigned char>(c);
    // Full mode keeps bytes 128 and up, so UTF-8 passes unchanged, and turns every byte below 32,
    // tab and LF included, into "&#N;": a<b becomes a&lt;b without quotes, while simple mode turns
    // say "hi" into say ""hi"" with quotes.
    const bool kept = ASimpleEncode ? c != '"' : code >= 32 && c != '&' && c != '"' && c != '<' && c != '>';
    if (kept) continue;
    AResult.append(S.substr(plain, i - plain));
    plain = i + 1;
    if (ASimpleEncode) {
      AResult += "\"\"";
    } else if (c == '&') {
      AResult += "&amp;";
    } else if (c == '"') {
      AResult += "&quot;";
    } else if (c == '<') {
      AResult += "&lt;";
    } else if (c == '>') {
      AResult += "&gt;";
    } else {
      AppendCharReference(AResult, code);
    }
  }
  AResult.append(S.substr(plain));
}

std::string TXmlCodeWriter::XmlStringToString(std::string_view S, int AQuoteCount, int AAmpCount) {
  std::string result(S);
  // AQuoteCount counts quote characters, so 4 allows 2 pairs; reducing before decoding keeps
  // quotes that come from "&quot;" out of the reduction.
  if (AQuoteCount != 0) result = ReduceDoubledQuotes(result, AQuoteCount < 0 ? -1 : AQuoteCount / 2);
  if (AAmpCount != 0) result = DecodeEntities(result);
  return result;
}

// --- THtmlCodeWriter -----------------------------------------------------------------------------------------

std::string THtmlCodeWriter::StringToHtmlString(std::string_view S) {
  std::string result;
  result.reserve(S.size());
  for (char c : S) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '&') {
      result += "&amp;";
    } else if (c == '"') {
      result += "&quot;";
    } else if (c == '<') {
      result += "&lt;";
    } else if (c == '>') {
      result += "&gt;";
    } else if (c == '\'' || (code < 32 && c != '\n' && c != '\r')) {
      AppendCharReference(result, code);
    } else {
      result += c;
    }
  }
  return result;
}

void THtmlCodeWriter::WriteContent(std::string_view S) { Write(StringToHtmlString(S)); }

void THtmlCodeWriter::WriteParam(std::string_view AName, std::string_view AValue) {
  // All five writes land in the current line; only the first can indent it.
  Write(" ");
  Write(AName);
  Write("=\"");
  Write(StringToHtmlString(AValue));
  Write("\"");
}

}  // namespace nuvra
