#pragma once
// The text rules of person records: splitting a full name, initials, transliteration, splitting a document
// number, the gender and document texts, a director's post in the genitive, and ages in whole years.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cuDateTime.h"

namespace nuvra {

// The three pieces of a full name.
struct TPersonName {
  std::string LastName;
  std::string FirstName;
  std::string PatroName;
};

// The name trimmed, its runs of two spaces halved in one pass, then cut three times at the first space: last
// name, first name, patronymic; words after the third are dropped.
TPersonName ExtractFIO(std::string_view AName);
// The two-piece form: the last name as cut (untrimmed) and the trimmed rest.
void ExtractFIO(std::string_view AName, std::string& ALastName, std::string& ANames);

// "Иванов И.И.": the last name, then " " and the first letter of the first name with ".", then the first
// letter of the patronymic with "." (each part only when its piece is not empty).
std::string NameWithInitials(const TPersonName& AName);

// Cyrillic letters by the table of the person records (щ "shch", ъ and ь nothing), upper-case letters to the
// upper-cased Latin text ("Щ" "SHCH"); every other character unchanged.
std::string Transliterate(std::string_view AText);

// A document number split at its last space, after trimming.
struct TPassportNumber {
  std::string Series;  // empty when there is no space
  std::string Number;
};
TPassportNumber ExtractPassportNumber(std::string_view APassportNumber);

// "Паспорт РФ" for the full name of the Russian passport, any other kind unchanged.
std::string PassportKindShort(std::string_view APassportKind);

// The gender texts of gender 1 (male) and 2 (female); nothing for any other value.
struct TGenderTexts {
  std::string Gender1;   // "М" / "Ж"
  std::string Gender2;   // "муж" / "жен"
  std::string IsMale;    // "*" for 1
  std::string IsFemale;  // "*" for 2
};
std::optional<TGenderTexts> GenderTexts(std::int64_t AGender);

// "директора", "генерального директора" or "руководителя" for the three predefined posts (Latin letters
// compared without case, Cyrillic exactly); nothing for any other post.
std::optional<std::string> DirectorPostRP(std::string_view ADirectorPost);

// Whole years of 365.25 days between two moments: the absolute difference in milliseconds, truncated.
std::int64_t AgeInYears(TDateTime ABirthday, TDateTime AOnDate);

}  // namespace nuvra
