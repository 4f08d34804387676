#pragma once
// The Russian person-name dictionaries compiled into the program, and the gender a full name shows by them.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace nuvra {

// The name lists, in the order the build compiles their texts.
enum class TPersonNameList { pnlMaleNames, pnlFemaleNames, pnlMalePatroNames, pnlFemalePatroNames };

// The text of a list as compiled into the program: one name a line, lines ended by "\n".
std::string_view PersonNameListText(TPersonNameList AList);

// A dictionary of names in the order of its list, for exact and prefix lookups.
class TPersonNameDict {
 public:
  // The names of AText, one a line; blank lines are skipped.
  explicit TPersonNameDict(std::string_view AText);

  // Whether the name, its first letter made upper case and the rest lower case, is in the dictionary; when
  // not, the name with "ё" and "Ё" written "е" and "Е" is looked up too.
  bool HasName(std::string_view AName) const;
  // Adds to ANames, in dictionary order, every name that starts with S compared without case (all names when
  // S is empty).
  void GetStartedFrom(std::string_view S, std::vector<std::string>& ANames) const;

 private:
  bool Contains(const std::string& AName) const { return FNameSet.contains(AName); }

  std::vector<std::string> FNames;
  std::vector<std::string> FLowerNames;  // FNames lower-cased, for prefix lookups without case
  std::unordered_set<std::string> FNameSet;
};

// The process-wide dictionary of a list, made from its compiled text on first use (safe from any thread);
// read-only afterwards, so it is shared without a lock.
const TPersonNameDict& PersonNameDict(TPersonNameList AList);

// AText with its first character made upper case, the rest as it is.
std::string UpperFirstLetter(std::string_view AText);

// 1 when a word of the full name is a male first name, 2 when a female one, 0 when none is; the words are
// taken from the last to the first and the first word found decides, the male names looked up first.
int GenderByName(std::string_view AFullName);

}  // namespace nuvra
