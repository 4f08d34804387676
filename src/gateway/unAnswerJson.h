#pragma once
// The JSON form of a worker's answer, for clients that ask for "application/json".
//
//   {"status": STATUS LINE, "answer": [ITEM, ...]}
//
// with one ITEM per line after the status line: a line holding a knot becomes {KNOT NAME: KNOT}, any other
// line stays a string. A KNOT is an object of, in order: each parameter as NAME: its text value (null for a
// parameter without value); the knot's own text, when it has one, as "#text"; and each kind of sub-knot as
// NAME: [KNOT, ...], every sub-knot of that name in order, an array even for one. A sub-knot kind named like
// a parameter of the same knot goes under NAME + "[]". Values stay texts, as the knot holds them.

#include <string_view>

#include <nlohmann/json.hpp>

namespace nuvra {

class TKnot;

nlohmann::ordered_json KnotToJson(const TKnot& AKnot);

// The whole answer text (status line, then the result lines, each ended by CR LF).
nlohmann::ordered_json AnswerToJson(std::string_view AAnswerText);

}  // namespace nuvra
