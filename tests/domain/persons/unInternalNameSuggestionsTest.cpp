// Full-name completions from the person-name dictionaries.
#include "unInternalNameSuggestions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nuvra {
namespace {

// The genders of the entries in the order they come, each run written once: "12" for male then female.
std::string GenderRuns(const std::vector<TNameSuggestion>& ASuggestions) {
  std::string runs;
  for (const TNameSuggestion& suggestion : ASuggestions) {
    const char gender = static_cast<char>('0' + suggestion.Gender);
    if (runs.empty() || runs.back() != gender) runs += gender;
  }
  return runs;
}

TEST(InternalNameSuggestionsTest, OffersFirstNamesAndPatronymics) {
  struct TCase {
    std::string Query;
    std::size_t MaxCount;
    std::size_t Count;
    std::string Genders;
    std::vector<std::string> Leading;  // the texts of the first entries
  };
  const std::vector<TCase> cases = {
      {"Иванов Ив", 16, 1, "1", {"Иванов Иван"}},  // "ов": male first names only
      {"иванов ив", 16, 1, "1", {"Иванов Иван"}},  // first letters made upper case
      {"Иванов Ар", 16, 10, "1", {"Иванов Ардалион", "Иванов Арефий"}},
      {"ИВАНОВ Ив",
       16,
       3,
       "12",
       {"ИВАНОВ Иван", "ИВАНОВ Иванна", "ИВАНОВ Иветта"}},  // the endings are matched with case
      {"Ивановский Ив", 16, 1, "1", {"Ивановский Иван"}},
      {"Смирнова ол", 16, 4, "2", {"Смирнова Олеся", "Смирнова Оливия", "Смирнова Олимпиада", "Смирнова Ольга"}},
      {"Ромашка Ал", 100, 16, "12", {"Ромашка Александр", "Ромашка Алексей"}},
      {"Ромашка Ал", 7, 7, "12", {"Ромашка Александр"}},               // the male names run out first
      {"Сидоров", 16, 16, "1", {"Сидоров Абрам", "Сидоров Аввакум"}},  // gender known: no blank needed
      {"Сидоров", 3, 3, "1", {"Сидоров Абрам"}},
      {"Петрова", 16, 16, "2", {"Петрова Августа"}},
      {"Ромашка", 16, 0, "", {}},  // gender unknown, no first name, no blank at the end
      {"Ромашка ", 16, 16, "1", {"Ромашка Абрам"}},
      {"", 16, 0, "", {}},
      {"Петрова Анна Ив", 16, 1, "2", {"Петрова Анна Ивановна"}},
      {"  Кузнецов  Олег  ив ", 16, 1, "1", {"Кузнецов Олег Иванович"}},
      {"Петров Анна Ив", 16, 1, "1", {"Петров Анна Иванович"}},          // the last name's gender wins
      {"Гарибальди оЛЕГ Ив", 16, 1, "1", {"Гарибальди ОЛЕГ Иванович"}},  // letters after the first are kept
      {"Гарибальди Ирина Ив", 16, 1, "2", {"Гарибальди Ирина Ивановна"}},
      {"Гарибальди Ромашка Ив", 16, 2, "12", {"Гарибальди Ромашка Иванович", "Гарибальди Ромашка Ивановна"}},
      {"Иванов Иван Ъ", 16, 0, "", {}},
  };
  for (const TCase& test : cases) {
    const std::vector<TNameSuggestion> suggestions = InternalNameSuggestions(test.Query, test.MaxCount);
    ASSERT_EQ(suggestions.size(), test.Count) << test.Query;
    EXPECT_EQ(GenderRuns(suggestions), test.Genders) << test.Query;
    for (std::size_t i = 0; i < test.Leading.size(); ++i) EXPECT_EQ(suggestions[i].Text, test.Leading[i]) << test.Query;
    for (const TNameSuggestion& suggestion : suggestions)
      EXPECT_EQ(suggestion.SubText, suggestion.Text + (suggestion.Gender == 1 ? ", муж." : ", жен."));
  }
}

TEST(InternalNameSuggestionsTest, SecondLineNamesTheGender) {
  const std::vector<TNameSuggestion> male = InternalNameSuggestions("Иванов Иван");
  ASSERT_EQ(male.size(), 1u);
  EXPECT_EQ(male[0].SubText, "Иванов Иван, муж.");
  const std::vector<TNameSuggestion> female = InternalNameSuggestions("Иванова Анна");
  ASSERT_FALSE(female.empty());
  EXPECT_EQ(female[0].SubText, "Иванова Анна, жен.");
}

}  // namespace
}  // namespace nuvra
