/*
 * Turns a gateway answer text into JSON. The first CRLF-separated line becomes "status" and each
 * later line becomes an element of "answer". A line is parsed as a knot into an object when it
 * starts with '<' and holds a named knot, and is kept as a string otherwise. KnotToJson maps
 * parameters, text and child knots recursively, and ordered_json keeps their order.
 */
#include "unAnswerJson.h"

#include <string>
#include <vector>

#include "cuKnot.h"
#include "cuKnotParam.h"

namespace nuvra {

namespace {

std::vector<std::string_view> AnswerLines(std::string_view AText) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < AText.size()) {
    // Lines end at CRLF only; a final CRLF adds no empty line, and a lone LF stays inside its
    // line.
    std::size_t end = AText.find("\r\n", start);
    if (end == std::string_view::npos) end = AText.size();
    lines.push_back(AText.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

nlohmann::ordered_json LineToJson(std::string_view ALine) {
  if (!ALine.starts_with('<')) return std::string(ALine);
  TKnot knot;
  knot.SetAsText(ALine);
  // Text that does not read as a named knot is kept as the plain line.
  if (knot.IsInvalidStructure() || knot.Name().empty()) return std::string(ALine);
  nlohmann::ordered_json item = nlohmann::ordered_json::object();
  item[knot.Name()] = KnotToJson(knot);
  return item;
}

}  // namespace

nlohmann::ordered_json KnotToJson(const TKnot& AKnot) {
  nlohmann::ordered_json result = nlohmann::ordered_json::object();
  for (const auto& param : AKnot.Params()) {
    // A parameter without a value becomes JSON null; all others become strings.
    if (param->ValueMode() == TKnotParamValueMode::kpvmNone)
      result[param->Name()] = nullptr;
    else
      result[param->Name()] = param->GetStringValue();
  }
  if (!AKnot.KnotValue().empty()) result["#text"] = AKnot.KnotValue();
  for (const TKnot* child = AKnot.FirstKnot(); child != nullptr; child = child->NextSiblingKnot()) {
    // Children of one name collect in one array. A name that a parameter also uses gets "[]"
    // added, e.g. a parameter "b" and a child "b" give the keys "b" and "b[]".
    const bool clashes = AKnot.FindParam(child->Name()) != nullptr;
    const std::string key = clashes ? child->Name() + "[]" : child->Name();
    if (!result.contains(key)) result[key] = nlohmann::ordered_json::array();
    result[key].push_back(KnotToJson(*child));
  }
  return result;
}

nlohmann::ordered_json AnswerToJson(std::string_view AAnswerText) {
  const std::vector<std::string_view> lines = AnswerLines(AAnswerText);
  nlohmann::ordered_json result = nlohmann::ordered_json::object();
  // An empty answer gives an empty status and an empty answer array.
  result["status"] = lines.empty() ? std::string() : std::string(lines.front());
  result["answer"] = nlohmann::ordered_json::array();
  for (std::size_t i = 1; i < lines.size(); ++i) result["answer"].push_back(LineToJson(lines[i]));
  return result;
}

}  // namespace nuvra
