// Fills arbitrary templates from a few macros: plain ones (one holding markup, one holding its own name),
// a row source with sums and a picture of a missing file. The first input byte chooses the form (bit 0:
// HTML) and whether a value procedure sees the values (bit 1); the rest is the template. Any template must
// fill without a crash and in bounded time; an inserted value is never searched again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "MacroTestRows.h"
#include "unMacros.h"

namespace {

nuvra::TMacros& Macros() {
  static nuvra::TMacros* macros = [] {
    auto* made = new nuvra::TMacros(nuvra::TMacrosTarget::mtGeneral, nuvra::TMacrosFillMode::mfmAll);
    made->Add("NAME", "Анна <b>&</b> \"{AGE}\"");
    made->Add("SELF", "{SELF}");
    made->Add("AGE", 20);
    made->Add("EMPTY", "");
    made->AddRows("JOBS", nuvra::test::TMacroTestRows::FromText("NAME,PRICE+;a,10;{NAME},-3"), {});
    made->AddRows("NONE", nuvra::test::TMacroTestRows::FromText("X"), {});
    made->AddPicture("LOGO", "/nonexistent/logo.png", {});
    return made;
  }();
  return *macros;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  if (ASize == 0) return 0;
  const std::uint8_t selector = AData[0];
  const std::string_view text(reinterpret_cast<const char*>(AData) + 1, ASize - 1);
  nuvra::TMacroValueProc valueProc;
  if ((selector & 2) != 0) valueProc = [](std::string_view, std::string& AValue) { AValue = "[" + AValue + "]"; };
  const std::string filled = (selector & 1) != 0 ? Macros().ReplaceMacrosInHTML(text, valueProc)
                                                 : Macros().ReplaceMacrosInText(text, valueProc);
  // The single pass: a template without braces comes back as it is.
  if (text.find('{') == std::string_view::npos && filled != text) std::abort();
  return 0;
}
