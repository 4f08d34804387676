#include "unDocumentNumbers.h"

#include <algorithm>
#include <charconv>

#include "cuText.h"

namespace nuvra {

namespace {

constexpr std::u16string_view cLatinLookAlikes = u"ABCEHKMOPTYX";
constexpr std::u16string_view cCyrillicLookAlikes = u"АВСЕНКМОРТУХ";
constexpr std::size_t cCertificateSeriesLength = 3;
constexpr std::size_t cCertificateNumberLength = 6;
constexpr std::size_t cPassportDigits = 10;
constexpr std::size_t cCertificateSpacePosition = 3;

bool IsDigit(char16_t ACh) { return ACh >= u'0' && ACh <= u'9'; }

void ReplaceAll(std::u16string& AText, std::u16string_view AWhat, std::u16string_view ABy) {
  for (std::size_t at = AText.find(AWhat); at != std::u16string::npos; at = AText.find(AWhat, at + ABy.size()))
    AText.replace(at, AWhat.size(), ABy);
}

// Removes the first occurrence of AWhat in AText compared without case; ABy takes its place.
void ReplaceFirstText(std::u16string& AText, std::u16string_view AWhat, std::u16string_view ABy) {
  const std::u16string lower = Utf8ToUtf16(LowerCase(Utf16ToUtf8(AText)));
  const std::u16string what = Utf8ToUtf16(LowerCase(Utf16ToUtf8(AWhat)));
  // Lower-casing keeps the length of the Cyrillic and Latin letters these words are made of.
  const std::size_t at = lower.size() == AText.size() ? lower.find(what) : std::u16string::npos;
  if (at != std::u16string::npos) AText.replace(at, AWhat.size(), ABy);
}

// The "КВ" of a certificate series, each letter Cyrillic or its Latin look-alike.
bool IsKB(std::u16string_view AText) {
  return AText.size() >= 2 && (AText[0] == u'К' || AText[0] == u'K') && (AText[1] == u'В' || AText[1] == u'B');
}

// "1-КВ..." and "1КВ..." begin with "IКВ" instead.
void NormalizeCertificatePrefix(std::u16string& AText) {
  const std::u16string_view text(AText);
  if (text.starts_with(u"1-") && IsKB(text.substr(2))) {
    AText.replace(0, 4, u"IКВ");
  } else if (text.starts_with(u"1") && IsKB(text.substr(1))) {
    AText.replace(0, 3, u"IКВ");
  }
}

char16_t CyrillicLookAlike(char16_t ACh) {
  const std::size_t at = cLatinLookAlikes.find(ACh);
  return at == std::u16string_view::npos ? ACh : cCyrillicLookAlikes[at];
}

// The certificate form "IКВ123456" of AText when its series is a Latin-"I" certificate series.
std::optional<std::u16string> CertificateForm(const std::u16string& AText) {
  const auto firstDigit = std::find_if(AText.begin(), AText.end(), IsDigit);
  std::u16string series(AText.begin(), firstDigit);
  std::erase(series, u' ');
  if (series.find(u'I') == std::u16string::npos) return std::nullopt;
  std::erase(series, u'-');
  ReplaceFirstText(series, u"свидетельство", u"");
  const std::u16string number(firstDigit, AText.end());
  if (series.size() != cCertificateSeriesLength || (series[0] != u'I' && series[0] != u'i') ||
      number.size() != cCertificateNumberLength)
    return std::nullopt;
  std::transform(series.begin(), series.end(), series.begin(), CyrillicLookAlike);
  return series + number;
}

bool IsInteger(std::u16string_view AText) {
  const std::string text = Utf16ToUtf8(AText);
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string NormalizeDocumentNumber(std::string_view ANumber) {
  std::u16string text = Utf8ToUtf16(ANumber);
  ReplaceAll(text, u"№", u" ");
  ReplaceFirstText(text, u"Номер", u" ");
  // Halved until none is left: one pass would keep a run of three spaces as two.
  while (text.find(u"  ") != std::u16string::npos) ReplaceAll(text, u"  ", u" ");
  text = Utf8ToUtf16(Trim(Utf16ToUtf8(text)));
  NormalizeCertificatePrefix(text);
  return Utf16ToUtf8(CertificateForm(text).value_or(text));
}

std::optional<std::string> DocumentKindOfNumber(std::string_view ANumber) {
  std::u16string text = Utf8ToUtf16(ANumber);
  std::u16string compact = text;
  std::erase_if(compact, [](char16_t ACh) { return ACh <= u' '; });
  if (compact.size() == cPassportDigits && std::all_of(compact.begin(), compact.end(), IsDigit))
    return "Паспорт гражданина Российской Федерации";
  if (text.starts_with(u'I') && text.find(u' ') == cCertificateSpacePosition &&
      IsInteger(std::u16string_view(text).substr(cCertificateSpacePosition + 1)))
    return "Свидетельство о рождении";
  return std::nullopt;
}

}  // namespace nuvra
