#pragma once
// The session string in a worker's answer (a login's "Session" parameter), which a browser never sees: the
// gateway keeps it and answers its own token instead.

#include <string>
#include <string_view>

namespace nuvra {

struct TAnswerSession {
  std::string Session;  // the "Session" parameter of the first knot line's root, decoded; empty when none
  std::string Text;     // the answer with every quoted "Session" parameter removed, at any depth
};

TAnswerSession TakeAnswerSession(std::string_view AAnswerText);

}  // namespace nuvra
