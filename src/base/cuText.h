#pragma once
// Text helpers. Text is UTF-8 in std::string everywhere inside the worker. Counts and positions that the
// product gives in characters count UTF-16 code units (a character outside the basic plane counts 2); byte
// lengths of files count UTF-8 bytes. Case mapping and locale comparison use ICU with the Russian locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace nuvra {

// --- UTF-8 / UTF-16 -------------------------------------------------------------------------------------
std::u16string Utf8ToUtf16(std::string_view AText);  // invalid bytes become U+FFFD
std::string Utf16ToUtf8(std::u16string_view AText);  // unpaired surrogates become U+FFFD
bool IsValidUtf8(std::string_view ABytes);

// Length in UTF-16 code units.
std::size_t Utf16Length(std::string_view AText);
// The first ACount UTF-16 code units (the whole text when shorter); never splits a surrogate pair: a pair
// that would be cut in half is left out.
std::string Utf16Left(std::string_view AText, std::size_t ACount);
// ACount code units from the zero-based code-unit position AStart (as far as the text goes); a pair cut at
// either end is left out.
std::string Utf16Mid(std::string_view AText, std::size_t AStart, std::size_t ACount);

// --- Code pages and byte-order marks ----------------------------------------------------------------------
enum class TTextEncoding { teUtf8, teUtf16LE, teUtf16BE, teWindows1251 };

// The encoding announced by a byte-order mark at the start of ABytes, and the mark's length (0 when none:
// then AEncoding is left unchanged).
std::size_t DetectByteOrderMark(std::string_view ABytes, TTextEncoding& AEncoding);
// Bytes in AEncoding (without a mark) to UTF-8.
std::string DecodeText(std::string_view ABytes, TTextEncoding AEncoding);
// UTF-8 text to bytes in AEncoding (no mark); characters Windows-1251 lacks become "?".
std::string EncodeText(std::string_view AText, TTextEncoding AEncoding);
// Bytes of unknown encoding: a byte-order mark decides; without one, UTF-8 when the bytes are valid UTF-8,
// otherwise Windows-1251.
std::string DecodeTextAuto(std::string_view ABytes);
std::string ByteOrderMark(TTextEncoding AEncoding);  // empty for Windows-1251

// --- Case and comparison (ICU, Russian locale) -------------------------------------------------------------
std::string UpperCase(std::string_view AText);
std::string LowerCase(std::string_view AText);
// Locale comparison without case: negative, 0 or positive. "ё" and "е" stay distinct letters.
int CompareText(std::string_view A, std::string_view B);
bool SameText(std::string_view A, std::string_view B);
// Locale comparison with case.
int CompareStr(std::string_view A, std::string_view B);
// ASCII-only case-insensitive equality, for names of keys and parameters.
bool SameAsciiText(std::string_view A, std::string_view B);

// --- Hash -----------------------------------------------------------------------------------------------
// Start with 0; for each UTF-16 code unit ch: h = rotl(h, 2) xor ch. Over the first ACount code units, or
// the whole text when ACount <= 0 or the text is shorter.
std::uint32_t TextHash(std::string_view AText, int ACount);

// --- Small helpers ---------------------------------------------------------------------------------------
std::string Trim(std::string_view AText);       // removes characters with codes up to 32 at both ends
std::string TrimRight(std::string_view AText);  // the same at the end only
bool StartsText(std::string_view APrefix, std::string_view AText);  // case-insensitive, locale rules

}  // namespace nuvra
