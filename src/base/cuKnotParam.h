#pragma once
// TKnotParam: one named parameter of a knot.

#include <cstdint>
#include <string>
#include <string_view>

namespace nuvra {

class TKnot;

// What a parameter holds: nothing (a bare flag), a text, its own bytes, or a reference to the caller's bytes.
enum class TKnotParamValueMode : std::uint8_t { kpvmNone, kpvmString, kpvmBinary, kpvmBinaryRef };

// A named parameter of a knot, owned by that knot. A kpvmBinaryRef value points at bytes the caller owns and
// must keep alive as long as the parameter. Reading the value marks the parameter processed.
class TKnotParam {
 public:
  TKnotParam(TKnot* AKnot, std::string_view AName);
  TKnotParam(const TKnotParam&) = delete;
  TKnotParam& operator=(const TKnotParam&) = delete;

  TKnot* Knot() const { return FKnot; }
  const std::string& Name() const { return FName; }
  void SetName(std::string_view AName);
  std::uint32_t NameHash() const { return FNameHash; }  // hash of the first 8 characters of the name
  std::string Path() const;                             // the knot's path + "." + name

  bool Processed() const { return FProcessed; }
  void SetProcessed(bool AValue) const { FProcessed = AValue; }
  TKnotParamValueMode ValueMode() const { return FValueMode; }
  bool HasValue() const;  // marks processed

  // Name and value; an owned copy stays a copy, a reference stays a reference.
  void Assign(const TKnotParam& ASource);

  // The text; binary values as uppercase hex digits, two per byte; empty without a value. Marks processed.
  std::string GetStringValue() const;
  // The same without marking the parameter processed, for writers and sorting.
  std::string PeekStringValue() const;
  // A text value without a copy, not marking the parameter processed; empty for the other modes.
  std::string_view PeekText() const {
    return FValueMode == TKnotParamValueMode::kpvmString ? std::string_view(FStringValue) : std::string_view();
  }
  // Binary values: their bytes, true. No value: true, AValue untouched. Text: true with the bytes when it is
  // an even number of hex digits (either case), otherwise false with AValue emptied. Marks processed.
  bool GetBinaryValue(std::string& AValue) const;

  void SetStringValue(std::string_view AValue);
  void SetBinaryValue(std::string_view AValue);       // keeps a copy of the bytes
  void SetBinaryRefValue(const std::string& AValue);  // keeps a reference to the caller's bytes
  void ResetValue();                                  // no value (kpvmNone)

 private:
  void ResetValueMode();
  const std::string& BinaryBytes() const;

  TKnot* FKnot;
  std::string FName;
  std::uint32_t FNameHash = 0;
  mutable bool FProcessed = false;
  TKnotParamValueMode FValueMode = TKnotParamValueMode::kpvmNone;
  std::string FStringValue;
  std::string FBinaryValue;
  const std::string* FBinaryRef = nullptr;
};

// The hash that parameter lookups compare before the names: that of the first 8 UTF-16 code units.
std::uint32_t KnotNameHash(std::string_view AName);

}  // namespace nuvra
