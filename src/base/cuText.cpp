/*
 * Implements the text helpers on top of ICU. UTF-8 strings are turned into UTF-16 for each ICU
 * call and back again, through IcuFill, which sizes the output by a guess and retries once with
 * the length ICU asks for. Case mapping and collation use the Russian locale. Comparison keeps one
 * collator per thread and strength, made on first use, while each code-page call opens a fresh
 * Windows-1251 converter. UTF-16 byte forms are packed and unpacked by hand, and positions count
 * UTF-16 code units. ICU failures become EConvertError, and texts whose length does not fit
 * int32_t become ERangeError.
 */
#include "cuText.h"

#include <unicode/ucnv.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <bit>
#include <memory>

#include "cuException.h"

namespace nuvra {

namespace {

// Put in place of bytes that do not form UTF-8, of unpaired surrogates, and of an odd last byte in
// UTF-16 input.
constexpr UChar32 ReplacementChar = 0xFFFD;
constexpr const char* RussianLocale = "ru";

// ICU takes its UTF-16 text as UChar; the pointer is only reinterpreted, nothing is copied.
const UChar* AsUChars(std::u16string_view AText) { return reinterpret_cast<const UChar*>(AText.data()); }

void CheckIcu(UErrorCode ACode, const char* AContext) {
  // Only failure codes throw; ICU warnings are not failures and pass. The message joins the
  // context with ICU's name for the code.
  if (U_FAILURE(ACode)) throw EConvertError(std::string(AContext) + ": " + u_errorName(ACode));
}

// Runs an ICU call that fills a buffer of AResult's character type: first with the current capacity, then
// again with the size the first call asked for.
template <typename TString, typename TCall>
TString IcuFill(std::size_t AGuess, const char* AContext, TCall ACall) {
  // AGuess is the first capacity; each caller picks one that usually suffices, so the second call
  // is rare.
  TString result(AGuess, typename TString::value_type());
  UErrorCode code = U_ZERO_ERROR;
  int32_t length = ACall(result.data(), static_cast<int32_t>(result.size()), code);
  // On overflow ICU still returns the full length it needs, so the second call gets exactly that
  // much room.
  if (code == U_BUFFER_OVERFLOW_ERROR) {
    result.assign(static_cast<std::size_t>(length), typename TString::value_type());
    code = U_ZERO_ERROR;
    length = ACall(result.data(), static_cast<int32_t>(result.size()), code);
  }
  // This warning means the output filled the buffer with no room for a terminating zero; the
  // string carries its own length, so it counts as success.
  if (code == U_STRING_NOT_TERMINATED_WARNING) code = U_ZERO_ERROR;
  CheckIcu(code, AContext);
  // The length ICU returned, not the guess, sets the final size: a guess of 30 with 12 written
  // shrinks to 12.
  result.resize(static_cast<std::size_t>(length));
  return result;
}

int32_t IcuLength(std::size_t ALength) {
  // ICU lengths are int32_t; a longer input is refused rather than cut short by the cast.
  if (ALength > static_cast<std::size_t>(INT32_MAX)) throw ERangeError("Text too long");
  return static_cast<int32_t>(ALength);
}

struct TCollatorCloser {
  void operator()(UCollator* ACollator) const { ucol_close(ACollator); }
};
using TCollatorPtr = std::unique_ptr<UCollator, TCollatorCloser>;

// One collator per thread and strength: ICU collators must not be shared between threads.
UCollator* RussianCollator(UCollationStrength AStrength) {
  // Made lazily and closed by TCollatorCloser when the thread ends; any strength other than
  // secondary shares the tertiary slot, whose strength is set once when it is opened.
  thread_local TCollatorPtr secondary, tertiary;
  TCollatorPtr& slot = AStrength == UCOL_SECONDARY ? secondary : tertiary;
  if (!slot) {
    UErrorCode code = U_ZERO_ERROR;
    slot.reset(ucol_open(RussianLocale, &code));
    CheckIcu(code, "ucol_open");
    ucol_setStrength(slot.get(), AStrength);
  }
  return slot.get();
}

int Collate(std::string_view A, std::string_view B, UCollationStrength AStrength) {
  // Equal bytes give 0 without touching ICU, so this case needs no collator.
  if (A == B) return 0;
  UErrorCode code = U_ZERO_ERROR;
  const UCollationResult result =
      ucol_strcollUTF8(RussianCollator(AStrength), A.data(), IcuLength(A.size()), B.data(), IcuLength(B.size()), &code);
  CheckIcu(code, "ucol_strcollUTF8");
  // ICU's three results are mapped to -1, 0 and 1.
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

struct TConverterCloser {
  void operator()(UConverter* AConverter) const { ucnv_close(AConverter); }
};
using TConverterPtr = std::unique_ptr<UConverter, TConverterCloser>;

TConverterPtr OpenWindows1251() {
  UErrorCode code = U_ZERO_ERROR;
  TConverterPtr converter(ucnv_open("windows-1251", &code));
  CheckIcu(code, "ucnv_open");
  // Characters the code page lacks become "?" when encoding; the converter is opened anew on each
  // call, so no state carries from one text to the next.
  ucnv_setSubstChars(converter.get(), "?", 1, &code);
  CheckIcu(code, "ucnv_setSubstChars");
  return converter;
}

std::u16string Utf16FromBytes(std::string_view ABytes, bool ABigEndian) {
  std::u16string result;
  result.reserve(ABytes.size() / 2 + 1);
  // Bytes go in pairs, and with ABigEndian the first byte is the high half: bytes 0x41 0x00 give
  // 0x0041 little-endian and 0x4100 big-endian.
  for (std::size_t i = 0; i + 1 < ABytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(ABytes[i]);
    const auto second = static_cast<unsigned char>(ABytes[i + 1]);
    result.push_back(static_cast<char16_t>(ABigEndian ? (first << 8) | second : (second << 8) | first));
  }
  // A lone last byte cannot form a unit and becomes U+FFFD; unpaired surrogates among the units
  // are replaced later by Utf16ToUtf8.
  if (ABytes.size() % 2 != 0) result.push_back(static_cast<char16_t>(ReplacementChar));
  return result;
}

std::string Utf16ToBytes(std::u16string_view AText, bool ABigEndian) {
  std::string result;
  result.reserve(AText.size() * 2);
  for (char16_t unit : AText) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    // Each unit becomes two bytes, high first for big-endian, so the output is twice the unit
    // count.
    result.push_back(ABigEndian ? high : low);
    result.push_back(ABigEndian ? low : high);
  }
  return result;
}

// Code units [AStart, AEnd) of AText, leaving out a surrogate pair cut at either end.
std::u16string_view Utf16Slice(std::u16string_view AText, std::size_t AStart, std::size_t AEnd) {
  AEnd = std::min(AEnd, AText.size());
  if (AStart >= AEnd) return {};
  // Example: in "a", an astral character and "b" (units a, lead, trail, b), the range [0, 2) ends
  // inside the pair and shrinks to "a", and [2, 4) starts on its trail and becomes "b".
  if (AStart > 0 && U16_IS_TRAIL(AText[AStart]) && U16_IS_LEAD(AText[AStart - 1])) ++AStart;
  if (AEnd < AText.size() && U16_IS_LEAD(AText[AEnd - 1]) && U16_IS_TRAIL(AText[AEnd])) --AEnd;
  // Both ends may move, so a slice of half a pair, such as [1, 2), ends up empty.
  if (AStart >= AEnd) return {};
  return AText.substr(AStart, AEnd - AStart);
}

// Every byte up to 32 counts, controls as well as space; the bytes of multi-byte UTF-8 characters
// are at least 0x80, so a no-break space is never trimmed.
bool IsBlank(char AChar) { return static_cast<unsigned char>(AChar) <= 32; }

// Only A to Z change; other bytes, including each byte of a non-ASCII letter, must match exactly.
char AsciiLower(char AChar) { return AChar >= 'A' && AChar <= 'Z' ? static_cast<char>(AChar + 32) : AChar; }

}  // namespace

std::u16string Utf8ToUtf16(std::string_view AText) {
  const int32_t length = IcuLength(AText.size());
  // Valid UTF-8 never needs more UTF-16 units than it has bytes, so the byte count is the guess.
  return IcuFill<std::u16string>(AText.size(), "u_strFromUTF8WithSub",
                                 [&](char16_t* ADest, int32_t ACapacity, UErrorCode& ACode) {
                                   int32_t written = 0;
                                   u_strFromUTF8WithSub(reinterpret_cast<UChar*>(ADest), ACapacity, &written,
                                                        AText.data(), length, ReplacementChar, nullptr, &ACode);
                                   return written;
                                 });
}

std::string Utf16ToUtf8(std::u16string_view AText) {
  const int32_t length = IcuLength(AText.size());
  return IcuFill<std::string>(
      AText.size() * 3, "u_strToUTF8WithSub", [&](char* ADest, int32_t ACapacity, UErrorCode& ACode) {
        int32_t written = 0;
        u_strToUTF8WithSub(ADest, ACapacity, &written, AsUChars(AText), length, ReplacementChar, nullptr, &ACode);
        return written;
      });
}

bool IsValidUtf8(std::string_view ABytes) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(ABytes.data());
  const int32_t length = IcuLength(ABytes.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    // U8_NEXT moves i past one sequence and gives a negative code point for an ill-formed one.
    U8_NEXT(bytes, i, length, c);
    if (c < 0) return false;
  }
  return true;
}

std::size_t Utf16Length(std::string_view AText) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(AText.data());
  const int32_t length = IcuLength(AText.size());
  std::size_t units = 0;
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    // Code points above U+FFFF need a surrogate pair; an ill-formed sequence counts as one unit.
    units += c > 0xFFFF ? 2 : 1;
  }
  return units;
}

std::string Utf16Left(std::string_view AText, std::size_t ACount) { return Utf16Mid(AText, 0, ACount); }

std::string Utf16Mid(std::string_view AText, std::size_t AStart, std::size_t ACount) {
  const std::u16string text = Utf8ToUtf16(AText);
  // A start at or past the end gives an empty text. The count is clamped to what is left, so
  // AStart 1 and ACount 10 on four units take units 1 to 3.
  if (AStart >= text.size()) return {};
  return Utf16ToUtf8(Utf16Slice(text, AStart, AStart + std::min(ACount, text.size() - AStart)));
}

std::size_t DetectByteOrderMark(std::string_view ABytes, TTextEncoding& AEncoding) {
  // The first mark that matches wins; AEncoding is written only on a match.
  for (TTextEncoding encoding : {TTextEncoding::teUtf8, TTextEncoding::teUtf16LE, TTextEncoding::teUtf16BE}) {
    const std::string mark = ByteOrderMark(encoding);
    if (ABytes.starts_with(mark)) {
      AEncoding = encoding;
      return mark.size();
    }
  }
  return 0;
}

std::string DecodeText(std::string_view ABytes, TTextEncoding AEncoding) {
  switch (AEncoding) {
    // Valid UTF-8 is returned as it is; otherwise the round trip through UTF-16 puts U+FFFD in
    // place of the bad bytes.
    case TTextEncoding::teUtf8: return IsValidUtf8(ABytes) ? std::string(ABytes) : Utf16ToUtf8(Utf8ToUtf16(ABytes));
    case TTextEncoding::teUtf16LE: return Utf16ToUtf8(Utf16FromBytes(ABytes, false));
    case TTextEncoding::teUtf16BE: return Utf16ToUtf8(Utf16FromBytes(ABytes, true));
    case TTextEncoding::teWindows1251: {
      TConverterPtr converter = OpenWindows1251();
      const int32_t length = IcuLength(ABytes.size());
      // A single-byte code page gives one unit per byte, so the byte count serves as the guess.
      return Utf16ToUtf8(IcuFill<std::u16string>(
          ABytes.size(), "ucnv_toUChars", [&](char16_t* ADest, int32_t ACapacity, UErrorCode& ACode) {
            return ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(ADest), ACapacity, ABytes.data(), length,
                                 &ACode);
          }));
    }
  }
  // Reached only for a value outside the four enumerators the switch names.
  throw EConvertError("Unknown text encoding");
}

std::string EncodeText(std::string_view AText, TTextEncoding AEncoding) {
  switch (AEncoding) {
    case TTextEncoding::teUtf8: return IsValidUtf8(AText) ? std::string(AText) : Utf16ToUtf8(Utf8ToUtf16(AText));
    case TTextEncoding::teUtf16LE: return Utf16ToBytes(Utf8ToUtf16(AText), false);
    case TTextEncoding::teUtf16BE: return Utf16ToBytes(Utf8ToUtf16(AText), true);
    case TTextEncoding::teWindows1251: {
      TConverterPtr converter = OpenWindows1251();
      const std::u16string text = Utf8ToUtf16(AText);
      const int32_t length = IcuLength(text.size());
      return IcuFill<std::string>(
          text.size(), "ucnv_fromUChars", [&](char* ADest, int32_t ACapacity, UErrorCode& ACode) {
            return ucnv_fromUChars(converter.get(), ADest, ACapacity, AsUChars(text), length, &ACode);
          });
    }
  }
  throw EConvertError("Unknown text encoding");
}

std::string DecodeTextAuto(std::string_view ABytes) {
  // The guess is made on the whole input, mark included. A mark found next overrides it; without
  // one the guess stands and no bytes are skipped.
  TTextEncoding encoding = IsValidUtf8(ABytes) ? TTextEncoding::teUtf8 : TTextEncoding::teWindows1251;
  const std::size_t markLength = DetectByteOrderMark(ABytes, encoding);
  return DecodeText(ABytes.substr(markLength), encoding);
}

std::string ByteOrderMark(TTextEncoding AEncoding) {
  switch (AEncoding) {
    case TTextEncoding::teUtf8: return "\xEF\xBB\xBF";
    case TTextEncoding::teUtf16LE: return "\xFF\xFE";
    case TTextEncoding::teUtf16BE: return "\xFE\xFF";
    case TTextEncoding::teWindows1251: return {};
  }
  return {};
}

std::string UpperCase(std::string_view AText) {
  const std::u16string text = Utf8ToUtf16(AText);
  const int32_t length = IcuLength(text.size());
  return Utf16ToUtf8(
      IcuFill<std::u16string>(text.size(), "u_strToUpper", [&](char16_t* ADest, int32_t ACapacity, UErrorCode& ACode) {
        return u_strToUpper(reinterpret_cast<UChar*>(ADest), ACapacity, AsUChars(text), length, RussianLocale, &ACode);
      }));
}

std::string LowerCase(std::string_view AText) {
  const std::u16string text = Utf8ToUtf16(AText);
  const int32_t length = IcuLength(text.size());
  return Utf16ToUtf8(
      IcuFill<std::u16string>(text.size(), "u_strToLower", [&](char16_t* ADest, int32_t ACapacity, UErrorCode& ACode) {
        return u_strToLower(reinterpret_cast<UChar*>(ADest), ACapacity, AsUChars(text), length, RussianLocale, &ACode);
      }));
}

// Secondary strength tells letters and accents apart but not case.
int CompareText(std::string_view A, std::string_view B) { return Collate(A, B, UCOL_SECONDARY); }

bool SameText(std::string_view A, std::string_view B) { return CompareText(A, B) == 0; }

// Tertiary strength also tells case apart.
int CompareStr(std::string_view A, std::string_view B) { return Collate(A, B, UCOL_TERTIARY); }

bool SameAsciiText(std::string_view A, std::string_view B) {
  // Texts of different byte lengths cannot match, since ASCII folding keeps each byte in its
  // place.
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (AsciiLower(A[i]) != AsciiLower(B[i])) return false;
  return true;
}

std::uint32_t TextHash(std::string_view AText, int ACount) {
  const std::u16string text = Utf8ToUtf16(AText);
  // An ACount of zero or less means the whole text.
  const std::size_t count = ACount <= 0 ? text.size() : std::min(text.size(), static_cast<std::size_t>(ACount));
  std::uint32_t hash = 0;
  // Example for "AB": 0 becomes 0x41, then rotl(0x41, 2) = 0x104 xor 0x42 gives 0x146.
  for (std::size_t i = 0; i < count; ++i) hash = std::rotl(hash, 2) ^ text[i];
  return hash;
}

std::string Trim(std::string_view AText) {
  std::size_t start = 0;
  while (start < AText.size() && IsBlank(AText[start])) ++start;
  // Leading blanks are skipped here and trailing ones by TrimRight, which makes the only copy.
  return TrimRight(AText.substr(start));
}

std::string TrimRight(std::string_view AText) {
  std::size_t end = AText.size();
  while (end > 0 && IsBlank(AText[end - 1])) --end;
  return std::string(AText.substr(0, end));
}

bool StartsText(std::string_view APrefix, std::string_view AText) {
  // Takes as many UTF-16 units of AText as APrefix has and compares them by locale without case,
  // so "аб" starts "АБВ". A text shorter than the prefix gives a shorter slice, which must still
  // compare equal.
  return SameText(APrefix, Utf16Left(AText, Utf16Length(APrefix)));
}

}  // namespace nuvra
