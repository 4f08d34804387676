// Parses arbitrary bytes as knot text, renders what was read and parses that again. Malformed input must
// only mark the document invalid; once normalised by one write, a document must read back to the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cuKnot.h"

namespace {

using nuvra::TKnot;
using nuvra::TKnotStyle;

// Element names beginning with "!" or "?" are written as comments or processing instructions, which the
// parser then skips, so such trees cannot be expected to read back.
bool HasCommentLikeNames(const TKnot& AKnot) {
  if (!AKnot.Name().empty() && (AKnot.Name()[0] == '!' || AKnot.Name()[0] == '?')) return true;
  for (const nuvra::TNode* node = AKnot.FirstSub(); node != nullptr; node = node->NextSibling())
    if (HasCommentLikeNames(static_cast<const TKnot&>(*node))) return true;
  return false;
}

// Renders AKnot in AStyle, reads the text back and renders that: the two texts must match.
void CheckStableRoundTrip(const TKnot& AKnot, nuvra::TKnotStyles AStyle) {
  TKnot first;
  first.SetTreeStyle(AStyle);
  first.SetAsText(AKnot.AsText());
  if (first.IsInvalidStructure() || HasCommentLikeNames(first)) return;
  const std::string normalised = first.AsText();
  TKnot second;
  second.SetTreeStyle(AStyle);
  second.SetAsText(normalised);
  if (second.IsInvalidStructure() || second.AsText() != normalised) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::string_view bytes(reinterpret_cast<const char*>(AData), ASize);

  TKnot raw;
  raw.SetAsText(bytes);
  if (!raw.IsInvalidStructure() && !raw.Name().empty()) {
    CheckStableRoundTrip(raw, {});
    raw.SetTreeStyle({TKnotStyle::nsNoIndents, TKnotStyle::nsNoReturns});
    CheckStableRoundTrip(raw, {TKnotStyle::nsNoIndents, TKnotStyle::nsNoReturns});
  }

  TKnot decoded;
  decoded.LoadFromBuffer(bytes);
  (void)decoded.AsText();
  return 0;
}
