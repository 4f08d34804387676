/*
 * Holds one knot parameter: a name with its cached hash, and a value in one of four modes (none,
 * text, owned bytes, or bytes referenced from the caller). Each setter calls ResetValueMode first,
 * so only the field of the current mode holds data. Readers such as HasValue, GetStringValue and
 * GetBinaryValue mark the parameter processed through a mutable flag, while PeekStringValue does
 * not. Byte values are shown as hex text, and text is parsed back as hex when read as bytes.
 */
#include "cuKnotParam.h"

#include <bit>
#include <utility>

#include "cuHexText.h"
#include "cuKnot.h"
#include "cuText.h"

namespace nuvra {

// Names are nearly always ASCII: their hash is computed directly, without converting them to UTF-16.
std::uint32_t KnotNameHash(std::string_view AName) {
  std::uint32_t hash = 0;
  // Only the first 8 bytes feed the hash. Names sharing them get equal hashes, which FindParam
  // settles by a full comparison. Example "ab": 0x61, then rotl(0x61, 2) ^ 0x62 = 0x1E6.
  for (char c : AName.substr(0, 8)) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x80) return TextHash(AName, 8);
    hash = std::rotl(hash, 2) ^ code;
  }
  return hash;
}

TKnotParam::TKnotParam(TKnot* AKnot, std::string_view AName) : FKnot(AKnot) { SetName(AName); }

void TKnotParam::SetName(std::string_view AName) {
  FName = AName;
  FNameHash = KnotNameHash(AName);
}

std::string TKnotParam::Path() const { return FKnot->Path() + "." + FName; }

bool TKnotParam::HasValue() const {
  // Even asking whether a value exists counts as processing the parameter.
  FProcessed = true;
  return FValueMode != TKnotParamValueMode::kpvmNone;
}

void TKnotParam::Assign(const TKnotParam& ASource) {
  FName = ASource.FName;
  FNameHash = ASource.FNameHash;
  ResetValueMode();
  FValueMode = ASource.FValueMode;
  FStringValue = ASource.FStringValue;
  FBinaryValue = ASource.FBinaryValue;
  // The reference mode copies only the pointer, so both parameters then read the same caller-owned
  // bytes. FKnot is not copied, and the parameter stays with its own knot.
  FBinaryRef = ASource.FBinaryRef;
}

std::string TKnotParam::GetStringValue() const {
  FProcessed = true;
  return PeekStringValue();
}

std::string TKnotParam::PeekStringValue() const {
  switch (FValueMode) {
    case TKnotParamValueMode::kpvmString: return FStringValue;
    case TKnotParamValueMode::kpvmBinary:
    case TKnotParamValueMode::kpvmBinaryRef: return BytesToHex(BinaryBytes());
    case TKnotParamValueMode::kpvmNone: break;
  }
  return {};
}

bool TKnotParam::GetBinaryValue(std::string& AValue) const {
  FProcessed = true;
  switch (FValueMode) {
    // A parameter without a value succeeds and leaves AValue untouched.
    case TKnotParamValueMode::kpvmNone: return true;
    case TKnotParamValueMode::kpvmBinary:
    case TKnotParamValueMode::kpvmBinaryRef: AValue = BinaryBytes(); return true;
    case TKnotParamValueMode::kpvmString: break;
  }
  // A text value is read as hex; text that fails to convert empties AValue and reports false.
  if (HexToBytes(FStringValue, AValue)) return true;
  AValue.clear();
  return false;
}

void TKnotParam::SetStringValue(std::string_view AValue) {
  ResetValueMode();
  FStringValue = AValue;
  FValueMode = TKnotParamValueMode::kpvmString;
}

void TKnotParam::SetBinaryValue(std::string_view AValue) {
  ResetValueMode();
  FBinaryValue = AValue;
  FValueMode = TKnotParamValueMode::kpvmBinary;
}

void TKnotParam::SetBinaryRefValue(const std::string& AValue) {
  ResetValueMode();
  // Only the address is kept, so the caller's string must outlive this parameter or its next value
  // change.
  FBinaryRef = &AValue;
  FValueMode = TKnotParamValueMode::kpvmBinaryRef;
}

void TKnotParam::ResetValue() { ResetValueMode(); }

void TKnotParam::ResetValueMode() {
  FStringValue.clear();
  FBinaryValue.clear();
  FBinaryRef = nullptr;
  FValueMode = TKnotParamValueMode::kpvmNone;
}

const std::string& TKnotParam::BinaryBytes() const {
  return FValueMode == TKnotParamValueMode::kpvmBinaryRef ? *FBinaryRef : FBinaryValue;
}

}  // namespace nuvra
