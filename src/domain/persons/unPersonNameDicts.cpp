/*
 * Turns the compiled name texts into lookup dictionaries, one per list, built once and shared.
 * Names are looked up case-normalized, then with "ё" folded to "е". The gender of a full name is
 * taken from the first-name dictionaries.
 */
#include "unPersonNameDicts.h"

#include <array>
#include <cstddef>
#include <utility>

#include "cuText.h"

namespace nuvra {

namespace {

constexpr int cMale = 1;
constexpr int cFemale = 2;

// The number of bytes of the first UTF-8 character of AText.
std::size_t FirstCharacterSize(std::string_view AText) {
  // Counts the UTF-8 continuation bytes (10xxxxxx) after the lead byte. For example, a two-byte
  // Cyrillic letter gives 2 and empty text gives 0.
  std::size_t size = AText.empty() ? 0 : 1;
  while (size < AText.size() && (static_cast<unsigned char>(AText[size]) & 0xC0) == 0x80) ++size;
  return size;
}

// The first letter upper case, the rest lower case: the way the dictionaries write names.
std::string NameCase(std::string_view AName) {
  const std::size_t first = FirstCharacterSize(AName);
  return UpperCase(AName.substr(0, first)) + LowerCase(AName.substr(first));
}

void ReplaceAll(std::string& AText, std::string_view AWhat, std::string_view ABy) {
  // The search resumes after the inserted text, so a replacement is never scanned again.
  for (std::size_t at = AText.find(AWhat); at != std::string::npos; at = AText.find(AWhat, at + ABy.size()))
    AText.replace(at, AWhat.size(), ABy);
}

// AName with "ё" and "Ё" written "е" and "Е".
std::string WithoutYo(std::string AName) {
  ReplaceAll(AName, "ё", "е");
  ReplaceAll(AName, "Ё", "Е");
  return AName;
}

// The non-empty pieces of AText between separators.
std::vector<std::string_view> Words(std::string_view AText, char ASeparator) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  // The loop runs up to i equal to the size, so the last piece is flushed. For example, "a  b"
  // gives "a" and "b", and no empty piece comes from the double separator.
  for (std::size_t i = 0; i <= AText.size(); ++i) {
    if (i < AText.size() && AText[i] != ASeparator) continue;
    if (i > start) words.push_back(AText.substr(start, i - start));
    start = i + 1;
  }
  return words;
}

}  // namespace

TPersonNameDict::TPersonNameDict(std::string_view AText) {
  for (const std::string_view line : Words(AText, '\n')) {
    std::string name = Trim(line);
    // Duplicates, judged after trimming, are skipped, so the first occurrence keeps its place.
    // FNames and FLowerNames stay parallel index for index.
    if (name.empty() || !FNameSet.insert(name).second) continue;
    FLowerNames.push_back(LowerCase(name));
    FNames.push_back(std::move(name));
  }
}

bool TPersonNameDict::HasName(std::string_view AName) const {
  const std::string name = NameCase(AName);
  if (Contains(name)) return true;
  const std::string plain = WithoutYo(name);
  // Looked up a second time only when folding "ё" actually changed the name.
  return plain != name && Contains(plain);
}

void TPersonNameDict::GetStartedFrom(std::string_view S, std::vector<std::string>& ANames) const {
  const std::string start = LowerCase(S);
  for (std::size_t i = 0; i < FNames.size(); ++i)
    if (FLowerNames[i].starts_with(start)) ANames.push_back(FNames[i]);
}

std::string UpperFirstLetter(std::string_view AText) {
  const std::size_t first = FirstCharacterSize(AText);
  return UpperCase(AText.substr(0, first)) + std::string(AText.substr(first));
}

const TPersonNameDict& PersonNameDict(TPersonNameList AList) {
  // Built on the first call only. The array order must match the enumerators, because the enum
  // value is used as the index.
  static const std::array<TPersonNameDict, 4> dicts = {
      TPersonNameDict(PersonNameListText(TPersonNameList::pnlMaleNames)),
      TPersonNameDict(PersonNameListText(TPersonNameList::pnlFemaleNames)),
      TPersonNameDict(PersonNameListText(TPersonNameList::pnlMalePatroNames)),
      TPersonNameDict(PersonNameListText(TPersonNameList::pnlFemalePatroNames)),
  };
  return dicts[static_cast<std::size_t>(AList)];
}

int GenderByName(std::string_view AFullName) {
  const TPersonNameDict& male = PersonNameDict(TPersonNameList::pnlMaleNames);
  const TPersonNameDict& female = PersonNameDict(TPersonNameList::pnlFemaleNames);
  const std::vector<std::string_view> words = Words(AFullName, ' ');
  // Words are tried from the last to the first, and the patronymic lists are not consulted. For
  // "Иванов Иван Иванович", the patronymic matches no first name, then "Иван" is found as male and
  // 1 is returned.
  for (auto it = words.rbegin(); it != words.rend(); ++it) {
    const std::string_view word = *it;
    if (male.HasName(word)) return cMale;
    if (female.HasName(word)) return cFemale;
  }
  return 0;
}

}  // namespace nuvra
