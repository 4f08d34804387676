#include "unAddressText.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "cuText.h"

namespace nuvra {

namespace {

// AText with the first occurrence of AFind replaced by AReplacement, letters compared by Unicode case
// folding (so Cyrillic matches in any case).
std::u16string ReplaceFirstIgnoringCase(std::u16string AText, std::u16string_view AFind,
                                        std::u16string_view AReplacement) {
  const auto length = static_cast<int32_t>(AFind.size());
  for (std::size_t start = 0; start + AFind.size() <= AText.size(); ++start) {
    UErrorCode status = U_ZERO_ERROR;
    if (u_strCaseCompare(AText.data() + start, length, AFind.data(), length, U_FOLD_CASE_DEFAULT, &status) == 0 &&
        U_SUCCESS(status))
      return AText.replace(start, AFind.size(), AReplacement);
  }
  return AText;
}

// Cuts the text up to the first comma off ARest and returns it trimmed; the whole rest when there is none.
std::string TakePiece(std::string_view& ARest) {
  const std::size_t comma = ARest.find(',');
  const std::string piece = Trim(ARest.substr(0, comma));
  ARest = comma == std::string_view::npos ? std::string_view() : ARest.substr(comma + 1);
  return piece;
}

void PrependPart(std::string& AText, const std::string& APart) {
  if (!AText.empty()) AText.insert(0, ", ");
  AText.insert(0, APart);
}

}  // namespace

TAddressParts SplitAddress(std::string_view AAddress) {
  std::u16string text = ReplaceFirstIgnoringCase(Utf8ToUtf16(AAddress), u", корп. ", u" корп. ");
  text = ReplaceFirstIgnoringCase(std::move(text), u", , кв. ", u", кв. ");
  const std::string joined = Utf16ToUtf8(text);
  std::string_view rest = joined;
  TAddressParts parts;
  parts.Street = TakePiece(rest);
  parts.House = TakePiece(rest);
  parts.Flat = TakePiece(rest);
  parts.Details = Trim(rest);
  return parts;
}

std::string JoinAddress(const TAddressParts& AParts) {
  std::string text = AParts.Details;
  PrependPart(text, AParts.Flat);
  PrependPart(text, AParts.House);
  PrependPart(text, AParts.Street);
  return text;
}

}  // namespace nuvra
