/*
 * Builds new identifiers from GUIDs in base 62, and provides the array operations, variant
 * conversions and comma or delimited text forms for identifier arrays. IDFromGUID splits the GUID
 * into four 32-bit words and writes each as base-62 digits until 22 symbols, then pads with random
 * symbols. The array helpers rest on IndexOfID, a linear search by exact text, so lookups, unique
 * adds and removals take time in proportion to the array length. Delimited text is written through
 * NeedsQuotes and Quoted and read back through TakeDelimitedElement.
 */
#include "cuID.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "cuException.h"
#include "cuLog.h"
#include "cuRandom.h"
#include "cuText.h"
#include "cuVariant.h"

namespace nuvra {

namespace {

// The 16 bytes of AGUID read as four little-endian unsigned 32-bit words, in order.
std::array<std::uint32_t, 4> GUIDWords(const TGUID& AGUID) {
  // word(AFirst) takes D4[AFirst + 3] as the most significant byte; the bytes 01 02 03 04 give
  // 0x04030201.
  const auto word = [&](int AFirst) {
    std::uint32_t result = 0;
    for (int i = 3; i >= 0; --i) result = (result << 8) | AGUID.D4[AFirst + i];
    return result;
  };
  // The second word holds D2 in its low 16 bits and D3 in its high 16 bits.
  return {AGUID.D1, static_cast<std::uint32_t>(AGUID.D2) | (static_cast<std::uint32_t>(AGUID.D3) << 16), word(0),
          word(4)};
}

// Appends the base-62 digits of AWord, least significant first (0 gives "0"), while AID is not full.
void AppendBase62Digits(TID& AID, std::uint32_t AWord) {
  const auto base = static_cast<std::uint32_t>(cIDAlphabet.size());
  do {
    // The length check sits inside the loop because a 32-bit word can need six base-62 digits
    // (62^6 exceeds 2^32), so four words can give up to 24 digits while the result stops at 22.
    if (AID.size() >= cIDLength) return;
    // Digits are written least significant first: 100 gives alphabet[38] = 'C', then 1 gives '1',
    // so "C1".
    AID += cIDAlphabet[AWord % base];
    AWord /= base;
  } while (AWord != 0);
}

}  // namespace

TID IDFromGUID(const TGUID& AGUID) {
  TID result;
  result.reserve(cIDLength);
  // Words are written in the order D1, D2 with D3, then the two halves of D4; random symbols fill
  // what they leave short of 22.
  for (std::uint32_t word : GUIDWords(AGUID)) AppendBase62Digits(result, word);
  while (result.size() < cIDLength) result += cIDAlphabet[RandomBelow(static_cast<std::uint32_t>(cIDAlphabet.size()))];
  return result;
}

TID GenerateUniqueID() {
  TGUID guid;
  try {
    // guid is assigned before IDFromGUID runs, so a failure there can log the GUID that was made.
    guid = NewGUID();
    return IDFromGUID(guid);
  } catch (const std::system_error& E) {
    WriteError("GenerateUniqueID " + GUIDToString(guid));
    // A std::system_error becomes EOSError with the same code value and text; any other exception
    // is logged and passed on unchanged.
    throw EOSError(E.code().value(), E.what());
  } catch (...) {
    WriteError("GenerateUniqueID " + GUIDToString(guid));
    throw;
  }
}

std::uint32_t IDHash(std::string_view AID) { return TextHash(AID, 8); }

// The empty identifier gives no element, so "no record" never enters the array.
TIDs IDToIDs(const TID& AID) { return AID.empty() ? TIDs{} : TIDs{AID}; }

int AddID(TIDs& AIDs, const TID& AID) {
  AIDs.push_back(AID);
  return static_cast<int>(AIDs.size()) - 1;
}

int AddIDUnique(TIDs& AIDs, const TID& AID) {
  // An identifier already present is not added again; its first index is returned.
  const int index = IndexOfID(AIDs, AID);
  return index >= 0 ? index : AddID(AIDs, AID);
}

void AddIDsUnique(TIDs& AIDs, const TIDs& ASource) {
  for (const TID& id : ASource) AddIDUnique(AIDs, id);
}

void InsertID(TIDs& AIDs, int AIndex, const TID& AID) {
  // An index outside the array is clamped: -3 inserts at the front, and 10 on a four-element array
  // appends.
  const int index = std::clamp(AIndex, 0, static_cast<int>(AIDs.size()));
  AIDs.insert(AIDs.begin() + index, AID);
}

void DeleteIDAt(TIDs& AIDs, int AIndex) {
  if (AIndex >= 0 && AIndex < static_cast<int>(AIDs.size())) AIDs.erase(AIDs.begin() + AIndex);
}

int RemoveID(TIDs& AIDs, std::string_view AID) {
  const int index = IndexOfID(AIDs, AID);
  // No check on the index is needed: an absent identifier gives -1, which DeleteIDAt ignores.
  DeleteIDAt(AIDs, index);
  return index;
}

void RemoveIDs(TIDs& AIDs, const TIDs& ASource) {
  // Each element of ASource removes one occurrence, so an identifier held twice in AIDs and listed
  // once in ASource leaves one copy.
  for (const TID& id : ASource) RemoveID(AIDs, id);
}

int IndexOfID(const TIDs& AIDs, std::string_view AID) {
  const auto found = std::find(AIDs.begin(), AIDs.end(), AID);
  return found == AIDs.end() ? -1 : static_cast<int>(found - AIDs.begin());
}

bool ContainsID(const TIDs& AIDs, std::string_view AID) { return IndexOfID(AIDs, AID) >= 0; }

bool SameIDs(const TIDs& A, const TIDs& B) { return A == B; }

bool SameIDsAnyOrder(const TIDs& A, const TIDs& B) {
  if (A.size() != B.size()) return false;
  // Duplicates are not counted: {a,a,b} and {a,b,b} compare as the same.
  return std::all_of(A.begin(), A.end(), [&](const TID& AID) { return ContainsID(B, AID); });
}

int CountOfCommonIDs(const TIDs& A, const TIDs& B) {
  // The loop runs over the shorter array; duplicates in it each count, so {a,a} against {a,b,c}
  // gives 2.
  const TIDs& shorter = B.size() < A.size() ? B : A;
  const TIDs& longer = B.size() < A.size() ? A : B;
  return static_cast<int>(
      std::count_if(shorter.begin(), shorter.end(), [&](const TID& AID) { return ContainsID(longer, AID); }));
}

bool IDsIntersect(const TIDs& A, const TIDs& B) {
  const TIDs& shorter = B.size() < A.size() ? B : A;
  const TIDs& longer = B.size() < A.size() ? A : B;
  return std::any_of(shorter.begin(), shorter.end(), [&](const TID& AID) { return ContainsID(longer, AID); });
}

TVariant IDToVariant(const TID& AID) { return AID.empty() ? TVariant::Null() : TVariant(AID); }

TVariant IDsToVariant(const TIDs& AIDs) {
  if (AIDs.empty()) return TVariant::Null();
  std::vector<TVariant> elements(AIDs.begin(), AIDs.end());
  return TVariant::FromArray(std::move(elements));
}

TID VariantToID(const TVariant& AValue) { return AValue.IsNull() ? TID{} : AValue.AsString(); }

TIDs VariantToIDs(const TVariant& AValue) {
  if (AValue.IsNull()) return {};
  // A value that is not an array becomes a one-element array: the text "x" gives {"x"}.
  if (!AValue.IsArray()) return {AValue.AsString()};
  TIDs result;
  result.reserve(AValue.ArrayLength());
  for (const TVariant& element : AValue.AsArray()) result.push_back(element.AsString());
  return result;
}

std::string IDsToCommaText(const TIDs& AIDs) {
  std::string result;
  for (std::size_t i = 0; i < AIDs.size(); ++i) {
    if (i > 0) result += ',';
    result += AIDs[i];
  }
  return result;
}

TIDs CommaTextToIDs(std::string_view AText) {
  TIDs result;
  // Without this, the empty text would give one empty element; otherwise "a,,b" gives {"a","","b"}
  // and "a," gives {"a",""}.
  if (AText.empty()) return result;
  for (;;) {
    const std::size_t comma = AText.find(',');
    result.emplace_back(AText.substr(0, comma));
    if (comma == std::string_view::npos) return result;
    AText.remove_prefix(comma + 1);
  }
}

namespace {

bool NeedsQuotes(std::string_view AElement, char ADelimiter) {
  // A space also forces quotes, so elements with blanks keep them when read back.
  return AElement.find_first_of(std::string{ADelimiter, '"', ' '}) != std::string_view::npos;
}

std::string Quoted(std::string_view AElement) {
  std::string result = "\"";
  for (char ch : AElement) {
    // An inner quote is doubled: a"b is written as "a""b".
    if (ch == '"') result += '"';
    result += ch;
  }
  return result + '"';
}

// Reads one element from the start of AText up to the next delimiter outside quotes and removes it, with
// the delimiter, from AText. Returns false when the element ended the text.
bool TakeDelimitedElement(std::string_view& AText, char ADelimiter, std::string& AElement) {
  AElement.clear();
  std::size_t i = 0;
  // A quoted element reads up to its closing quote, turning each doubled quote into one; text
  // after the closing quote, up to the delimiter, is appended as it stands.
  if (!AText.empty() && AText[0] == '"') {
    for (i = 1; i < AText.size(); ++i) {
      if (AText[i] != '"') {
        AElement += AText[i];
      } else if (i + 1 < AText.size() && AText[i + 1] == '"') {
        AElement += '"';
        ++i;
      } else {
        ++i;
        break;
      }
    }
  }
  // The search starts after the closing quote, so delimiters inside quotes do not split: "a,b",c
  // gives a,b and then c.
  const std::size_t delimiter = AText.find(ADelimiter, i);
  AElement += AText.substr(i, delimiter == std::string_view::npos ? std::string_view::npos : delimiter - i);
  // The last element leaves AText empty and returns false, which ends the caller's loop.
  if (delimiter == std::string_view::npos) {
    AText = {};
    return false;
  }
  AText.remove_prefix(delimiter + 1);
  return true;
}

}  // namespace

std::string IDsToDelimitedText(const TIDs& AIDs, char ADelimiter) {
  // A single element is returned bare even when it holds a space or a quote; only the delimiter
  // forces the quoting path.
  if (AIDs.size() == 1 && AIDs[0].find(ADelimiter) == std::string::npos) return AIDs[0];
  std::string result;
  for (std::size_t i = 0; i < AIDs.size(); ++i) {
    if (i > 0) result += ADelimiter;
    result += NeedsQuotes(AIDs[i], ADelimiter) ? Quoted(AIDs[i]) : AIDs[i];
  }
  return result;
}

std::vector<std::string> DelimitedTextToStrings(std::string_view AText, char ADelimiter) {
  if (AText.empty()) return {};
  // Without a delimiter the text is one element kept as it is, quotes included; SplitDelimitedText
  // would strip the quotes of "x".
  if (AText.find(ADelimiter) == std::string_view::npos) return {std::string(AText)};
  return SplitDelimitedText(AText, ADelimiter);
}

std::vector<std::string> SplitDelimitedText(std::string_view AText, char ADelimiter) {
  if (AText.empty()) return {};
  std::vector<std::string> result;
  std::string element;
  bool more = true;
  // Every element is pushed, the last one too, so a trailing delimiter gives a trailing empty
  // element: "a," gives {"a",""}.
  while (more) {
    more = TakeDelimitedElement(AText, ADelimiter, element);
    result.push_back(element);
  }
  return result;
}

}  // namespace nuvra
