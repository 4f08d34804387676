#include "unAnswerSession.h"

#include <regex>

#include "cuKnot.h"
#include "cuKnotParam.h"

namespace nuvra {

namespace {

// A value never holds a double quote of its own (it is written as "&quot;"), so the pattern cannot start
// inside another parameter's value.
const std::regex& SessionParam() {
  static const std::regex pattern(R"( Session="[^"]*")");
  return pattern;
}

std::string RootSession(std::string_view ALine) {
  TKnot knot;
  knot.SetAsText(ALine);
  if (knot.IsInvalidStructure()) return {};
  const TKnotParam* param = knot.FindParam("Session");
  return param == nullptr ? std::string() : param->PeekStringValue();
}

}  // namespace

TAnswerSession TakeAnswerSession(std::string_view AAnswerText) {
  TAnswerSession result;
  std::size_t start = 0;
  while (start < AAnswerText.size()) {
    std::size_t end = AAnswerText.find("\r\n", start);
    end = end == std::string_view::npos ? AAnswerText.size() : end + 2;
    const std::string line(AAnswerText.substr(start, end - start));
    if (line.starts_with('<') && line.find(" Session=\"") != std::string::npos) {
      if (result.Session.empty()) result.Session = RootSession(line);
      result.Text += std::regex_replace(line, SessionParam(), "");
    } else {
      result.Text += line;
    }
    start = end;
  }
  return result;
}

}  // namespace nuvra
