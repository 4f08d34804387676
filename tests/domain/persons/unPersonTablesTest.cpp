// The person tables through the database: their stored fields, the derived fields recomputed when their
// sources change (names, gender texts, the document, the director) and kept apart for organisations, the
// conversion of a person into an organisation, and the values read back by a fresh database.
#include "unPersonTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "RecordedTriggers.h"
#include "TempFolder.h"
#include "cuLocalization.h"
#include "unDomainTableVars.h"
#include "unMacros.h"
#include "unNuvraDataBase.h"
#include "unNuvraFieldKindsDateTime.h"
#include "unNuvraFieldKindsNumeric.h"
#include "unNuvraFieldKindsOther.h"
#include "unNuvraFieldKindsRef.h"
#include "unNuvraFieldKindsText.h"
#include "unNuvraTableGuards.h"
#include "unNuvraTableMarks.h"
#include "unTableTriggers.h"

namespace nuvra {
namespace {

// Gives each test a fresh temporary folder, and each test builds its databases on it.
class TPersonTablesTest : public ::testing::Test {
 protected:
  std::string Folder() const { return FFolder.Path().string() + "/"; }
  // Reads a field of the current record as text; the field must exist.
  std::string Text(TNuvraTable& ATable, const char* AField) { return ATable.FindField(AField)->AsVariant().AsString(); }

  test::TTempFolder FFolder;
};

TEST_F(TPersonTablesTest, EachTableHasItsClassAndStoredFields) {
  // The global table pointers such as ClientsTable are used only after the database has been
  // built.
  TNuvraDataBase dataBase(Folder());
  // Each global pointer holds its own table class; PersonsTable is an employees table.
  EXPECT_NE(dynamic_cast<TClientsTable*>(ClientsTable), nullptr);
  EXPECT_NE(dynamic_cast<TPartnersTable*>(PartnersTable), nullptr);
  EXPECT_NE(dynamic_cast<TOwnCompaniesTable*>(OwnCompaniesTable), nullptr);
  EXPECT_NE(dynamic_cast<TEmployeesTable*>(PersonsTable), nullptr);
  // Each listed field exists on clients and is stored, meaning its options lack foNoStore.
  for (const char* name : {"Name",
                           "Image",
                           "Phone",
                           "FullPhoneSpecified",
                           "AdditPhones",
                           "Email",
                           "AdditEmails",
                           "Gender",
                           "Birthday",
                           "YAddrDate",
                           "Nationality",
                           "PassportKind",
                           "PassportNumber",
                           "PassportGivenBy",
                           "PassportGivenByCode",
                           "PassportFrom",
                           "PassportTo",
                           "INN",
                           "SNILS",
                           "IsForeign",
                           "Relations",
                           "IsCompany",
                           "OGRN",
                           "KPP",
                           "OKPO",
                           "Fax",
                           "FullFaxSpecified",
                           "Website",
                           "Director",
                           "DirectorRP",
                           "DirectorPost",
                           "DirectorByDoc",
                           "RS",
                           "Bank",
                           "BIK",
                           "KS",
                           "PersonalDataAgreement",
                           "Discount",
                           "BlackList"}) {
    const TNuvraField* field = ClientsTable->FindField(name);
    ASSERT_NE(field, nullptr) << name;
    EXPECT_FALSE(field->Options().Contains(TNuvraFieldOption::foNoStore)) << name;
  }
  // Employees have no IsCompany field, so FindField gives null.
  EXPECT_EQ(PersonsTable->FindField("IsCompany"), nullptr);
  EXPECT_EQ(ClientsTable->TableCaption(), "Клиенты");
  EXPECT_EQ(ClientsTable->FindField("Name")->Caption(), "Имя");
}

// Own companies are organisations: module 40, user-defined fields of general value "95", and none of the
// private-person fields.
TEST_F(TPersonTablesTest, OwnCompaniesSwitchOffThePrivatePersonFields) {
  TNuvraDataBase dataBase(Folder());
  TNuvraTable& companies = *OwnCompaniesTable;
  EXPECT_EQ(companies.TableCaption(), "Собственные организации");
  // With no modules the table is inactive, and module 40 activates it.
  companies.UpdateActiveByModules({});
  EXPECT_FALSE(companies.Active());
  companies.UpdateActiveByModules({40});
  EXPECT_TRUE(companies.Active());
  // Name parts, passport fields and the foreign flag are switched off for own companies only, as
  // the check of clients' Name1 below shows.
  for (const char* name :
       {"Name1", "Name3", "NameF", "NameLatin", "Name2Translit", "PassportNumber", "PassportTo", "IsForeign"})
    EXPECT_FALSE(companies.FindField(name)->Active()) << name;
  for (const char* name : {"Name", "Phone", "INN", "OGRN", "Director"})
    EXPECT_TRUE(companies.FindField(name)->Active()) << name;
  EXPECT_NE(companies.FindField("Info24"), nullptr);
  EXPECT_TRUE(ClientsTable->FindField("Name1")->Active());
}

TEST_F(TPersonTablesTest, DerivedFieldsFollowTheirSources) {
  TNuvraDataBase dataBase(Folder());
  auto& clients = dynamic_cast<TClientsTable&>(*ClientsTable);
  const TNuvraTableUpdateGuard update(clients, false);
  clients.AppendWithID("C1");
  // Extra spaces are dropped when the name is split into last name, first name and patronymic.
  clients.Name()->SetValue("  Щукина   Анна  Петровна ");
  clients.Gender()->SetValue(2);
  clients.PassportKind()->SetValue("Паспорт гражданина Российской Федерации");
  clients.PassportNumber()->SetValue("4510 123456");
  // Thirty years of 365.25 days plus one more day before today gives an age of 30.
  clients.Birthday()->SetValue(DateOf(Now()) - 30 * 365.25 - 1);
  clients.Post();
  EXPECT_EQ(Text(clients, "Name1"), "Щукина");
  EXPECT_EQ(Text(clients, "Name2"), "Анна");
  EXPECT_EQ(Text(clients, "Name3"), "Петровна");
  EXPECT_EQ(Text(clients, "NameF"), "Щукина А.П.");
  // The derived fields here come out as: Щ transliterated as "SHCH", gender 2 as "Ж" / "жен" with
  // IsFemale "*", and "4510 123456" split into series and number.
  EXPECT_EQ(Text(clients, "Name1Translit"), "SHCHukina");
  EXPECT_EQ(Text(clients, "Gender1"), "Ж");
  EXPECT_EQ(Text(clients, "Gender2"), "жен");
  EXPECT_EQ(Text(clients, "IsMale"), "");
  EXPECT_EQ(Text(clients, "IsFemale"), "*");
  EXPECT_EQ(Text(clients, "PassportKindShort"), "Паспорт РФ");
  EXPECT_EQ(Text(clients, "PassportNumberSer"), "4510");
  EXPECT_EQ(Text(clients, "PassportNumberNum"), "123456");
  EXPECT_EQ(clients.FindField("Age")->AsVariant().AsInteger(), 30);

  // A change of a source recomputes what derives from it.
  clients.Edit();
  // A two-word name clears Name3 and leaves one initial in NameF, and gender 0 empties every
  // gender text.
  clients.Name()->SetValue("Иванов Иван");
  clients.Gender()->SetValue(0);
  clients.Post();
  EXPECT_EQ(Text(clients, "NameF"), "Иванов И.");
  EXPECT_EQ(Text(clients, "Name3"), "");
  EXPECT_EQ(Text(clients, "Gender1"), "");
  EXPECT_EQ(Text(clients, "IsFemale"), "");
}

TEST_F(TPersonTablesTest, AnOrganisationHasDirectorPartsAndNoNameParts) {
  TNuvraDataBase dataBase(Folder());
  auto& partners = dynamic_cast<TPartnersTable&>(*PartnersTable);
  const TNuvraTableUpdateGuard update(partners, false);
  partners.AppendWithID("N1");
  partners.Name()->SetValue("Ромашка Плюс");
  partners.Gender()->SetValue(1);
  partners.Birthday()->SetValue(EncodeDate(1980, 1, 1));
  partners.Post();
  // A partner that is not a company still has name parts.
  EXPECT_EQ(Text(partners, "Name1"), "Ромашка");
  partners.Edit();
  partners.Director()->SetValue("Петров Петр Петрович");
  partners.DirectorPost()->SetValue("Генеральный директор");
  partners.Post();
  // DirectorF stays empty until the record is an organisation, while the genitive post is computed
  // at once, in lower case.
  EXPECT_EQ(Text(partners, "DirectorF"), "");  // not an organisation yet
  EXPECT_EQ(Text(partners, "DirectorPostRP"), "генерального директора");

  // Conversion sets IsCompany, nulls gender and birthday and clears the name parts. It keeps the
  // Latin transliteration and fills the director's name parts.
  partners.ConvertCurrentToCompany();
  EXPECT_TRUE(partners.IsCompany()->Value());
  EXPECT_TRUE(partners.Gender()->IsNull());
  EXPECT_TRUE(partners.Birthday()->IsNull());
  EXPECT_EQ(Text(partners, "Name1"), "");
  EXPECT_EQ(Text(partners, "NameLatin"), "Romashka Plyus");
  EXPECT_EQ(Text(partners, "Director1"), "Петров");
  EXPECT_EQ(Text(partners, "DirectorF"), "Петров П.П.");
}

TEST_F(TPersonTablesTest, AFreshDatabaseReadsTheStoredValuesAndDerivesTheRest) {
  {
    TNuvraDataBase dataBase(Folder());
    auto& persons = dynamic_cast<TEmployeesTable&>(*PersonsTable);
    const TNuvraTableUpdateGuard update(persons, false);
    persons.AppendWithID("E1");
    persons.Name()->SetValue("Сидоров Олег");
    persons.PassportNumber()->SetValue("123456");
    persons.Post();
  }
  TNuvraDataBase dataBase(Folder());
  TNuvraTable& persons = *PersonsTable;
  const TNuvraTableReadGuard read(persons);
  ASSERT_TRUE(persons.Locate("E1"));
  EXPECT_EQ(Text(persons, "Name"), "Сидоров Олег");
  EXPECT_EQ(Text(persons, "NameF"), "Сидоров О.");
  // Six digits with no series give an empty series and the whole text as the number.
  EXPECT_EQ(Text(persons, "PassportNumberSer"), "");
  EXPECT_EQ(Text(persons, "PassportNumberNum"), "123456");
}

// Clients: C1 a foreign adult with a phone, C2 an organisation, C3 a child with a phone, C4 without birthday.
class TPersonListsTest : public TPersonTablesTest {
 protected:
  // Members start in declaration order, so FDataBase exists before FClients binds to ClientsTable;
  // swapping the two fields would read the pointer before the database sets it.
  TPersonListsTest() : FDataBase(Folder()), FClients(dynamic_cast<TClientsTable&>(*ClientsTable)) {
    const TNuvraTableUpdateGuard update(FClients, false);
    const TDateTime today = DateOf(Now());
    // Ages use 365.25-day years: C1 and C2 are 40, C3 is 10, and C4 has no birthday.
    Add("C1", "Иванов Иван", "+7 900 000-00-01", today - 40 * 365.25, false, true);
    Add("C2", "Ромашка", "", today - 40 * 365.25, true, false);
    Add("C3", "Петров Петя", "+7 900 000-00-03", today - 10 * 365.25, false, false);
    Add("C4", "Сидоров", "", 0, false, false);
  }
  void Add(const TID& AID, const char* AName, const char* APhone, TDateTime ABirthday, bool ACompany, bool AForeign) {
    FClients.AppendWithID(AID);
    FClients.Name()->SetValue(AName);
    FClients.Phone()->SetValue(APhone);
    // A zero birthday leaves the field unset rather than storing zero.
    if (ABirthday != 0) FClients.Birthday()->SetValue(ABirthday);
    FClients.IsCompany()->SetValue(ACompany);
    FClients.IsForeign()->SetValue(AForeign);
    FClients.Post();
  }

  TNuvraDataBase FDataBase;
  TClientsTable& FClients;
};

TEST_F(TPersonListsTest, FiltersKeepTheOrderAndTheIdentifiersWithoutRecords) {
  // "X" has no record. The filters drop only records that fail and keep unknown IDs and the order:
  // C1 goes as foreign, then C2 as a company.
  TIDs ids = {"C4", "X", "C1", "C3", "C2"};
  FClients.FilterByIsForeign(ids, false);
  EXPECT_EQ(ids, (TIDs{"C4", "X", "C3", "C2"}));
  FClients.FilterByIsCompany(ids, false);
  EXPECT_EQ(ids, (TIDs{"C4", "X", "C3"}));

  struct TCase {
    const char* Name;
    TAgeFilter Filter;
    TIDs Expected;
  };
  // The age limit is 18 and the reference day 0 means today. The company C2 never passes, and "X"
  // with no record counts as unknown age, like C4.
  const std::vector<TCase> cases = {
      {"adults", {false, true, false, 18, 0}, {"C1"}},
      {"children", {false, false, true, 18, 0}, {"C3"}},
      {"unknown age", {true, false, false, 18, 0}, {"C4", "X"}},
      {"everybody but companies", {true, true, true, 18, 0}, {"C4", "X", "C1", "C3"}},
  };
  for (const TCase& test : cases) {
    TIDs all = {"C4", "X", "C1", "C3", "C2"};
    FClients.FilterPersons(all, test.Filter);
    EXPECT_EQ(all, test.Expected) << test.Name;
  }
}

TEST_F(TPersonListsTest, PhonesAndNamesWithPhones) {
  // Both an empty ID and an ID with no record give an empty phone.
  EXPECT_NE(FClients.PersonPhone("C1"), "");
  EXPECT_EQ(FClients.PersonPhone(""), "");
  EXPECT_EQ(FClients.PersonPhone("X"), "");
  const std::string phone1 = FClients.PersonPhone("C1");
  const std::string phone3 = FClients.PersonPhone("C3");
  // IDs without a phone (C2) or without a record (X) are skipped, and the rest are joined by ", ".
  EXPECT_EQ(FClients.PersonPhones({"C1", "C2", "X", "C3"}), phone1 + ", " + phone3);

  // The text for a missing record follows the active language, and a record without a phone gets
  // no parenthesis.
  Localization().SetActiveLanguage(cLanguageRussian);
  EXPECT_EQ(FClients.PersonNamesWithPhones({"C1", "C2", "X"}, "; ", " (%s)"),
            "Иванов Иван (" + phone1 + "); Ромашка; (запись не найдена)");
  Localization().SetActiveLanguage(cLanguageEnglish);
  EXPECT_EQ(FClients.PersonNamesWithPhones({"X"}, "; ", " (%s)"), "(record not found)");
}

TEST_F(TPersonListsTest, MacrosOfAPersonWithTheirGroupsAndTheDeprecatedNames) {
  const TNuvraTableReadGuard read(FClients);
  ASSERT_TRUE(FClients.Locate("C1"));
  // The fill mode mfmAll also lists deprecated names such as CLIENTNAME and entries like BDATE,
  // while mfmDefine below leaves both out.
  TMacros all(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmAll);
  // Macros are filled from the current record, which is why C1 is located first.
  FClients.CurrentFillMacros(all);
  const auto value = [&all](std::string_view AName) { return all.Find(AName)->GetValue(); };
  const auto group = [&all](std::string_view AName) { return all.Find(AName)->DescriptionsPath(); };
  EXPECT_EQ(value("NAMEF"), "Иванов И.");
  EXPECT_EQ(group("ISFOREIGN"), "Иностранец");
  EXPECT_EQ(group("GENDER1"), "Пол");
  EXPECT_EQ(group("PSPSER"), "Документ, удостоверяющий личность");
  EXPECT_EQ(group("YADDRDATE"), "Адрес регистрации");
  EXPECT_EQ(value("CLIENTNAME"), "Иванов Иван");
  EXPECT_TRUE(all.Find("CLIENTNAME")->Options().Contains(TMacroOption::moDeprecated));
  EXPECT_EQ(value("CLIENTNAME2"), "Иван");
  EXPECT_NE(all.Find("BDATE"), nullptr);
  EXPECT_EQ(all.Find("GUARDIAN"), nullptr);  // a bare reference offers no macro

  TMacros define(TMacrosTarget::mtGeneral, TMacrosFillMode::mfmDefine);
  FClients.CurrentFillMacros(define);
  EXPECT_NE(define.Find("NAMEF"), nullptr);
  EXPECT_EQ(define.Find("CLIENTNAME"), nullptr);
  EXPECT_EQ(define.Find("BDATE"), nullptr);
}

using test::TRecordedTriggers;

TEST_F(TPersonListsTest, ChangedMarksOfAClientCallEvent705WithTheClientAndItsFiles) {
  // The file is attached to C1 before triggers are recorded, so it appears among the call's files.
  std::ofstream(FDataBase.AttachFileForRecordFileName("passport.pdf", FClients, "C1")) << "scan";
  TRecordedTriggers triggers;
  const TNuvraTableUpdateGuard update(FClients, false);
  ASSERT_TRUE(FClients.Locate("C1"));
  FClients.Edit();
  FClients.Phone()->SetValue("+7 900 000-00-09");
  FClients.Post();
  // A phone change alone fires no event; only the change of marks below does, once.
  EXPECT_TRUE(triggers.Calls.empty());
  FClients.Edit();
  FClients.Marks()->SetValues({"G1"});
  FClients.Post();
  ASSERT_EQ(triggers.Calls.size(), 1u);
  const TRecordedTriggers::TCall& call = triggers.Calls[0];
  EXPECT_EQ(call.EventID, 705);
  EXPECT_EQ(call.ProcessKind, tepkAutomatic);
  EXPECT_EQ(call.Source, &FClients);
  EXPECT_EQ(call.SourceID, "C1");
  EXPECT_EQ(call.PersonsTable, &FClients);
  EXPECT_EQ(call.Persons, (TIDs{"C1"}));
  EXPECT_EQ(call.Files, (std::vector<std::string>{"passport.pdf"}));
}

TEST_F(TPersonListsTest, ClientsAndPartnersKeepTheirMarksInTablesOfTheirOwn) {
  // Clients keep their marks in ClientGroupsTable, which is owned by clients and can be found by
  // name. After UserDefined its access item is "Clients".
  ASSERT_NE(FClients.MarksTable(), nullptr);
  EXPECT_EQ(FClients.MarksTable(), ClientGroupsTable);
  EXPECT_EQ(FClients.MarksTable()->OwnerTable(), &FClients);
  EXPECT_EQ(FDataBase.TableByName("ClientGroups"), ClientGroupsTable);
  EXPECT_EQ(ClientGroupsTable->CharName(), "C1");
  FDataBase.UserDefined();
  EXPECT_EQ(ClientGroupsTable->TableUserAccessItemName(), "Clients");
  EXPECT_EQ(PartnersTable->MarksTable(), PartnerGroupsTable);
  // Employees use an independent table named "PersonsMarks".
  EXPECT_EQ(PersonsTable->MarksTable()->TableName(), "PersonsMarks");
  EXPECT_TRUE(PersonsTable->MarksTable()->IsIndependent());
}

}  // namespace
}  // namespace nuvra
