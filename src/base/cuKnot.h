#pragma once
// TKnot: the one document model of the worker. A knot is a named tree node with ordered named parameters,
// an optional text value and ordered sub-knots, written and read as XML-like text.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cuDateTime.h"
#include "cuKnotParam.h"
#include "cuKnotStyles.h"
#include "cuNode.h"
#include "cuText.h"

namespace nuvra {

class TXmlCodeWriter;

// A colour as red in the lowest byte, green in the second and blue in the third.
using TColor = std::int32_t;

// Replaces the sort text of a sub-knot (which arrives holding the name or parameter value).
using TKnotSortValueFunc = std::function<void(TKnot* AKnot, std::string& ASortValue)>;
// Compares two sort texts: negative, 0 or positive.
using TKnotCompareFunc = std::function<int(std::string_view A, std::string_view B)>;

// The deepest nesting the parser reads and the writer writes; deeper input marks the document invalid.
inline constexpr int MaxKnotDepth = 1000;

// A knot. Ownership: a knot owns its parameters and (as a TNode) its sub-knots; a root owns the document.
// Reading parameters and navigating to sub-knots marks them processed (bookkeeping flags that a reader may
// change also on a const knot), so that a reader can find what nobody looked at.
class TKnot : public TNode {
 public:
  using TParams = std::vector<std::unique_ptr<TKnotParam>>;

  TKnot() = default;
  explicit TKnot(std::string_view AName);
  ~TKnot() override;

  // --- name, value, styles, state ---
  const std::string& Name() const { return FName; }
  void SetName(std::string_view AName) { FName = AName; }
  const std::string& KnotValue() const { return FKnotValue; }
  void SetKnotValue(std::string_view AValue) { FKnotValue = AValue; }

  TKnotStyles TreeStyle() const { return FTreeStyle; }
  void SetTreeStyle(TKnotStyles AValue);  // for this knot and its whole subtree
  TKnotStyles CustomExcludedStyle() const { return FCustomExcludedStyle; }
  void SetCustomExcludedStyle(TKnotStyles AValue) { FCustomExcludedStyle = AValue; }
  TKnotStyles CustomIncludedStyle() const { return FCustomIncludedStyle; }
  void SetCustomIncludedStyle(TKnotStyles AValue) { FCustomIncludedStyle = AValue; }
  TKnotStyles ActualStyle() const { return FTreeStyle - FCustomExcludedStyle + FCustomIncludedStyle; }
  bool HasStyle(TKnotStyle AStyle) const { return ActualStyle().Contains(AStyle); }
  void SetDynamicChildren() { FCustomIncludedStyle.Include(TKnotStyle::nsDynamicChildren); }

  TKnotStates State() const { return FState; }
  bool IsInvalidStructure() const { return FState.Contains(TKnotState::ksInvalidStructure); }
  bool Processed() const { return FState.Contains(TKnotState::ksProcessed); }
  void SetProcessed(bool AValue) const { FState.Set(TKnotState::ksProcessed, AValue); }
  void SetProcessedRecursively(bool AValue) const;  // the knot, its parameters and the whole subtree
  // Collects in document order the unprocessed knots (without descending into them) and the unprocessed
  // parameters of processed ones; this knot itself is looked at only with ACheckThisKnot. True when found any.
  bool GetUnprocessed(std::vector<TKnot*>& AKnots, std::vector<TKnotParam*>& AParams, bool ACheckThisKnot);

  // "Owner.Name", or "Owner.Name[position]" under an owner with nsDynamicChildren; a root's path is its name.
  std::string Path() const;

  // --- sub-knots (the navigation below marks the knot it returns processed) ---
  TKnot* OwnerKnot() const;
  void SetOwnerKnot(TKnot* AOwner) { SetOwner(AOwner); }  // attaches as the last sub-knot
  TKnot* FirstKnot() const;
  TKnot* LastKnot() const;
  TKnot* NextSiblingKnot() const;
  TKnot* PreviousSiblingKnot() const;
  TKnot* FindKnot(std::string_view AName) const;
  TKnot* FindKnot(std::string_view AParamName, std::string_view AParamValue) const;
  TKnot* FindNextSiblingKnot(std::string_view AName) const;
  TKnot* GetKnot(std::string_view AName);  // FindKnot, else AddKnot
  // Names joined by "."; with AAutoCreate missing levels are added, otherwise nullptr when one is missing.
  TKnot* GetKnotByPath(std::string_view APath, bool AAutoCreate);
  TKnot* AddKnot(std::string_view AName);   // a new last sub-knot, owned by this knot
  void RemoveKnot(std::string_view AName);  // frees the first sub-knot of that name
  std::size_t KnotCount() const { return static_cast<std::size_t>(SubCount()); }
  void InverseKnotsOrder();

  // By name (default comparison: case-insensitive by the locale's rules); ADescending reverses the order.
  void SortKnots(bool ADescending = false, const TKnotCompareFunc& ACompare = {});
  // By the value of a parameter, optionally replaced by AGetSortValue.
  void SortKnots(std::string_view AByParamName, bool ADescending = false, const TKnotSortValueFunc& AGetSortValue = {},
                 const TKnotCompareFunc& ACompare = {});
  // A text literal names the parameter (it would otherwise convert to the descending flag).
  void SortKnots(const char* AByParamName) { SortKnots(std::string_view(AByParamName)); }
  void SortParams(const TKnotCompareFunc& ACompare = {});  // by name

  // --- parameters ---
  const TParams& Params() const { return FParams; }
  TKnotParam* FindParam(std::string_view AName) const;  // the first of that name; does not mark it
  TKnotParam* AddParam(std::string_view AName);         // always a new last parameter
  // The parameter a Write* call writes to: the first of that name with nsAllowRewriteParams, else a new one.
  TKnotParam* ParamForWrite(std::string_view AName);
  void RemoveParam(std::string_view AName);  // frees the first parameter of that name
  void ClearParams() { FParams.clear(); }
  void GetParamNames(std::vector<std::string>& ANames) const;
  bool HasParam(std::string_view AName) const;  // marks the parameter processed
  bool FoundValue(std::string_view AName, std::string& AValue) const;

  // --- typed values (Read* give ADefault when the parameter is absent or does not convert) ---
  void WriteStr(std::string_view AName, std::string_view AValue);
  std::string ReadStr(std::string_view AName, std::string_view ADefault = {}) const;
  void WriteParam(std::string_view AName);  // a parameter without value
  void WriteBool(std::string_view AName, bool AValue);
  bool ReadBool(std::string_view AName, bool ADefault) const;
  void WriteInt(std::string_view AName, int AValue);
  void WriteInt64(std::string_view AName, std::int64_t AValue);
  // With AMinValue != AMaxValue a value outside [AMinValue, AMaxValue] gives ADefault too.
  int ReadInt(std::string_view AName, int ADefault, int AMinValue = 0, int AMaxValue = 0) const;
  std::int64_t ReadInt64(std::string_view AName, std::int64_t ADefault) const;
  void WriteFloat(std::string_view AName, double AValue);
  // The last "," of the text counts as the decimal point; range as for ReadInt.
  double ReadFloat(std::string_view AName, double ADefault, double AMinValue = 0, double AMaxValue = 0) const;
  void WriteDate(std::string_view AName, TDateTime AValue);                        // "yyyy.mm.dd"
  void WriteDateTime(std::string_view AName, TDateTime AValue);                    // "yyyy.mm.dd hh:nn:ss"
  void WriteTime(std::string_view AName, TDateTime AValue, bool ASeconds = true);  // "hh:nn:ss" / "hh:nn"
  TDateTime ReadDate(std::string_view AName, TDateTime ADefault) const;
  TDateTime ReadDateTime(std::string_view AName, TDateTime ADefault) const;
  TDateTime ReadTime(std::string_view AName, TDateTime ADefault) const;
  void WriteColor(std::string_view AName, TColor AValue);
  TColor ReadColor(std::string_view AName, TColor ADefault) const;
  void WriteStream(std::string_view AName, std::string_view ABytes);       // keeps a copy
  void WriteStreamRef(std::string_view AName, const std::string& ABytes);  // refers to the caller's bytes
  // True when the parameter is absent (ABytes untouched) or its value converts to bytes.
  bool ReadStream(std::string_view AName, std::string& ABytes) const;

  // --- whole-knot operations ---
  // Empties name, custom styles, parameters, sub-knots, value and state; the tree style stays.
  void Clear();
  bool IsEmpty() const;           // no parameter, no sub-knot, empty value
  bool IsEmptyStructure() const;  // no parameter, and no sub-knot that has structure (see nsDynamicChildren)
  // Copies the name (with ACopyName), the custom styles, the parameters and the sub-knots, replacing those
  // present. The value and the tree style are not copied.
  void Assign(const TKnot& ASource, bool ACopyName = true);
  void AssignParams(const TKnot& ASource);
  void AssignKnots(const TKnot& ASource);

  // --- text form ---
  // Empty for a knot without a name. A tree deeper than MaxKnotDepth is cut there and marked invalid.
  std::string AsText() const;
  // Clears the knot and parses AText into it. Never throws for malformed text: marks ksInvalidStructure.
  void SetAsText(std::string_view AText);
  void SetTextBuf(const char* P, std::size_t ALength) { SetAsText(std::string_view(P, ALength)); }

  // Decodes and parses bytes. With AEncoding given, AContainsEncodingPreamble skips that encoding's mark
  // (without checking it); without one, a UTF-8 or UTF-16 byte-order mark decides, else UTF-8 when the
  // bytes are valid UTF-8, else Windows-1251.
  void LoadFromBuffer(std::string_view ABuffer, std::optional<TTextEncoding> AEncoding = std::nullopt,
                      bool AContainsEncodingPreamble = false);
  void LoadFromStream(std::istream& AStream, std::optional<TTextEncoding> AEncoding = std::nullopt,
                      bool AStreamContainsEncodingPreamble = false);
  // A missing file raises "File not found: <name>"; other read failures raise EOSError.
  void LoadFromFile(const std::string& AFileName, std::optional<TTextEncoding> AEncoding = std::nullopt,
                    bool AFileContainsEncodingPreamble = false);
  // Writes the text in AEncoding, with its byte-order mark when asked. AClearSelf clears the knot once the
  // text is made, before it is written.
  void SaveToStream(std::ostream& AStream, TTextEncoding AEncoding = TTextEncoding::teUtf8,
                    bool AWriteEncodingPreamble = false, bool AClearSelf = false);
  void SaveToFile(const std::string& AFileName, TTextEncoding AEncoding = TTextEncoding::teUtf8,
                  bool AWriteEncodingPreamble = false);

 protected:
  void DoLocationChanged() override;
  void DoSubInserting(TNode* ANode, TNode* AInsertBefore) override;

 private:
  friend class TKnotParser;
  void MarkInvalidStructure() const { FState.Include(TKnotState::ksInvalidStructure); }
  std::string ReadText(std::string_view AName, bool& AFound) const;
  void ReorderKnots(const std::vector<TKnot*>& AOrder);
  void SortKnotsByKey(std::vector<std::pair<std::string, TKnot*>>& AKeys, bool ADescending,
                      const TKnotCompareFunc& ACompare);

  std::string FName;
  std::string FKnotValue;
  TParams FParams;
  TKnotStyles FTreeStyle;
  TKnotStyles FCustomExcludedStyle;
  TKnotStyles FCustomIncludedStyle;
  mutable TKnotStates FState;
};

// Writes AKnot and its subtree into AWriter. False when the tree was cut at MaxKnotDepth.
bool RenderKnot(const TKnot& AKnot, TXmlCodeWriter& AWriter);

// Reads the unsigned integers of S (runs of "0"-"9"; anything else separates them): with ADate year, month
// and day, then with ATime hours, minutes and optional seconds. ADefault when they do not form a valid value.
TDateTime ExtractDateTime(std::string_view S, TDateTime ADefault, bool ADate, bool ATime);

}  // namespace nuvra
