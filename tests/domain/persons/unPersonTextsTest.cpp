// The text rules of person records, case by case: name splits and initials, transliteration in both cases,
// document numbers, the gender and document texts, the director's post, and ages at their exact boundary.
#include "unPersonTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvra {
namespace {

// ExtractFIO splits on runs of spaces and ignores leading and trailing ones, and NameWithInitials
// builds its result from the extracted pieces. A word after the third is dropped, as "Младший"
// shows, and empty input gives three empty pieces and an empty initials form.
TEST(PersonTextsTest, FullNamesSplitIntoThreePiecesAndInitials) {
  struct TCase {
    const char* Name;
    TPersonName Expected;
    // The expected initials form is the last name followed by the first letter of each present
    // name piece, each with a dot. "Иванов Иван" gives "Иванов И.", and a last name alone stays as
    // it is.
    const char* NameF;
  };
  const std::vector<TCase> cases = {
      {"Иванов Иван Иванович", {"Иванов", "Иван", "Иванович"}, "Иванов И.И."},
      {"  Иванов   Иван  Петрович ", {"Иванов", "Иван", "Петрович"}, "Иванов И.П."},
      {"Иванов Иван", {"Иванов", "Иван", ""}, "Иванов И."},
      {"Иванов", {"Иванов", "", ""}, "Иванов"},
      {"Иванов Иван Иванович Младший", {"Иванов", "Иван", "Иванович"}, "Иванов И.И."},
      {"Ivanov    Ivan", {"Ivanov", "Ivan", ""}, "Ivanov I."},
      {"", {"", "", ""}, ""},
  };
  for (const TCase& test : cases) {
    // Each case starts from a fresh extraction, so no piece can carry over from the previous name.
    const TPersonName name = ExtractFIO(test.Name);
    EXPECT_EQ(name.LastName, test.Expected.LastName) << test.Name;
    EXPECT_EQ(name.FirstName, test.Expected.FirstName) << test.Name;
    EXPECT_EQ(name.PatroName, test.Expected.PatroName) << test.Name;
    // The initials are built from the extracted name, not from Expected, so a wrong split also
    // fails this check.
    EXPECT_EQ(NameWithInitials(name), test.NameF) << test.Name;
  }
}

// The two-piece overload trims the outer spaces and puts the first word in lastName and the rest
// in names. The expected rest is not reduced to single spaces between its words.
TEST(PersonTextsTest, TwoPieceFormKeepsTheRestOfTheName) {
  std::string lastName, names;
  ExtractFIO(" Иванов  Иван   Иванович ", lastName, names);
  EXPECT_EQ(lastName, "Иванов");
  EXPECT_EQ(names, "Иван  Иванович");
  // The same variables are reused, so a one-word name must clear names rather than leave the
  // earlier "Иван  Иванович" in place.
  ExtractFIO("Иванов", lastName, names);
  EXPECT_EQ(lastName, "Иванов");
  EXPECT_EQ(names, "");
}

// A capital letter maps to an all-capital sequence even inside a lower-case word: "Щ" gives "SHCH"
// and "Ю" gives "YU". The hard and soft signs give nothing, so "Ъ Ь ъ" leaves only its two spaces.
// Latin letters, digits and the hyphen pass through, and the Cyrillic "а" in "42-а" becomes "a".
TEST(PersonTextsTest, TransliterationFollowsTheTableInBothCases) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"Щукина", "SHCHukina"}, {"Объект", "Obekt"},          {"ЁЖИК", "YOZHIK"}, {"Юля", "YUlya"},
      {"Мягкий", "Myagkij"},   {"Smith 42-а", "Smith 42-a"}, {"Ъ Ь ъ", "  "},    {"", ""},
  };
  // The source text is streamed with each failure, so the failing case can be identified.
  for (const auto& [text, expected] : cases) EXPECT_EQ(Transliterate(text), expected) << text;
}

// After trimming, everything before the last space is the series, inner spaces included as in "45
// 10". Text with no space is all number with an empty series.
TEST(PersonTextsTest, DocumentNumbersSplitAtTheLastSpace) {
  const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
      {"4510 123456", "4510", "123456"},
      {"123456", "", "123456"},
      {" 45 10 123456 ", "45 10", "123456"},
      {"", "", ""},
  };
  for (const auto& [value, series, number] : cases) {
    const TPassportNumber split = ExtractPassportNumber(value);
    EXPECT_EQ(split.Series, series) << value;
    EXPECT_EQ(split.Number, number) << value;
  }
}

TEST(PersonTextsTest, GenderDocumentAndPostTexts) {
  // Code 1 is male and code 2 is female. IsMale and IsFemale hold "*" for the matching gender and
  // an empty text otherwise.
  ASSERT_TRUE(GenderTexts(1).has_value());
  EXPECT_EQ(GenderTexts(1)->Gender1, "М");
  EXPECT_EQ(GenderTexts(1)->Gender2, "муж");
  EXPECT_EQ(GenderTexts(1)->IsMale, "*");
  EXPECT_EQ(GenderTexts(1)->IsFemale, "");
  EXPECT_EQ(GenderTexts(2)->Gender1, "Ж");
  EXPECT_EQ(GenderTexts(2)->IsFemale, "*");
  // Any code other than 1 or 2, zero and negatives included, gives no value at all rather than
  // empty texts.
  for (const std::int64_t other : {0, 3, -1}) EXPECT_FALSE(GenderTexts(other).has_value()) << other;

  // Only the exact full name of the Russian passport is shortened. A lower-case first letter or
  // any other kind comes back unchanged.
  EXPECT_EQ(PassportKindShort("Паспорт гражданина Российской Федерации"), "Паспорт РФ");
  EXPECT_EQ(PassportKindShort("паспорт гражданина Российской Федерации"), "паспорт гражданина Российской Федерации");
  EXPECT_EQ(PassportKindShort("Загранпаспорт"), "Загранпаспорт");

  // The result is the post in the genitive case and in lower case, with an adjective in front
  // declined as well.
  EXPECT_EQ(DirectorPostRP("Директор"), "директора");
  EXPECT_EQ(DirectorPostRP("Генеральный директор"), "генерального директора");
  EXPECT_EQ(DirectorPostRP("Руководитель"), "руководителя");
  // Only Latin letters compare without case: Cyrillic must match exactly.
  EXPECT_FALSE(DirectorPostRP("директор").has_value());
  // A post that is not in the table gives no value rather than the text unchanged.
  EXPECT_FALSE(DirectorPostRP("Бухгалтер").has_value());
}

TEST(PersonTextsTest, AgeCountsYearsOf36525DaysToTheMillisecond) {
  // Noon is used so that subtracting 18 * 365.25 = 6574.5 days lands exactly on a midnight.
  const TDateTime onDate = EncodeDate(2026, 12, 13) + 0.5;
  const TDateTime eighteen = onDate - 18 * 365.25;
  EXPECT_EQ(AgeInYears(eighteen, onDate), 18);
  // One millisecond short of the full 6574.5 days already gives 17, so whole years are counted
  // without rounding.
  EXPECT_EQ(AgeInYears(eighteen + OneMillisecond, onDate), 17);
  EXPECT_EQ(AgeInYears(eighteen + 1, onDate), 17);
  // The difference is absolute.
  EXPECT_EQ(AgeInYears(onDate, eighteen), 18);
  EXPECT_EQ(AgeInYears(onDate, onDate), 0);
}

}  // namespace
}  // namespace nuvra
