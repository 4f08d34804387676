// The general macros of an account (CreateEx): the account and the calendar, the own company from its table
// (the default one of the settings record) or from the general values, amounts in words as the settings
// record says, the current user, and their descriptions in the definition mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../storage/NuvraTableFixture.h"
#include "MacroTestTable.h"
#include "TempFolder.h"
#include "unApplicationSession.h"
#include "unDateTime.h"
#include "unDomainTableVars.h"
#include "unGenTable.h"
#include "unGeneralMacros.h"
#include "unGeneralValuesTable.h"
#include "unModuleCodes.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unUserSession.h"

namespace nuvra {
namespace {

// The clock of the worker standing at noon of 1 March 2024.
class TNoonClock final : public TDateTimeObject {
 public:
  TDateTime LocalDateTime() const override { return EncodeDateTime(2024, 3, 1, 12, 0, 0, 0); }
};

// Each test builds its own folder and database, so records and settings written by one test never
// reach another.
class TGeneralMacrosTest : public ::testing::Test {
 protected:
  // FFolder is declared before FDataBase, so the folder exists when the database is built on its
  // path. The account name "demo" is what DBACCOUNT reports.
  TGeneralMacrosTest() : FDataBase(FFolder.Path().string() + "/") { FDataBase.SetAccount("demo"); }

  // Adds the record AID named AName to ATable.
  static void AddPerson(TNuvraTable& ATable, const TID& AID, std::string_view AName) {
    // The append, the field write and the post all run under one update guard of ATable, which
    // ends when the guard leaves scope.
    const TNuvraTableUpdateGuard update(ATable, false);
    ATable.AppendWithID(AID);
    ATable.FindField("Name")->SetAsVariant(TVariant(AName));
    ATable.Post();
  }
  // Writes ASet's values into the account's settings record.
  template <class TSet>
  void EditSettings(TSet ASet) {
    // A reference dynamic_cast throws std::bad_cast if the settings table is not a TGenTable, so a
    // wrong table fails the test instead of being edited.
    auto& gen = dynamic_cast<TGenTable&>(*FDataBase.Gen());
    const TNuvraTableUpdateGuard update(gen, false);
    // The settings are the first record. First must come before Edit so that this record is the
    // one edited and posted.
    gen.First();
    gen.Edit();
    ASet(gen);
    gen.Post();
  }
  // An empty AOwnCompany asks for no company, so the set falls back to the default of the settings
  // record, or to the only company actual today.
  std::unique_ptr<TMacros> Create(const TID& AOwnCompany = {}, TMacrosFillMode AFillMode = TMacrosFillMode::mfmAll) {
    return CreateGeneralMacros(FDataBase, TMacrosTarget::mtGeneral, AFillMode, AOwnCompany);
  }
  static std::string Value(TMacros& AMacros, std::string_view AName) {
    TMacro* macro = AMacros.Find(AName);
    return macro != nullptr ? macro->GetValue() : "<none>";
  }

  // Declared first among the members, so the fixed clock is built before the database and
  // destroyed after it.
  TNoonClock FClock;
  test::TTempFolder FFolder;
  TNuvraDataBase FDataBase;
};

TEST_F(TGeneralMacrosTest, TheAccountAndTheCalendarComeFirst) {
  const std::unique_ptr<TMacros> macros = Create();
  // The account macro leads the set, before the calendar macros.
  EXPECT_EQ(macros->Items().front()->Name(), "DBACCOUNT");
  EXPECT_EQ(Value(*macros, "DBACCOUNT"), "demo");
  EXPECT_EQ(Value(*macros, "NOWDATE"), "01.03.2024");
  EXPECT_EQ(Value(*macros, "NOWTIME"), "12:00:00");
  // 2024 is a leap year, so the day before 01.03.2024 is 29.02.2024.
  EXPECT_EQ(Value(*macros, "YESTERDAY"), "29.02.2024");
  EXPECT_EQ(Value(*macros, "YESTERDAYDATE"), "<none>");  // yesterday has no date word
  EXPECT_EQ(Value(*macros, "TOMORROWDATE"), "02.03.2024");
}

TEST_F(TGeneralMacrosTest, WithoutOwnCompaniesTheOwnCompanyIsReadFromTheGeneralValues) {
  // With no module enabled, the own companies table stays closed, which the assert checks. The own
  // company must then come from the general values.
  OwnCompaniesTable->NeedModule(cOwnCompaniesModule);
  FDataBase.SetEnabledModules({});
  ASSERT_FALSE(OwnCompaniesTable->Active());
  auto& values = dynamic_cast<TGeneralValuesTable&>(*GeneralValuesTable);
  // The values stored under keys "1" and "3" come back below as OWN.NAME and OWN.PHONE.
  values.SetValues("1", "ООО \"Ромашка\"");
  values.SetValues("3", "+7 900 000-00-00");
  const std::unique_ptr<TMacros> macros = Create();
  EXPECT_EQ(Value(*macros, "OWN.NAME"), "ООО \"Ромашка\"");
  EXPECT_EQ(Value(*macros, "OWN.PHONE"), "+7 900 000-00-00");
  EXPECT_EQ(Value(*macros, "OWN.RS"), "");
  EXPECT_EQ(Value(*macros, "OWNNAME"), "ООО \"Ромашка\"");
  // The old bare name carries the same value but is flagged deprecated; the dotted name is not.
  EXPECT_TRUE(macros->Find("OWNNAME")->Options().Contains(TMacroOption::moDeprecated));
  EXPECT_FALSE(macros->Find("OWN.NAME")->Options().Contains(TMacroOption::moDeprecated));
}

TEST_F(TGeneralMacrosTest, TheOwnCompanyIsTheOneAskedForElseTheDefaultElseTheOnlyOneActualToday) {
  AddPerson(*OwnCompaniesTable, "C1", "Ромашка");
  AddPerson(*OwnCompaniesTable, "C2", "Лютик");
  EXPECT_EQ(Value(*Create(), "OWN.NAME"), "<none>");  // two are actual today
  EXPECT_EQ(Value(*Create("C2"), "OWN.NAME"), "Лютик");
  EXPECT_EQ(Value(*Create("C2"), "OWNNAME"), "Лютик");
  // Once C2 is the default, Create() picks it, while an explicit C1 still wins at the next check.
  EditSettings([](TGenTable& AGen) { AGen.DefaultOwnCompany()->SetValue("C2"); });
  EXPECT_EQ(Value(*Create(), "OWN.NAME"), "Лютик");
  EXPECT_EQ(Value(*Create("C1"), "OWN.NAME"), "Ромашка");
  // The default is cleared and C2 deleted, so C1 is the only company actual today and Create()
  // picks it.
  EditSettings([](TGenTable& AGen) { AGen.DefaultOwnCompany()->SetValue(""); });
  {
    // The block ends the update guard before the macros read the table again.
    const TNuvraTableUpdateGuard update(*OwnCompaniesTable, false);
    ASSERT_TRUE(OwnCompaniesTable->Locate("C2"));
    OwnCompaniesTable->Delete();
  }
  EXPECT_EQ(Value(*Create(), "OWN.NAME"), "Ромашка");

  const test::TLogCapture log;
  // An unknown company yields no OWN macros and a log line naming its ID.
  EXPECT_EQ(Value(*Create("C9"), "OWN.NAME"), "<none>");
  EXPECT_NE(log.Text().find("Macros.CreateEx.OwnCompanyNotFound C9"), std::string::npos);
}

TEST_F(TGeneralMacrosTest, TheSessionsEmployeeIsTheUser) {
  AddPerson(*PersonsTable, "E1", "Анна Петрова");
  TUserSession session;
  // The second field, "E1", ties the user to the person added above, whose name USER.NAME then
  // gives.
  const TUserRecord user{"U1", "E1", "", false, "Root.Admin", "Root.Admin", "", TIDs()};
  session.InitByUserRecord(&user, 1, false, false);
  FDataBase.UserDefined();
  const std::unique_ptr<TMacros> macros = Create();
  EXPECT_EQ(Value(*macros, "USER.NAME"), "Анна Петрова");
  EXPECT_TRUE(macros->Find("USERNAME")->Options().Contains(TMacroOption::moDeprecated));
}

TEST_F(TGeneralMacrosTest, TheDefinitionModeDescribesTheGeneralMacrosUnderTheirGroups) {
  const std::unique_ptr<TMacros> macros = Create({}, TMacrosFillMode::mfmDefine);
  const TMacro& account = *macros->Find("DBACCOUNT");
  EXPECT_EQ(account.Description(), "Общие значения: Идентификатор базы данных");
  EXPECT_EQ(account.DescriptionsPath(), "Общие значения");
  EXPECT_EQ(macros->Find("NOWDAY")->Description(), "Общие значения: Сегодня: День в формате DD");
  // "\1" separates the levels of a descriptions path: the group, then the day group under it.
  EXPECT_EQ(macros->Find("TOMORROWWD")->DescriptionsPath(), "Общие значения\1Завтра");
  // The definition mode describes macros but gives them no values.
  EXPECT_EQ(Value(*macros, "NOWDATE"), "");
}

// The settings record's two switches of amounts in words reach every amount of a table added to the set.
TEST_F(TGeneralMacrosTest, AmountsInWordsFollowTheSettingsRecord) {
  TApplicationSession session;
  session.SetCurrencyString("₽");
  test::TMacroTestTable jobs;
  // J1 has price 12, so each case spells twelve in words.
  jobs.AddJob("J1", "Уборка", 12, 1);
  // Each call builds a fresh set after the settings were edited, so it reads the switches as they
  // are now.
  const auto priceText = [&] {
    const std::unique_ptr<TMacros> macros = Create();
    const TNuvraTableReadGuard read(jobs);
    jobs.Locate("J1");
    jobs.CurrentFillMacros(*macros);
    return Value(*macros, "PRICETEXT");
  };
  struct TCase {
    bool NoCurrName;
    bool ForceEmptyCents;
    const char* Expected;
  };
  // The four combinations of the two switches, in the order NoCurrName, ForceEmptyCents: the first
  // drops the currency name, the second adds "00" cents with or without it.
  for (const TCase& test : {TCase{false, false, "Двенадцать рублей"}, TCase{true, false, "Двенадцать"},
                            TCase{false, true, "Двенадцать рублей 00 копеек"}, TCase{true, true, "Двенадцать 00"}}) {
    EditSettings([&test](TGenTable& AGen) {
      AGen.PrintCurrTextNoCurrName()->SetValue(test.NoCurrName);
      AGen.PrintCurrTextForceEmptyCents()->SetValue(test.ForceEmptyCents);
    });
    // Streaming both flags shows which combination failed.
    EXPECT_EQ(priceText(), test.Expected) << test.NoCurrName << test.ForceEmptyCents;
  }
}

}  // namespace
}  // namespace nuvra
