#pragma once
// Line writers for generated markup: an indenting line writer, its XML-like tag helpers, the writer of knot
// text with its escaping rules, and a writer of HTML fragments.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/printf.h>

namespace nuvra {

// Collects output as lines; text written into an empty line is indented by the current level.
class TCodeWriter {
 public:
  TCodeWriter() = default;
  virtual ~TCodeWriter() = default;

  void Clear();  // drops every line and returns to level 0
  void LevelInc() { ++FLevel; }
  void LevelDec() { --FLevel; }
  int Level() const { return FLevel; }

  void Write(std::string_view S);  // nothing for an empty S
  void Write(std::initializer_list<std::string_view> APieces);  // each piece in turn, into one line
  template <class... TArgs>
  void Write(std::string_view AFormat, const TArgs&... AArgs) {
    Write(fmt::sprintf(AFormat, AArgs...));
  }
  void Writeln();  // starts a new line when returns are in use
  void Writeln(std::string_view S) {
    Write(S);
    Writeln();
  }
  template <class... TArgs>
  void Writeln(std::string_view AFormat, const TArgs&... AArgs) {
    Writeln(fmt::sprintf(AFormat, AArgs...));
  }

  bool UseIndents() const { return FUseIndents; }
  void SetUseIndents(bool AValue) { FUseIndents = AValue; }
  bool UseReturns() const { return FUseReturns; }
  void SetUseReturns(bool AValue) { FUseReturns = AValue; }

  const std::vector<std::string>& Lines() const { return FStrings; }
  std::string Text() const;  // every line followed by CR LF

 protected:
  void SetIndent(char AIndentChar, int AIndentCharCount);

 private:
  // The line text is written into, indented when it is still empty.
  std::string& LineToWrite();

  std::vector<std::string> FStrings;
  int FIndentCharCount = 2;
  char FIndentChar = ' ';
  int FLevel = 0;
  bool FUseIndents = true;
  bool FUseReturns = true;
};

// A code writer for tag markup, indenting by one tab per level.
class TCustomXmlCodeWriter : public TCodeWriter {
 public:
  TCustomXmlCodeWriter() { SetIndent('\t', 1); }

  void BeginTag(std::string_view AName);  // "<name"
  void EndTag() { Write(">"); }
  void EndTagAndClose() { Write("/>"); }
  void OpenTag(std::string_view AName);          // "<name>"
  void OpenTagAndClose(std::string_view AName);  // "<name/>"
  void CloseTag(std::string_view AName);         // "</name>"
};

// Writes knot text: attributes from already escaped values, and the escaping rules of that text.
class TXmlCodeWriter : public TCustomXmlCodeWriter {
 public:
  void WriteFlag(std::string_view AFlag);                                         // " flag"
  void WriteParam(std::string_view AName, std::string_view APreparedValue);       // " name=value"
  void WriteParamQuote(std::string_view AName, std::string_view APreparedValue);  // " name=\"value\""

  // Full mode: & " < > become entities and codes 0..31 become "&#N;"; only a space asks for quotes.
  // Simple mode: a double quote is doubled; it, a space, LF, CR, "/" and ">" ask for quotes.
  static std::string StringToXmlString(std::string_view S, bool ASimpleEncode, bool& ANeedCoverQuotes);
  // The same appended to AResult; ANeedCoverQuotes tells of S alone.
  static void AppendXmlString(std::string& AResult, std::string_view S, bool ASimpleEncode, bool& ANeedCoverQuotes);
  // Reduces doubled quotes (AQuoteCount > 0: at most AQuoteCount / 2 pairs from the end; -1: all) and, when
  // AAmpCount is not 0, decodes "&#N;" (N up to 65535), "&quot;", "&lt;", "&gt;" and "&amp;".
  static std::string XmlStringToString(std::string_view S, int AQuoteCount, int AAmpCount);
};

// Writes HTML fragments with HTML escaping.
class THtmlCodeWriter : public TCustomXmlCodeWriter {
 public:
  // & " < > ' and codes 0..31 other than LF and CR become entities.
  static std::string StringToHtmlString(std::string_view S);
  void WriteContent(std::string_view S);                             // escaped text; nothing for an empty S
  void WriteParam(std::string_view AName, std::string_view AValue);  // " name=\"escaped value\""
  void WriteTag(std::string_view AName) { OpenTag(AName); }
};

}  // namespace nuvra
