// A macro set: the macros a table offers for its current record, values read when first needed and then
// kept, amounts in words, naming levels and deprecated names, the names of dates by language, finding,
// failures of values and conditions, the bound on repeated rows, and conditional blocks of a document that
// is not a std::string.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../storage/NuvraTableFixture.h"
#include "MacroTestRows.h"
#include "MacroTestTable.h"
#include "cuLocalization.h"
#include "cuText.h"
#include "unApplicationSession.h"
#include "unMacros.h"
#include "unNuvraTableGuards.h"

namespace nuvra {
namespace {

using enum TMacroOption;

class TMacroSetTest : public ::testing::Test {
 protected:
  // J1 has price 12, count 3 and a start time of 09:05. J2 has price 2, count 1 and no start time,
  // which the hours check relies on.
  TMacroSetTest() {
    FSession.SetCurrencyString("₽");
    FJobs.AddJob("J1", "Уборка", 12, 3);
    FJobs.Start->SetAsVariant(TVariant::FromDateTime(EncodeTime(9, 5, 0, 0)));
    FJobs.Post();
    FJobs.AddJob("J2", "Мойка", 2, 1);
  }
  // The macros the jobs table adds for the job AID.
  void Fill(TMacros& AMacros, const TID& AID) {
    // The read guard is held while the job is located and its macros are added, and it ends when
    // Fill returns.
    const TNuvraTableReadGuard read(FJobs);
    ASSERT_TRUE(FJobs.Locate(AID));
    FJobs.CurrentFillMacros(AMacros);
  }
  // Takes no guard of its own; the test at 275 holds the update guard around each call.
  void Rename(const TID& AID, std::string_view AName) {
    ASSERT_TRUE(FJobs.Locate(AID));
    FJobs.Edit();
    FJobs.Name->SetValue(AName);
    FJobs.Post();
  }
  static std::vector<std::string> Names(const TMacros& AMacros) {
    std::vector<std::string> names;
    // Names come in the order of Items, so comparisons also check the order in which the table
    // adds its macros.
    for (const std::unique_ptr<TMacro>& macro : AMacros.Items()) names.push_back(macro->Name());
    return names;
  }

  TApplicationSession FSession;
  test::TMacroTestTable FJobs;
};

TEST_F(TMacroSetTest, ATableOffersItsReadableFieldsWithTheAmountInWordsAndTheHoursAndMinutesOfTimes) {
  TMacros macros(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll);
  Fill(macros, "J1");
  // No bare reference (OWNER), no field the user may not read (SECRET), no unused user-defined field (INFO1).
  EXPECT_EQ(Names(macros), (std::vector<std::string>{"ID", "NAME", "PRICE", "PRICETEXT", "COUNT", "WEIGHT", "PAID",
                                                     "START", "STARTHH", "STARTNN"}));
  // Dereferences Find without a check, so it is used only for names the list above has just
  // confirmed.
  const auto value = [&macros](std::string_view AName) { return macros.Find(AName)->GetValue(); };
  EXPECT_EQ(value("NAME"), "Уборка");
  EXPECT_EQ(value("PRICE"), "12");
  EXPECT_EQ(value("PRICETEXT"), "Двенадцать рублей");
  EXPECT_EQ(value("COUNT"), "3");
  // WEIGHT was never set, so its text is empty.
  EXPECT_EQ(value("WEIGHT"), "");
  EXPECT_EQ(value("START"), "09:05");
  EXPECT_EQ(value("STARTHH"), "09");
  EXPECT_EQ(value("STARTNN"), "05");

  TMacros other(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll);
  Fill(other, "J2");
  EXPECT_EQ(other.Find("STARTHH")->GetValue(), "");  // no time, no hours
}

TEST_F(TMacroSetTest, AmountsInWordsFollowTheCurrencyTextAndTheGeneralSettings) {
  struct TCase {
    const char* Currency;
    TMacroAmountSettings Settings;
    double Amount;
    const char* Expected;
  };
  // "р." spells the rubles and writes the 50 kopecks of 21.5 in words. "$" is kept as written and
  // its cents appear as bare digits, so 2.05 becomes "Два $ 05". The two setting flags are
  // NoCurrName then ForceEmptyCents.
  const std::vector<TCase> cases = {
      {"₽", {}, 12, "Двенадцать рублей"},
      {"р.", {}, 21.5, "Двадцать один рубль 50 копеек"},
      {"$", {}, 2, "Два $"},
      {"$", {}, 2.05, "Два $ 05"},
      {"₽", {true, false}, 12, "Двенадцать"},
      {"₽", {false, true}, 12, "Двенадцать рублей 00 копеек"},
  };
  for (const TCase& test : cases) {
    // Amounts in words follow the session's currency text at the time of the call, so it is set
    // per case and restored to "₽" before the table is filled.
    FSession.SetCurrencyString(test.Currency);
    EXPECT_EQ(MacroAmountInWords(test.Amount, test.Settings), test.Expected) << test.Currency << " " << test.Amount;
  }
  FSession.SetCurrencyString("₽");
  TMacros macros(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll);
  // Settings on the set reach the PRICETEXT of every table filled into it: J2's price 2 becomes
  // "Два рубля 00 копеек".
  macros.SetAmountSettings({false, true});
  Fill(macros, "J2");
  EXPECT_EQ(macros.Find("PRICETEXT")->GetValue(), "Два рубля 00 копеек");
}

TEST_F(TMacroSetTest, AValueIsReadFromItsRecordWhenFirstNeededAndThenKept) {
  TMacros macros(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll);
  Fill(macros, "J1");
  // One update guard spans the renames, the locates and the delete.
  const TNuvraTableUpdateGuard update(FJobs, false);
  // The rename comes after Fill, so a value taken at fill time would still be the old name.
  Rename("J1", "Мойка окон");
  ASSERT_TRUE(FJobs.Locate("J2"));
  EXPECT_EQ(macros.Find("NAME")->GetValue(), "Мойка окон");  // of J1, read now
  EXPECT_EQ(FJobs.Cur(), "J2");                              // the read restored the current record
  Rename("J1", "Сушка");
  EXPECT_EQ(macros.Find("NAME")->GetValue(), "Мойка окон");  // kept

  ASSERT_TRUE(FJobs.Locate("J1"));
  FJobs.Delete();
  EXPECT_EQ(macros.Find("COUNT")->GetValue(), "");  // the record is gone
}

TEST_F(TMacroSetTest, TheDefinitionModeDescribesMacrosAndGivesNoValues) {
  // Definition target and definition fill mode together.
  TMacros macros(TMacrosTarget::mtDefine, TMacrosFillMode::mfmDefine);
  Fill(macros, "J1");
  // A plain macro given a fixed value "x" and a description.
  macros.Add("FIXED", "x", "Постоянное");
  EXPECT_EQ(macros.Find("NAME")->Description(), "Наименование");
  EXPECT_EQ(macros.Find("PRICETEXT")->Description(), "Цена - прописью");
  EXPECT_EQ(macros.Find("STARTHH")->Description(), "Начало - часы в формате 00");
  EXPECT_EQ(macros.Find("STARTNN")->Description(), "Начало - минуты в формате 00");
  // Every macro, including FIXED with its fixed "x", yields "" in this mode.
  for (const std::unique_ptr<TMacro>& macro : macros.Items()) EXPECT_EQ(macro->GetValue(), "") << macro->Name();
}

TEST_F(TMacroSetTest, LevelsPrefixTheNamesUniteTheOptionsAndLeadTheDescriptions) {
  TMacros macros(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmDefine);
  // An empty prefix adds no name prefix, only the leading description "Общие".
  macros.BeginLevel({}, "Общие");
  // The prefix "OWN" has no dot, so NAME becomes OWNNAME, and each macro inside gets the level's
  // moDeprecated flag.
  macros.BeginLevel("OWN", "Организация", {moDeprecated});
  Fill(macros, "J1");
  macros.EndLevel();
  macros.BeginLevel("OWN.", "Организация");
  // The last argument extends the descriptions path below the levels, giving
  // "Общие\1Организация\1Реквизиты".
  macros.Add("TAX", "20", "Налог", {}, "Реквизиты");
  macros.EndLevel();
  macros.EndLevel();
  // After every level has ended, TOP has no prefix, its plain description and an empty path.
  macros.Add("TOP", "1", "Верх");

  EXPECT_TRUE(macros.Find("OWNNAME")->Options().Contains(moDeprecated));
  // OWNPRICETEXT keeps its own moCurrToText and also gains the level's moDeprecated flag; the
  // options are united, not replaced.
  EXPECT_TRUE(macros.Find("OWNPRICETEXT")->Options().Contains(moCurrToText));
  EXPECT_TRUE(macros.Find("OWNPRICETEXT")->Options().Contains(moDeprecated));
  const TMacro& tax = *macros.Find("OWN.TAX");
  EXPECT_FALSE(tax.Options().Contains(moDeprecated));
  EXPECT_EQ(tax.Description(), "Общие: Организация: Налог");
  EXPECT_EQ(tax.DescriptionsPath(), "Общие\1Организация\1Реквизиты");
  EXPECT_EQ(macros.Find("TOP")->Description(), "Верх");
  EXPECT_EQ(macros.Find("TOP")->DescriptionsPath(), "");

  TMacros values(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll);  // outside the definition mode
  values.BeginLevel("L.", "Уровень");
  values.Add("A", "1", "Своё");
  // Outside the definition mode the level still prefixes the name ("L.A") but does not lead the
  // description.
  EXPECT_EQ(values.Find("L.A")->Description(), "Своё");
}

TEST_F(TMacroSetTest, MacrosAreFoundByNameTheFirstOfASameNameWinning) {
  TMacros macros(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmPlainValues);
  macros.Add("A", "first");
  // A number is stored as its text, "42".
  macros.Add("N", 42);
  EXPECT_EQ(macros.Find("N")->GetValue(), "42");
  // A second "A" is added but not found: Find returns the first of a name.
  macros.Add("A", "second");
  EXPECT_EQ(macros.Find("A")->GetValue(), "first");
  // FindByMacroName expects the braces; a bare name finds nothing.
  EXPECT_EQ(macros.FindByMacroName("{A}"), macros.Find("A"));
  EXPECT_EQ(macros.FindByMacroName("A"), nullptr);
  // Lookup is case-sensitive.
  EXPECT_EQ(macros.Find("a"), nullptr);
  EXPECT_EQ(macros.Find("A")->GetMacroName(), "{A}");
  EXPECT_EQ(macros.ReplaceMacrosInText("{A}"), "first");
  // Clear removes every macro, and a name can then be added again.
  macros.Clear();
  EXPECT_TRUE(macros.Items().empty());
  EXPECT_EQ(macros.Find("A"), nullptr);
  macros.Add("A", "again");
  EXPECT_EQ(macros.Find("A")->GetValue(), "again");
}

TEST_F(TMacroSetTest, AFailingValueIsLoggedAndRaisedAndARowSourceIsClosedAllTheSame) {
  const test::TLogCapture log;
  TMacros macros(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll);
  {
    const TNuvraTableReadGuard read(FJobs);
    ASSERT_TRUE(FJobs.Locate("J1"));
    // The value lambda throws only when the value is first needed, after the read guard has ended.
    macros.AddCur("BAD", FJobs, "", []() -> std::string { throw EConvertError("broken value"); });
  }
  // The failure leaves ReplaceMacrosInText as the same exception, and a log line names the macro.
  EXPECT_THROW(macros.ReplaceMacrosInText("{BAD}"), EConvertError);
  EXPECT_NE(log.Text().find("MacroItem.GetValue BAD"), std::string::npos);

  // A row source whose value fails is closed as the failure passes.
  class TFailingRows final : public test::TMacroTestRows {
   public:
    using TMacroTestRows::TMacroTestRows;
    // Every field of every row fails.
    std::string GetValue(std::string_view) override { throw EConvertError("broken row"); }
  };
  auto failing = std::make_unique<TFailingRows>("NAME;a");
  // A reference is kept before ownership moves into the set at the next line, so the counters can
  // be read afterwards.
  TFailingRows& rows = *failing;
  macros.AddRows("ROWS", std::move(failing), {});
  EXPECT_THROW(macros.ReplaceMacrosInHTML("<tr><td>{ROWS.NAME}</td></tr>"), EConvertError);
  // Begun and Ended both reach 1: the source was started once and closed once, even though its
  // value threw.
  EXPECT_EQ(rows.Begun, 1);
  EXPECT_EQ(rows.Ended, 1);
}

TEST_F(TMacroSetTest, ConditionsReadTheMacrosAndAnUnknownLinkIsLoggedAsFalse) {
  const test::TLogCapture log;
  TMacros macros(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll);
  macros.Add("A", 2);
  macros.AddRows("ROWS", test::TMacroTestRows::FromText("NAME;a"), {});
  EXPECT_TRUE(macros.IsTrueCondition("{A}>1"));
  EXPECT_FALSE(macros.IsTrueCondition("{A}>2"));
  EXPECT_TRUE(macros.IsTrueCondition("{ROWS}=\"\""));  // a row macro has no text
  // A link to an unknown macro makes the condition false and logs the link.
  EXPECT_FALSE(macros.IsTrueCondition("{NOSUCH}=1"));
  EXPECT_NE(log.Text().find("Не найдено значение по ссылке {NOSUCH}"), std::string::npos);
}

TEST_F(TMacroSetTest, TheNamesOfMonthsAndWeekdaysFollowTheLanguage) {
  TMacros macros(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll);
  // 1 March 2024 is a Friday.
  const TDateTime friday = EncodeDate(2024, 3, 1);
  macros.AddDate("RU", {}, friday, {});
  Localization().SetActiveLanguage(cLanguageEnglish);
  // EN is added while English is active and is still English after the switch back, so the names
  // are fixed when a date is added.
  macros.AddDate("EN", {}, friday, {});
  // Restores Russian so that later tests see the default language.
  Localization().SetActiveLanguage(cLanguageRussian);
  // A date of 0 yields empty DATE and WD texts, which is why the last section of the expected text
  // is empty.
  macros.AddDate("NONE", {}, 0, {});
  EXPECT_EQ(macros.ReplaceMacrosInText("{RUMONTH} {RUWD} {RUWD2L}|{ENMONTH} {ENWD} {ENWDL} {ENWD2}|{NONEDATE}{NONEWD}"),
            "марта Пятница пт|march Friday friday Fri|");
}

TEST_F(TMacroSetTest, AtMost1001RowsOfOneRowMacroAreRepeated) {
  TMacros macros(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll);
  macros.AddRows("R", test::TMacroTestRows::FromText("X;v"), {});
  std::string html;
  // 1002 row templates, each asking for the one row of R.
  for (int i = 0; i < 1002; ++i) html += "<tr>{R.X}</tr>";
  std::string expected;
  for (int i = 0; i < 1001; ++i) expected += "<tr>v</tr>\r\n";
  // The first 1001 templates are filled, each followed by "\r\n"; the 1002nd is left exactly as
  // written.
  EXPECT_EQ(macros.ReplaceMacrosInHTML(html), expected + "<tr>{R.X}</tr>");
}

TEST_F(TMacroSetTest, ConditionalBlocksWorkOnAnyDocumentThroughItsThreeOperations) {
  TMacros macros(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll);
  macros.Add("AGE", 5);
  // A document counting positions in UTF-16 code units.
  std::u16string document = u"Гость: {ЕСЛИ({AGE}>=18)}взрослый{ИНАЧЕ}ребенок{КОНЕЦЕСЛИ}.";
  // The three callbacks find text at or after a position, return the text of a range, and erase a
  // range. Positions are whatever the document counts, here UTF-16 code units.
  macros.ProcessConditions(
      [&](std::string_view AText, std::ptrdiff_t AFrom) {
        const std::size_t found = document.find(Utf8ToUtf16(AText), static_cast<std::size_t>(AFrom));
        // -1 reports "not found".
        return found == std::u16string::npos ? std::ptrdiff_t(-1) : static_cast<std::ptrdiff_t>(found);
      },
      [&](std::ptrdiff_t AFrom, std::ptrdiff_t ATo) {
        // The range goes back to UTF-8 so the condition can be read.
        return Utf16ToUtf8(document.substr(static_cast<std::size_t>(AFrom), static_cast<std::size_t>(ATo - AFrom)));
      },
      [&](std::ptrdiff_t AFrom, std::ptrdiff_t ATo) {
        document.erase(static_cast<std::size_t>(AFrom), static_cast<std::size_t>(ATo - AFrom));
      });
  // AGE is 5, so "{AGE}>=18" is false: the ИНАЧЕ branch stays and the condition markers are
  // erased.
  EXPECT_EQ(Utf16ToUtf8(document), "Гость: ребенок.");
}

}  // namespace
}  // namespace nuvra
