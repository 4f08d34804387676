// Writing knots as text: one element per line indented by depth, or a single line, as the styles say.

#include <string>

#include "cuCodeWriters.h"
#include "cuKnot.h"

namespace nuvra {

namespace {

// Whether the parser reads APreparedValue back whole without quotes: not empty, and none of the characters
// that end an unquoted value or start a quoted one.
bool IsSafeUnquoted(std::string_view APreparedValue) {
  return !APreparedValue.empty() && APreparedValue.find_first_of("\t\n\r /\">") == std::string_view::npos;
}

// AScratch: a buffer for the prepared value, kept between calls so that values are not allocated one by one.
void RenderParam(const TKnotParam& AParam, TKnotStyles AStyle, TXmlCodeWriter& AWriter, std::string& AScratch) {
  if (AParam.ValueMode() == TKnotParamValueMode::kpvmNone) return AWriter.WriteFlag(AParam.Name());
  bool needCoverQuotes = false;
  if (AParam.ValueMode() == TKnotParamValueMode::kpvmString) {
    AScratch.clear();
    TXmlCodeWriter::AppendXmlString(AScratch, AParam.PeekText(), AStyle.Contains(TKnotStyle::nsSimpleEncode),
                                    needCoverQuotes);
  } else {
    AScratch = AParam.PeekStringValue();
  }
  if (AStyle.Contains(TKnotStyle::nsNoCoverQuotes) && !needCoverQuotes && IsSafeUnquoted(AScratch))
    AWriter.WriteParam(AParam.Name(), AScratch);
  else
    AWriter.WriteParamQuote(AParam.Name(), AScratch);
}

class TKnotRenderer {
 public:
  explicit TKnotRenderer(TXmlCodeWriter& AWriter) : FWriter(AWriter) {}

  // False when some part of the tree lay deeper than MaxKnotDepth and was left out.
  bool Render(const TKnot& AKnot) {
    RenderKnot(AKnot, 1);
    return FComplete;
  }

 private:
  void RenderKnot(const TKnot& AKnot, int ADepth) {
    const TKnotStyles style = AKnot.ActualStyle();
    const bool savedIndents = FWriter.UseIndents();
    const bool savedReturns = FWriter.UseReturns();
    FWriter.SetUseIndents(!style.Contains(TKnotStyle::nsNoIndents));
    FWriter.SetUseReturns(!style.Contains(TKnotStyle::nsNoReturns));

    const bool hasParams = !AKnot.Params().empty();
    const bool hasBody = AKnot.FirstSub() != nullptr || !AKnot.KnotValue().empty();
    if (!hasParams && !hasBody) {
      FWriter.OpenTagAndClose(AKnot.Name());
    } else {
      FWriter.BeginTag(AKnot.Name());
      for (const auto& param : AKnot.Params()) RenderParam(*param, style, FWriter, FScratch);
      if (!hasBody) {
        FWriter.EndTagAndClose();
      } else {
        FWriter.EndTag();
        RenderBody(AKnot, style, ADepth);
        FWriter.CloseTag(AKnot.Name());
      }
    }
    // The knot being written counts as the root even when it has an owner: its text ends without a new line.
    const TNode* next = AKnot.NextSibling();
    if (ADepth > 1 && !(next != nullptr && static_cast<const TKnot*>(next)->HasStyle(TKnotStyle::nsContinueRow)))
      FWriter.Writeln();

    FWriter.SetUseIndents(savedIndents);
    FWriter.SetUseReturns(savedReturns);
  }

  void RenderBody(const TKnot& AKnot, TKnotStyles AStyle, int ADepth) {
    if (!AKnot.KnotValue().empty()) {
      bool needCoverQuotes = false;
      FScratch.clear();
      TXmlCodeWriter::AppendXmlString(FScratch, AKnot.KnotValue(), AStyle.Contains(TKnotStyle::nsSimpleEncode),
                                      needCoverQuotes);
      FWriter.Write(FScratch);
      return;
    }
    FWriter.Writeln();
    FWriter.LevelInc();
    if (ADepth < MaxKnotDepth) {
      const bool skipEmpty = AStyle.Contains(TKnotStyle::nsDeleteEmptyNodes);
      for (const TNode* node = AKnot.FirstSub(); node != nullptr; node = node->NextSibling()) {
        const auto& sub = static_cast<const TKnot&>(*node);
        if (!(skipEmpty && sub.IsEmptyStructure())) RenderKnot(sub, ADepth + 1);
      }
    } else {
      FComplete = false;
    }
    FWriter.LevelDec();
  }

  TXmlCodeWriter& FWriter;
  bool FComplete = true;
  std::string FScratch;  // a prepared value
};

}  // namespace

bool RenderKnot(const TKnot& AKnot, TXmlCodeWriter& AWriter) { return TKnotRenderer(AWriter).Render(AKnot); }

std::string TKnot::AsText() const {
  if (FName.empty()) return {};
  TXmlCodeWriter writer;
  if (!RenderKnot(*this, writer)) MarkInvalidStructure();
  return writer.Text();
}

}  // namespace nuvra
