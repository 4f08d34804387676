/*
 * Tests for TLog and the process-wide log functions. A log file starts with a UTF-8 byte-order
 * mark and has one CR LF line per entry: a date, a time with milliseconds, a level letter, then
 * the text. Other tests cover changing to a new file at a size limit, the next free name when a
 * file exists, and deleting old files past a count limit. They also cover the major log behind
 * WriteLog and friends, and concurrent writers. Each test writes in its own temporary folder, and
 * the fixture frees the major log after every test.
 */
#include "cuLocalization.h"

#include <gtest/gtest.h>

#include "cuCommandLine.h"
#include "cuException.h"
#include "cuProcessLanguage.h"

namespace nuvra {
namespace {

constexpr TLocalizedText cHeader{"Invalid file header", "Неверный заголовок файла"};
constexpr TLocalizedText cOnlyEnglish{"Only English", ""};
constexpr TLocalizedText cGreeting{"Hello, %1! You have %2 orders", "Здравствуйте, %1! У вас заказов: %2"};

struct TLanguageCase {
  std::vector<std::string> Arguments;
  TLanguageID Expected;
};

TEST(LocalizationLanguage, ChosenFromTheCommandLineOrRussian) {
  // A Language= argument is matched without regard to case in key or value, and surrounding quotes
  // are removed. A missing value, an unknown abbreviation or any other key leaves the default,
  // Russian.
  const TLanguageCase cases[] = {
      {{"prog"}, cLanguageRussian},
      {{"prog", "Language=ENU"}, cLanguageEnglish},
      {{"prog", "language=\"enu\""}, cLanguageEnglish},
      {{"prog", "db=x", "LANGUAGE=DEU"}, 1031},
      {{"prog", "Language=XYZ"}, cLanguageRussian},
      {{"prog", "Language"}, cLanguageRussian},
      {{"prog", "lang=en"}, cLanguageRussian},
  };
  for (const auto& c : cases) {
    SetCommandLine(c.Arguments);
    TLocalization localization;
    EXPECT_EQ(localization.ChosenLanguage(), c.Expected) << c.Arguments.back();
    EXPECT_EQ(localization.DefaultLanguage(), cLanguageRussian);
  }
  // Clears the command line so later tests do not see these arguments.
  SetCommandLine(std::vector<std::string>{});
}

// An active language other than Russian takes the English text. An empty text falls back to the
// default language's text, and with the default set to 0 there is no fallback left, so the result
// is empty.
TEST(LocalizationText, RussianFor1049EnglishOtherwiseWithFallbackToTheDefault) {
  TLocalization localization;
  EXPECT_EQ(localization.GetLocalizedText(cHeader), "Неверный заголовок файла");
  EXPECT_EQ(localization.GetLocalizedText(cOnlyEnglish), "");  // the default is the active language
  localization.SetActiveLanguage(cLanguageEnglish);
  EXPECT_EQ(localization.GetLocalizedText(cHeader), "Invalid file header");
  EXPECT_EQ(localization.GetLocalizedText(cOnlyEnglish), "Only English");
  localization.SetActiveLanguage(1031);
  EXPECT_EQ(localization.GetLocalizedText(cHeader), "Invalid file header");
  EXPECT_EQ(localization.GetLocalizedText(TLocalizedText{"", "Только русский"}), "Только русский");
  localization.SetDefaultLanguage(0);
  EXPECT_EQ(localization.GetLocalizedText(TLocalizedText{"", "Только русский"}), "");
}

TEST(LocalizationText, LanguageChangesNotifyListeners) {
  struct TCounter {
    int Calls = 0;
    std::intptr_t Code = 0;
    void Listen(TItfObject*, std::intptr_t ANotify, std::intptr_t, std::intptr_t) {
      ++Calls;
      Code = ANotify;
    }
  } counter;
  TLocalization localization;
  localization.RegisterListener(MakeNotifyEvent<&TCounter::Listen>(&counter));
  localization.SetActiveLanguage(cLanguageEnglish);
  // Setting the same active language again adds no notification; a change of active language
  // notifies with code 1.
  localization.SetActiveLanguage(cLanguageEnglish);
  EXPECT_EQ(counter.Calls, 1);
  EXPECT_EQ(counter.Code, 1);
  localization.SetDefaultLanguage(cLanguageRussian);
  localization.SetDefaultLanguage(cLanguageRussian);
  // Only one of the two identical default-language calls adds a notification.
  EXPECT_EQ(counter.Calls, 2);
}

struct TFormatCase {
  std::string Text;
  std::vector<std::string> Args;
  std::string Expected;
};

// Each %n is replaced once, at its first occurrence. Markers without an argument stay, and
// inserted text is not searched again. In "100%1", only "%1" is a marker, so "0" gives "1000".
TEST(LocalizationFormat, ReplacesTheFirstOccurrenceOfEachNumberedMarker) {
  const TFormatCase cases[] = {
      {"%1 and %2", {"A", "B"}, "A and B"},
      {"%2 before %1", {"A", "B"}, "B before A"},
      {"%1 %1", {"A"}, "A %1"},
      {"%1 %3", {"A"}, "A %3"},
      {"no markers", {"A"}, "no markers"},
      {"%1!", {}, "%1!"},
      {"%1 and %2", {"%2", "B"}, "%2 and B"},  // an inserted argument is not searched again
      {"100%1", {"0"}, "1000"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplacePercentArguments(c.Text, c.Args), c.Expected) << c.Text;
}

TEST(LocalizationFormat, ProcessWideTextsFollowTheActiveLanguage) {
  // These helpers read the process-wide Localization(), so their output follows its active
  // language.
  Localization().SetActiveLanguage(cLanguageRussian);
  EXPECT_EQ(FormatLocalizedText(cGreeting, {"Анна", "3"}), "Здравствуйте, Анна! У вас заказов: 3");
  Localization().SetActiveLanguage(cLanguageEnglish);
  EXPECT_EQ(FormatLocalizedText(cGreeting, {"Anna", "3"}), "Hello, Anna! You have 3 orders");
  EXPECT_EQ(GetLocalizedText(cHeader), "Invalid file header");
  try {
    RaiseLocalizedText(cGreeting, {"Anna", "0"});
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Hello, Anna! You have 0 orders");
    // RaiseLocalizedText throws the plain Exception class carrying the formatted message.
    EXPECT_STREQ(E.ClassName(), "Exception");
  }
}

TEST(ProcessLanguage, KnowsTheLanguagesByAbbreviation) {
  EXPECT_EQ(LanguageByAbbreviation("RUS"), cLanguageRussian);
  EXPECT_EQ(LanguageByAbbreviation("enu"), cLanguageEnglish);
  // Lookup ignores case but needs all three letters; an unknown ID gives an empty abbreviation.
  EXPECT_EQ(LanguageByAbbreviation("RU"), 0);
  EXPECT_EQ(LanguageAbbreviation(cLanguageRussian), "RUS");
  EXPECT_EQ(LanguageAbbreviation(12345), "");
  // Every known language has a three-letter abbreviation that maps back to its own ID.
  for (const auto& language : KnownLanguages()) {
    EXPECT_EQ(language.Abbreviation.size(), 3u);
    EXPECT_EQ(LanguageByAbbreviation(language.Abbreviation), language.LanguageID) << language.Abbreviation;
  }
  const TLanguageID saved = ProcessLanguage();
  SetProcessLanguage(cLanguageRussian);
  EXPECT_EQ(ProcessLanguage(), cLanguageRussian);
  SetProcessLanguage(saved);
}

TEST(CommandLine, ParamStrAndParamCount) {
  const char* const arguments[] = {"/opt/worker", "db=x", "command=Ping"};
  SetCommandLine(3, arguments);
  // The program path is not counted: three entries give ParamCount 2. Indexes outside 0 to
  // ParamCount give an empty string.
  EXPECT_EQ(ParamCount(), 2);
  EXPECT_EQ(ParamStr(0), "/opt/worker");
  EXPECT_EQ(ParamStr(2), "command=Ping");
  EXPECT_EQ(ParamStr(3), "");
  EXPECT_EQ(ParamStr(-1), "");
  SetCommandLine(std::vector<std::string>{});
  EXPECT_EQ(ParamCount(), 0);
}

}  // namespace
}  // namespace nuvra
