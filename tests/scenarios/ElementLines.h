#pragma once
// An answer's line of XML written one element per line: the written lines joined back into the one line the
// worker answers (compared exactly), and a line laid out one element per line (to show a difference by the
// element that differs). Laying out only breaks the line between two tags inside its first element and indents
// the new line, so joining, which drops that indentation, gives the line back.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace nuvra::test {

// A piece of an XML line: a tag or the text between tags (a tag without its ">" is text too).
struct TXmlPiece {
  enum TKind { Opening, Closing, Whole, Text } Kind;
  std::string_view Content;
};

// The position of the ">" that ends the tag starting at AStart, or npos; a quoted attribute value may hold ">".
inline std::size_t TagEnd(std::string_view ALine, std::size_t AStart) {
  char quote = 0;
  for (std::size_t at = AStart + 1; at < ALine.size(); ++at) {
    if (quote != 0) {
      if (ALine[at] == quote) quote = 0;
    } else if (ALine[at] == '"' || ALine[at] == '\'') {
      quote = ALine[at];
    } else if (ALine[at] == '>') {
      return at;
    }
  }
  return std::string_view::npos;
}

inline TXmlPiece::TKind TagKind(std::string_view ATag) {
  if (ATag.starts_with("</")) return TXmlPiece::Closing;
  if (ATag.ends_with("/>") || ATag.starts_with("<?") || ATag.starts_with("<!")) return TXmlPiece::Whole;
  return TXmlPiece::Opening;
}

// The tags and texts of ALine in order.
inline std::vector<TXmlPiece> XmlPieces(std::string_view ALine) {
  std::vector<TXmlPiece> pieces;
  for (std::size_t start = 0; start < ALine.size();) {
    if (ALine[start] != '<') {
      const std::size_t end = std::min(ALine.find('<', start), ALine.size());
      pieces.push_back({TXmlPiece::Text, ALine.substr(start, end - start)});
      start = end;
      continue;
    }
    const std::size_t end = TagEnd(ALine, start);
    if (end == std::string_view::npos) {
      pieces.push_back({TXmlPiece::Text, ALine.substr(start)});
      break;
    }
    pieces.push_back({TagKind(ALine.substr(start, end + 1 - start)), ALine.substr(start, end + 1 - start)});
    start = end + 1;
  }
  return pieces;
}

// Whether ALine starts an element that it does not close, so that the lines after it continue it.
inline bool LeavesElementOpen(std::string_view ALine) {
  if (!ALine.starts_with('<')) return false;
  int depth = 0;
  for (const TXmlPiece& piece : XmlPieces(ALine)) {
    if (piece.Kind == TXmlPiece::Text && piece.Content.starts_with('<')) return false;  // an unfinished tag
    depth += piece.Kind == TXmlPiece::Opening ? 1 : piece.Kind == TXmlPiece::Closing ? -1 : 0;
    if (depth < 0) return false;
  }
  return depth > 0;
}

// The lines of an answer as the worker gives them from the lines written: a line that starts an element it
// does not close is continued by the lines after it, their leading spaces dropped, until its elements close.
inline std::vector<std::string> JoinedElementLines(const std::vector<std::string>& AWritten) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < AWritten.size(); ++i) {
    std::string line = AWritten[i];
    while (LeavesElementOpen(line) && i + 1 < AWritten.size()) {
      const std::string& next = AWritten[++i];
      const std::size_t first = next.find_first_not_of(" \t");
      line += first == std::string::npos ? std::string() : next.substr(first);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// ALine one element per line, each indented by two spaces for each element around it; a line that is not XML,
// and an element holding only text, stay on one line.
inline std::vector<std::string> LaidOutElementLines(const std::string& ALine) {
  if (!ALine.starts_with('<')) return {ALine};
  std::vector<std::string> lines{""};
  int depth = 0;
  TXmlPiece::TKind previous = TXmlPiece::Text;
  for (const TXmlPiece& piece : XmlPieces(ALine)) {
    const bool insideElement = depth > 0;
    if (piece.Kind == TXmlPiece::Closing) --depth;
    const bool betweenTags = previous != TXmlPiece::Text && piece.Kind != TXmlPiece::Text;
    const bool emptyElement = previous == TXmlPiece::Opening && piece.Kind == TXmlPiece::Closing;
    if (insideElement && betweenTags && !emptyElement) lines.emplace_back(2 * static_cast<std::size_t>(depth), ' ');
    lines.back() += piece.Content;
    if (piece.Kind == TXmlPiece::Opening) ++depth;
    previous = piece.Kind;
  }
  return lines;
}

// Every line of ALines laid out one element per line.
inline std::vector<std::string> LaidOutElementLines(const std::vector<std::string>& ALines) {
  std::vector<std::string> lines;
  for (const std::string& line : ALines)
    for (std::string& part : LaidOutElementLines(line)) lines.push_back(std::move(part));
  return lines;
}

}  // namespace nuvra::test
