// Reading knot text. Malformed input never raises: the parse stops at the first error that leaves no sound
// way on, marks the knot ksInvalidStructure, and keeps everything read until then.

#include <algorithm>

#include "cuCodeWriters.h"
#include "cuKnot.h"

namespace nuvra {

// Parses one document into a knot (friend of TKnot, for marking the document invalid).
class TKnotParser {
 public:
  TKnotParser(std::string_view AText, TKnot& ARoot) : FText(AText), FRoot(ARoot) {}

  void Parse() {
    SkipBlanks();
    if (AtEnd()) {
      if (!FRoot.HasStyle(TKnotStyle::nsEmptyIsValid)) FRoot.MarkInvalidStructure();
      return;
    }
    if (FText[FPos] != '<' || !ParseElement(FRoot, 1)) return FRoot.MarkInvalidStructure();
    SkipBlanks();
    if (!AtEnd()) FRoot.MarkInvalidStructure();
  }

 private:
  bool AtEnd() const { return FPos >= FText.size(); }

  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  static bool EndsName(char c) { return IsBlank(c) || c == '"' || c == '/' || c == '<' || c == '=' || c == '>'; }
  static bool EndsRawValue(char c) { return IsBlank(c) || c == '/' || c == '>'; }

  // Skips blanks, comments "<!-- ... -->" and processing instructions "<? ... ?>" from APos on.
  std::size_t BlanksSkippedFrom(std::size_t APos) const {
    while (APos < FText.size()) {
      if (IsBlank(FText[APos])) {
        ++APos;
      } else if (FText.substr(APos, 4) == "<!--") {
        APos = SkipPast(APos + 4, "-->");
      } else if (FText.substr(APos, 2) == "<?") {
        APos = SkipPast(APos + 2, "?>");
      } else {
        break;
      }
    }
    return APos;
  }

  std::size_t SkipPast(std::size_t AFrom, std::string_view ATerminator) const {
    const std::size_t found = FText.find(ATerminator, AFrom);
    return found == std::string_view::npos ? FText.size() : found + ATerminator.size();
  }

  void SkipBlanks() { FPos = BlanksSkippedFrom(FPos); }

  std::string_view ReadName() {
    const std::size_t start = FPos;
    while (!AtEnd() && !EndsName(FText[FPos])) ++FPos;
    return FText.substr(start, FPos - start);
  }

  // The element at FPos (a "<") into AKnot, with its parameters and body. False on an error that ends the parse.
  bool ParseElement(TKnot& AKnot, int ADepth) {
    ++FPos;
    SkipBlanks();
    if (AtEnd() || FText[FPos] == '<') return false;
    const std::string_view name = ReadName();
    if (name.empty()) return false;
    AKnot.SetName(name);
    bool selfClosed = false;
    if (!ParseParams(AKnot, selfClosed)) return false;
    return selfClosed || ParseBody(AKnot, name, ADepth);
  }

  bool ParseParams(TKnot& AKnot, bool& ASelfClosed) {
    for (;;) {
      SkipBlanks();
      if (AtEnd()) return false;
      if (FText[FPos] == '>') {
        ++FPos;
        return true;
      }
      if (FText[FPos] == '/') {
        ++FPos;
        SkipBlanks();
        if (AtEnd() || FText[FPos] != '>') return false;
        ++FPos;
        ASelfClosed = true;
        return true;
      }
      const std::string_view name = ReadName();
      if (name.empty()) return false;
      TKnotParam* param = AKnot.AddParam(name);
      if (!AtEnd() && FText[FPos] == '=') {
        ++FPos;
        if (!ReadParamValue(*param)) return false;
      }
    }
  }

  // The raw value runs to the first blank, "/" or ">" outside double quotes; false when the text ends inside
  // quotes. An empty raw value leaves the parameter without value.
  bool ReadParamValue(TKnotParam& AParam) {
    const std::size_t start = FPos;
    bool inQuotes = false;
    int quoteCount = 0;
    int ampCount = 0;
    for (; !AtEnd(); ++FPos) {
      const char c = FText[FPos];
      if (c == '"') {
        inQuotes = !inQuotes;
        ++quoteCount;
      } else if (!inQuotes && EndsRawValue(c)) {
        break;
      } else if (c == '&') {
        ++ampCount;
      }
    }
    if (inQuotes) return false;
    std::string_view raw = FText.substr(start, FPos - start);
    if (raw.empty()) return true;
    if (raw.size() == 1) {
      AParam.SetStringValue(raw);
      return true;
    }
    if (raw.front() == '"' && raw.back() == '"') {
      raw = raw.substr(1, raw.size() - 2);
      quoteCount -= 2;
    }
    AParam.SetStringValue(TXmlCodeWriter::XmlStringToString(raw, quoteCount, ampCount));
    return true;
  }

  // Sub-elements and the text value up to the end tag of AName.
  bool ParseBody(TKnot& AKnot, std::string_view AName, int ADepth) {
    bool valueRead = false;
    for (;;) {
      SkipBlanks();
      if (AtEnd()) return false;
      if (FText[FPos] != '<') {
        ReadTextValue(AKnot, valueRead);
        continue;
      }
      valueRead = true;  // only text before the first sub-element is the value
      switch (ReadEndTag(AName)) {
        case TEndTag::etOwn: return true;
        case TEndTag::etOther: return false;
        case TEndTag::etNone: break;
      }
      if (ADepth >= MaxKnotDepth) return false;
      if (!ParseElement(*AKnot.AddKnot({}), ADepth + 1)) return false;
    }
  }

  // Text up to the next "<": the knot's value when nothing came before it, otherwise ignored.
  void ReadTextValue(TKnot& AKnot, bool& AValueRead) {
    const std::size_t start = FPos;
    FPos = std::min(FText.find('<', FPos), FText.size());
    if (AValueRead) return;
    AValueRead = true;
    std::string_view raw = FText.substr(start, FPos - start);
    while (!raw.empty() && static_cast<unsigned char>(raw.back()) < 33) raw.remove_suffix(1);
    const std::string value = TXmlCodeWriter::XmlStringToString(raw, -1, -1);
    if (value.empty())
      FRoot.MarkInvalidStructure();
    else
      AKnot.SetKnotValue(value);
  }

  enum class TEndTag { etNone, etOwn, etOther };

  // At a "<": "</name>" (blanks allowed after "<" and after "/", none before ">") ends the element AName;
  // "</" with anything else is an error.
  TEndTag ReadEndTag(std::string_view AName) {
    std::size_t pos = BlanksSkippedFrom(FPos + 1);
    if (pos >= FText.size() || FText[pos] != '/') return TEndTag::etNone;
    pos = BlanksSkippedFrom(pos + 1);
    if (FText.substr(pos, AName.size()) != AName || pos + AName.size() >= FText.size() ||
        FText[pos + AName.size()] != '>')
      return TEndTag::etOther;
    FPos = pos + AName.size() + 1;
    return TEndTag::etOwn;
  }

  std::string_view FText;
  std::size_t FPos = 0;
  TKnot& FRoot;
};

void TKnot::SetAsText(std::string_view AText) {
  Clear();
  TKnotParser(AText, *this).Parse();
}

}  // namespace nuvra
