#include "unInternalNameSuggestions.h"

#include <array>
#include <utility>

#include "unPersonNameDicts.h"
#include "unPersonTexts.h"

namespace nuvra {

namespace {

constexpr int cMale = 1;
constexpr int cFemale = 2;

constexpr std::array<std::string_view, 3> cFemaleEndings = {"ова", "ина", "кая"};
constexpr std::array<std::string_view, 3> cMaleEndings = {"ов", "ин", "кий"};

bool EndsWithAny(std::string_view AText, const std::array<std::string_view, 3>& AEndings) {
  for (const std::string_view ending : AEndings)
    if (AText.ends_with(ending)) return true;
  return false;
}

// The gender a last name's ending shows, the female endings looked at first ("Петрова" is not "...ов").
int GenderByLastName(std::string_view ALastName) {
  if (EndsWithAny(ALastName, cFemaleEndings)) return cFemale;
  if (EndsWithAny(ALastName, cMaleEndings)) return cMale;
  return 0;
}

// The gender of a first name found in exactly one of the first-name dictionaries; 0 otherwise.
int GenderByFirstName(std::string_view AFirstName) {
  const bool male = PersonNameDict(TPersonNameList::pnlMaleNames).HasName(AFirstName);
  const bool female = PersonNameDict(TPersonNameList::pnlFemaleNames).HasName(AFirstName);
  if (male == female) return 0;
  return male ? cMale : cFemale;
}

// The suggestions being gathered, up to a count.
class TSuggestionList {
 public:
  explicit TSuggestionList(std::size_t AMaxCount) : FMaxCount(AMaxCount) {}

  // The names of the male list (gender 0 or 1), then of the female list (gender 0 or 2), that start with
  // AStart, each after APrefix.
  void AddNames(TPersonNameList AMaleList, TPersonNameList AFemaleList, int AGender, const std::string& APrefix,
                std::string_view AStart) {
    if (AGender != cFemale) AddList(AMaleList, cMale, APrefix, AStart);
    if (AGender != cMale) AddList(AFemaleList, cFemale, APrefix, AStart);
  }

  std::vector<TNameSuggestion> Items() && { return std::move(FItems); }

 private:
  void AddList(TPersonNameList AList, int AGender, const std::string& APrefix, std::string_view AStart) {
    std::vector<std::string> names;
    PersonNameDict(AList).GetStartedFrom(AStart, names);
    for (const std::string& name : names) {
      if (FItems.size() >= FMaxCount) return;
      const std::string text = APrefix + name;
      FItems.push_back({text, text + (AGender == cMale ? ", муж." : ", жен."), AGender});
    }
  }

  std::size_t FMaxCount;
  std::vector<TNameSuggestion> FItems;
};

}  // namespace

std::vector<TNameSuggestion> InternalNameSuggestions(std::string_view AQuery, std::size_t AMaxCount) {
  const TPersonName typed = ExtractFIO(AQuery);
  const std::string lastName = UpperFirstLetter(typed.LastName);
  const std::string firstName = UpperFirstLetter(typed.FirstName);
  const std::string patroName = UpperFirstLetter(typed.PatroName);
  int gender = GenderByLastName(lastName);
  TSuggestionList suggestions(AMaxCount);
  if (!patroName.empty()) {
    if (gender == 0) gender = GenderByFirstName(firstName);
    suggestions.AddNames(TPersonNameList::pnlMalePatroNames, TPersonNameList::pnlFemalePatroNames, gender,
                         lastName + " " + firstName + " ", patroName);
  } else if (gender != 0 || !firstName.empty() || AQuery.ends_with(' ')) {
    suggestions.AddNames(TPersonNameList::pnlMaleNames, TPersonNameList::pnlFemaleNames, gender, lastName + " ",
                         firstName);
  }
  return std::move(suggestions).Items();
}

}  // namespace nuvra
