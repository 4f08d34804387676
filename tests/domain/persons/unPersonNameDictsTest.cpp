// The person-name dictionaries compiled into the program: their lists, exact and prefix lookups, and the
// gender a full name shows.
#include "unPersonNameDicts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cuText.h"

namespace nuvra {
namespace {

using enum TPersonNameList;

std::vector<std::string> AllNames(const TPersonNameDict& ADict) {
  std::vector<std::string> names;
  ADict.GetStartedFrom("", names);
  return names;
}

TEST(PersonNameDictsTest, CompiledListsHoldDistinctNamesWrittenTheDictionaryWay) {
  const std::vector<std::pair<TPersonNameList, std::size_t>> lists = {
      {pnlMaleNames, 300}, {pnlFemaleNames, 300}, {pnlMalePatroNames, 150}, {pnlFemalePatroNames, 150}};
  for (const auto& [list, least] : lists) {
    const std::vector<std::string> names = AllNames(PersonNameDict(list));
    EXPECT_GE(names.size(), least) << static_cast<int>(list);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << static_cast<int>(list);
    for (const std::string& name : names) {
      EXPECT_EQ(UpperFirstLetter(LowerCase(name)), name);
      EXPECT_TRUE(PersonNameDict(list).HasName(name)) << name;
    }
  }
}

TEST(PersonNameDictsTest, HasName) {
  struct TCase {
    TPersonNameList List;
    std::string Name;
    bool Found;
  };
  const std::vector<TCase> cases = {
      {pnlMaleNames, "Иван", true},
      {pnlMaleNames, "иВАН", true},  // the case of the letters does not matter
      {pnlMaleNames, "Петр", true},
      {pnlMaleNames, "Пётр", true},  // "ё" is looked up as "е" too
      {pnlMaleNames, "Артём", true},
      {pnlFemaleNames, "АЛЁНА", true},
      {pnlFemaleNames, "Алена", true},
      {pnlMaleNames, "Анна", false},  // another list's name
      {pnlFemaleNames, "Ирин", false},
      {pnlFemaleNames, " Ирина", false},  // not trimmed
      {pnlMalePatroNames, "ИВАНОВИЧ", true},
      {pnlFemalePatroNames, "Семёновна", true},
      {pnlFemalePatroNames, "Иванович", false},
      {pnlMaleNames, "", false},
  };
  for (const TCase& test : cases) EXPECT_EQ(PersonNameDict(test.List).HasName(test.Name), test.Found) << test.Name;
}

TEST(PersonNameDictsTest, GetStartedFromKeepsDictionaryOrderAndIgnoresCase) {
  const TPersonNameDict dict("Игорь\nИван\n\n  Илья \r\nОлег\nИван\nЁжик\n");
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"", {"Игорь", "Иван", "Илья", "Олег", "Ёжик"}},  // blank lines and repeats skipped, lines trimmed
      {"и", {"Игорь", "Иван", "Илья"}},
      {"ИВ", {"Иван"}},
      {"иЛЬя", {"Илья"}},
      {"ё", {"Ёжик"}},
      {"Ильяс", {}},
      {"Я", {}},
  };
  for (const auto& [start, expected] : cases) {
    std::vector<std::string> names = {"kept"};
    dict.GetStartedFrom(start, names);
    std::vector<std::string> wanted = {"kept"};  // names are added to what the vector holds
    wanted.insert(wanted.end(), expected.begin(), expected.end());
    EXPECT_EQ(names, wanted) << start;
  }
}

TEST(PersonNameDictsTest, GenderByName) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"Иванова Анна Петровна", 2},  // the patronymic is no first name, the first name decides
      {"Петров Олег", 1},
      {"Олег", 1},
      {"  сергеев   СЕРГЕЙ  ", 1},  // empty words skipped, case ignored
      {"Алёна Петрова", 2},
      {"Анна Олег", 1},  // the last word found decides
      {"Олег Анна", 2},
      {"ООО Ромашка", 0},
      {"Иванов Иванович", 0},
      {"", 0},
  };
  for (const auto& [name, gender] : cases) EXPECT_EQ(GenderByName(name), gender) << name;
}

}  // namespace
}  // namespace nuvra
