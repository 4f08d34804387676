// Parses and evaluates arbitrary bytes as a formula over a host with a link of each value kind. Every fault
// must be an EFormula: any other exception escapes and fails the target, as does a crash or a sanitizer report.
// An error kept when the text was set must be the one every evaluation raises (up to a character 0, where an
// exception's message ends).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cuFormula.h"

namespace {

using nuvra::TFaLinkObject;
using nuvra::TVariant;

// Links {N} (a number), {T} (a text), {B} (a logical value) and {E} (empty); no other name is known.
class TFuzzHostFormula : public nuvra::TCustomFormula {
 public:
  TFaLinkObject FindLink(std::string_view AName) override {
    if (AName == "N") return &FNumber;
    if (AName == "T") return &FText;
    if (AName == "B") return &FLogical;
    if (AName == "E") return &FEmpty;
    return nullptr;
  }
  void GetLinkValue(TFaLinkObject ALink, TVariant& AValue) override { AValue = *static_cast<TVariant*>(ALink); }

 private:
  TVariant FNumber = 12.5;
  TVariant FText = "Текст 1,5";
  TVariant FLogical = true;
  TVariant FEmpty;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  TFuzzHostFormula formula;
  formula.SetFormula(std::string_view(reinterpret_cast<const char*>(AData), ASize));
  const std::string error = formula.GetError();
  const std::string_view raisedError = std::string_view(error).substr(0, error.find('\0'));
  try {
    if (!formula.CalcValue().IsString() || !error.empty()) std::abort();
  } catch (const nuvra::EFormula& E) {
    if (!error.empty() && E.Message() != raisedError) std::abort();
  }
  return 0;
}
